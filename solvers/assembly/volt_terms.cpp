/*
 * Gathers the terms that couple the circuit's unit sources to the eddy-current field. After
 * t_prep_volt_terms, each element goes through t_volt_felm_begin, t_volt_felm_points and the
 * scatter into vvectr, in that order, because the first prepares the branch directions and clears
 * svvecr, the second fills it and the third reads it. svvecr belongs to one element, whereas
 * vvectr, fdiagr and fvaddr keep growing over the element loop and are written once it is done.
 */
#include "volt_terms.hpp"

#include <complex>
#include <type_traits>

#include "checked_size.hpp"
#include "circuit/alloc_or_fail.hpp"
#include "circuit/volt_direction.hpp"
#include "gauss_point.hpp"
#include "global_system.hpp"
#include "log_lines.hpp"
#include "model/felm_cntr_record.hpp"
#include "model/lcs_table.hpp"
#include "struct_io.hpp"
#include "written_files.hpp"

namespace {

template <class V>
void add_volt_vector(const double acoef[20], const int eq[20], int nvolte, int n,
                     std::vector<V>& vvectr, const std::vector<V>& svvecr)
{
    // The row length is recovered from the array size: 600 values for 2 sources give ndim = 300,
    // so equation 7 of the second source is entry 307. With no sources the test avoids a division
    // by zero, and the loops add nothing.
    const std::size_t ndim = nvolte > 0 ? vvectr.size() / static_cast<std::size_t>(nvolte) : 0;
    for (int i = 0; i < n; ++i) {
        if (eq[i] < 0)
            continue;
        for (int u = 0; u < nvolte; ++u)
            vvectr[static_cast<std::size_t>(u) * ndim + static_cast<std::size_t>(eq[i])] +=
                acoef[i] * svvecr[static_cast<std::size_t>(u) * 20 + static_cast<std::size_t>(i)];
    }
}

template <class V>
void wr_volt_vector(const char* kind, int nvolte, int ndim, int ndim_trailer,
                    const std::vector<V>& vvectr, FILE* log)
{
    for (int u = 1; u <= nvolte; ++u) {
        // Large enough for any int32 source number.
        char name[64];
        // The number is padded to five digits, so source 1 of kind "femc" goes to
        // t-femc-vector-00001.tmp. A longer number is printed in full.
        std::snprintf(name, sizeof name, "t-%s-vector-%05d.tmp", kind, u);
        FILE* fp = t_fopen_file(name, "wb");
        if (fp == nullptr)
            t_fail(log, "      Error. Can't open %s.\n", name);
        t_watch_result(fp, name);
        // u counts from 1 here, so the block of source u starts at (u - 1) * ndim.
        const V* values = vvectr.data() + static_cast<std::size_t>(u - 1) * static_cast<std::size_t>(ndim);
        if (!t_write_i32(fp, ndim))
            t_fail_struct_io(log, name, "w1");
        if (!t_write_array(fp, values, static_cast<std::size_t>(ndim)))
            t_fail_struct_io(log, name, "w2");
        if (!t_write_i32(fp, ndim_trailer))
            t_fail_struct_io(log, name, "w3");
        t_close_file(fp, log);
    }
}

} // namespace

template <class V>
void t_prep_volt_terms(const cntl& c, int nvolte, int ndim, FILE* data1, FILE* data2,
                       FILE* lcs, t_volt_terms<V>& t, FILE* log)
{
    t.nvolte = nvolte;
    t.ndim = ndim;
    t_alloc_volt_desc(t.desc, c, log);
    t_alloc_or_fail(t.nvect_vlt, t_size_prod(3, c.maxvlt), "nvect_vlt", log);
    t_alloc_or_fail(t.vvectr, t_size_prod(nvolte, ndim), "vvectr", log);
    t_alloc_or_fail(t.svvecr, t_size_prod(nvolte, 20), "svvecr", log);
    t_alloc_or_fail(t.fdiagr, nvolte, "fdiagr", log);
    t_alloc_or_fail(t.fvaddr, nvolte, "fvaddr", log);
    t_alloc_lcs_data(t.lcs_data, c, log);
    // The description and the local systems are loaded last, into the tables allocated above.
    t_rd_volt_files(t.desc, nvolte, c, data1, data2, log);
    t_rd_lcs_struct(t.lcs_data, c, lcs, log);
}

template <class V>
bool t_volt_is_gradphi(const t_volt_terms<V>& t, int nop)
{
    // Property numbers count from 1, and the range test must come before the lookup. A flag of -1
    // marks a grad-phi conductor, while 1 marks a property driven by branches.
    return t.desc.nvoltg > 0 && nop > 0 && nop <= t.desc.maxprp &&
           t.desc.iswvlt_prp[static_cast<std::size_t>(nop - 1)] == -1;
}

template <class V>
void t_volt_felm_begin(const cntl& c, t_volt_terms<V>& t, const t_volt_felm<V>& e, FILE* cntr,
                       FILE* log)
{
    double centre[3] = {};
    // The centre is read even for an element without coupling, so that the stream moves on one
    // record per element. Skipping it would leave the next element facing this one's record.
    t_rd_felm_cntr_next(cntr, e.noe, centre, log);
    const t_volt_desc& d = t.desc;
    if (e.nop > 0 && d.iswvlt_prp[static_cast<std::size_t>(e.nop - 1)] == 1) {
        for (int k = 1; k <= d.maxvlt; ++k) {
            // Directions are refreshed for the branches that act on this property. The others keep
            // values from an earlier element, which is harmless because t_volt_felm_points reads a
            // direction only where the switch is 1 or 2.
            if (d.iswjh_prp[t_volt_pb(d.maxvlt, e.nop, k)] > 0)
                t_volt_direction(c, d, t.lcs_data, e.nop, k, centre,
                                 &t.nvect_vlt[static_cast<std::size_t>(k - 1) * 3], log);
        }
    }
    for (V& s : t.svvecr)
        s = V{};
    // With sigma at 0 the conductor would add nothing to the load or the diagonal term of its
    // grad-phi unknown.
    if (t_volt_is_gradphi(t, e.nop) && e.sigma < c.eps_zero)
        t_fail(log,
               "      Error. sigma is 0 for grad-fai condition.\n"
               "             noe = %d \n",
               e.noe);
}

template <class V>
bool t_volt_felm_points(const cntl& c, t_volt_terms<V>& t, const t_volt_felm<V>& e)
{
    const t_volt_desc& d = t.desc;
    if (e.nop < 1)
        return true;
    const int iswvlt = d.iswvlt_prp[static_cast<std::size_t>(e.nop - 1)];
    const bool branches = iswvlt == 1;
    int u_grad = 0;
    if (t_volt_is_gradphi(t, e.nop)) {
        // The source is found in two steps, from property to grad-phi group and from group to
        // source number. u_grad stays 0 if either step gives none.
        const int g = d.ngrad_prp[static_cast<std::size_t>(e.nop - 1)];
        if (g > 0)
            u_grad = d.iu_grd[static_cast<std::size_t>(g - 1)];
    }
    // An element without coupling leaves before the integration, so its Jacobian is not tested
    // here.
    if (!branches && u_grad <= 0)
        return true;

    const bool axisym = c.isw_dim == 1;
    const int n = t_felm_nodes(e.type);
    // e.coord holds just n rows, while the Gauss point routine takes 20. The copy fills the rest
    // with zeros.
    double coord[20][3] = {};
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < 3; ++k)
            coord[j][k] = e.coord[j][k];

    // s(i) into source u, with the constant term of the fixed values and the
    // previous-step potentials.
    auto add = [&](int u, const double s[20]) {
        V* sv = &t.svvecr[static_cast<std::size_t>(u - 1) * 20];
        for (int i = 0; i < n; ++i) {
            sv[i] += s[i];
            // With s = 2, a previous value of 5 and a fixed value of 3, the constant term grows by
            // 4. The sum runs over all n nodes, fixed ones included.
            t.fvaddr[static_cast<std::size_t>(u - 1)] += s[i] * (e.prev[i] - e.aval0[i]);
        }
    };

    double rule[4][3];
    const int ng = t_felm_rule(e.type, rule);
    for (int g = 0; g < ng; ++g) {
        t_gpoint p;
        if (!t_felm_gpoint(e.type, coord, rule[g], c.eps_zero, p))
            return false;
        double w = p.wdet;
        // In the axisymmetric model the curl of the potential has the axial part dA/dr + A/r, so
        // N/r is added to dx here. This requires a radius other than 0 at each Gauss point.
        if (axisym) {
            w *= p.r;
            for (int j = 0; j < n; ++j)
                p.dx[j] += p.N[j] / p.r;
        }
        double s[20] = {};
        if (branches) {
            for (int k = 1; k <= d.maxvlt; ++k) {
                const int iuv = d.iu_vlt[static_cast<std::size_t>(k - 1)];
                if (iuv <= 0)
                    continue;
                // Branch sources are numbered after the grad-phi unknowns: with nvoltg = 2 the
                // first coupled branch is source 3.
                const int u = d.nvoltg + iuv;
                const int sw = d.iswjh_prp[t_volt_pb(d.maxvlt, e.nop, k)];
                // The bound on u keeps add() inside arrays sized for nvolte sources.
                if (u > t.nvolte || (sw != 1 && sw != 2))
                    continue;
                const double* nv = &t.nvect_vlt[static_cast<std::size_t>(k - 1) * 3];
                for (int i = 0; i < n; ++i) {
                    // Switch 1 loads the nodes with the out-of-plane part of the direction. Switch
                    // 2 takes the in-plane direction times the curl of N, which is (dN/dy, -dN/dx)
                    // in the plane; in the axisymmetric model the curl is (-dN/dz, dN/dr + N/r),
                    // hence the opposite sign.
                    if (sw == 1)
                        s[i] = nv[2] * p.N[i] * w;
                    else
                        s[i] = (axisym ? -1.0 : 1.0) * (nv[0] * p.dy[i] - nv[1] * p.dx[i]) * w;
                }
                add(u, s);
            }
        }
        if (u_grad > 0 && u_grad <= t.nvolte) {
            // The grad-phi field falls off as 1/r around the axis, and w already carries one
            // factor r. With sigma = 2, wdet = 0.5 and r = 4, w is 2, so s is -N and the diagonal
            // term gets -2 * 2 / 16 = -0.25. In the plane r is 1 and drops out.
            const double r = axisym ? p.r : 1.0;
            for (int i = 0; i < n; ++i)
                s[i] = -e.sigma * p.N[i] * w / r;
            add(u_grad, s);
            t.fdiagr[static_cast<std::size_t>(u_grad - 1)] += -e.sigma * w / (r * r);
        }
    }
    return true;
}

void eas_add_volt_vector(const double acoef[20], const int eq[20], int nvolte, int n,
                         std::vector<std::complex<double>>& vvectr,
                         const std::vector<std::complex<double>>& svvecr)
{
    // The element type is fixed by the public name, so the shared template can stay private to
    // this file.
    add_volt_vector(acoef, eq, nvolte, n, vvectr, svvecr);
}

void eat_add_volt_vector(const double acoef[20], const int eq[20], int nvolte, int n,
                         std::vector<double>& vvectr, const std::vector<double>& svvecr)
{
    add_volt_vector(acoef, eq, nvolte, n, vvectr, svvecr);
}

void eas_wr_volt_vector(int nvolte, int ndim, int ndim_trailer,
                        const std::vector<std::complex<double>>& vvectr, FILE* log)
{
    wr_volt_vector("femc", nvolte, ndim, ndim_trailer, vvectr, log);
}

void eat_wr_volt_vector(int nvolte, int ndim, int ndim_trailer, const std::vector<double>& vvectr,
                        FILE* log)
{
    wr_volt_vector("femr", nvolte, ndim, ndim_trailer, vvectr, log);
}

template <class V>
void t_wr_volt_femdv(const t_volt_terms<V>& t, FILE* femdv, const char* name, FILE* log)
{
    // The file stores the source count but not whether the values are real or complex, so a reader
    // must know which analysis wrote it.
    if (!t_write_i32(femdv, t.nvolte))
        t_fail_struct_io(log, name, "w1");
    for (int u = 0; u < t.nvolte; ++u) {
        if (!t_write_rec(femdv, t.fdiagr[static_cast<std::size_t>(u)]))
            t_fail_struct_io(log, name, "w2");
        if (!t_write_rec(femdv, t.fvaddr[static_cast<std::size_t>(u)]))
            t_fail_struct_io(log, name, "w3");
    }
}

// Only the templates declared in the header are listed; the two in the unnamed namespace are
// instantiated by the eas_ and eat_ functions that call them.
#define T_VOLT_TERMS_INSTANCES(V)                                                            \
    template void t_prep_volt_terms<V>(const cntl&, int, int, FILE*, FILE*, FILE*,          \
                                       t_volt_terms<V>&, FILE*);                            \
    template bool t_volt_is_gradphi<V>(const t_volt_terms<V>&, int);                        \
    template void t_volt_felm_begin<V>(const cntl&, t_volt_terms<V>&, const t_volt_felm<V>&, \
                                       FILE*, FILE*);                                       \
    template bool t_volt_felm_points<V>(const cntl&, t_volt_terms<V>&, const t_volt_felm<V>&); \
    template void t_wr_volt_femdv<V>(const t_volt_terms<V>&, FILE*, const char*, FILE*);

T_VOLT_TERMS_INSTANCES(double)
T_VOLT_TERMS_INSTANCES(std::complex<double>)

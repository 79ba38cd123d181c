// The harmonic and transient assemblies: one element loop in complex or real
// arithmetic.
#include <complex>

#include "assembly_nodes.hpp"
#include "calc_fem_matrix.hpp"
#include "curl_element.hpp"
#include "felm_override.hpp"
#include "felm_struct.hpp"
#include "global_system.hpp"
#include "volt_terms.hpp"

namespace {

using cplx = std::complex<double>;

// Policy type for the templates below, which take it as K: record types, file names and the
// conversions from record layout to V. A member the templates use must exist under the same name
// in transient too, since both are compiled from the same loops.
struct harmonic {
    using V = cplx;
    using node = as_node;
    using felm = as_felm;
    using h0vect = as_h0vect;
    using belm = as_belm;
    static constexpr const char* name = "eas_calc_fem_matrix";
    static constexpr const char* node_file = "as-node-struct.tmp";
    static constexpr const char* felm_file = "as-felm-struct.tmp";
    static constexpr const char* propsg_file = "as-propsg-struct.tmp";
    static constexpr const char* h0vect_file = "as-h0vect-struct.tmp";
    static constexpr const char* belm_file = "as-belm-struct.tmp";
    static constexpr const char* matrix_file = "t-femc-matrix.tmp";
    static constexpr const char* vector_file = "t-femc-vector.tmp";
    static constexpr const char* femdv_file = "t-voltc-femdv.tmp";
    // The order is fixed by t_alloc_asm_nodes. The nullptr stands for the previous-step table,
    // which is allocated here as well; a failure there is reported under "aval0".
    static constexpr const char* const alloc_names[5] = {"ggg", "aval0", "acoef", nullptr,
                                                         "nufai"};

    static V nu(const felm& e, int r, int k) { return e.nu[r][k]; }
    static V hs(const felm& e, int k) { return e.numag[k] + e.h0[k]; }
    static V j0z(const felm& e) { return e.j0[2]; }
    // The record's points count from 1 and g from 0, hence g + 1: g = 0 reads entry 1. Rows come
    // in real and imaginary pairs, so Hx is rows 0 and 1 and Hy rows 2 and 3; the Hz rows stay
    // unread.
    static void h0vect_at(const h0vect& h, int g, V out[2])
    {
        out[0] = V(h.h[0][g + 1], h.h[1][g + 1]);
        out[1] = V(h.h[2][g + 1], h.h[3][g + 1]);
    }
    static void belm_h(const belm& b, int k, V& hx, V& hy)
    {
        hx = V(b.hx_re[k], b.hx_im[k]);
        hy = V(b.hy_re[k], b.hy_im[k]);
    }
    // The j omega sigma term is purely imaginary. A frequency not above eps_zero drops it, leaving
    // a static problem in complex arithmetic.
    static V mass(const cntl& c, double sigma)
    {
        return c.omega > c.eps_zero ? V(0.0, c.omega * sigma) : V{};
    }
    static void add_volt_vector(const double acoef[20], const int eq[20], int nvolte, int n,
                                t_volt_terms<V>& t)
    {
        eas_add_volt_vector(acoef, eq, nvolte, n, t.vvectr, t.svvecr);
    }
    static void wr_volt_vector(const t_volt_terms<V>& t, FILE* log)
    {
        eas_wr_volt_vector(t.nvolte, t.ndim, t.ndim, t.vvectr, log);
    }
};

// Real-valued counterpart of harmonic for one time step. curl_fem_matrix also tests for this type
// to decide whether the previous-step file is read.
struct transient {
    using V = double;
    using node = at_node;
    using felm = at_felm;
    using h0vect = at_h0vect;
    using belm = at_belm;
    static constexpr const char* name = "eat_calc_fem_matrix";
    static constexpr const char* node_file = "at-node-struct.tmp";
    static constexpr const char* felm_file = "at-felm-struct.tmp";
    static constexpr const char* propsg_file = "at-propsg-struct.tmp";
    static constexpr const char* h0vect_file = "at-h0vect-struct.tmp";
    static constexpr const char* belm_file = "at-belm-struct.tmp";
    static constexpr const char* matrix_file = "t-femr-matrix.tmp";
    static constexpr const char* vector_file = "t-femr-vector.tmp";
    static constexpr const char* femdv_file = "t-voltr-femdv.tmp";
    static constexpr const char* const alloc_names[5] = {"ggg", "aval0", "acoef", "avalp",
                                                         "nufai"};

    static V nu(const felm& e, int r, int k) { return e.nu[r][k]; }
    static V hs(const felm& e, int k) { return e.numag[k] + e.h0[k]; }
    static V j0z(const felm& e) { return e.j0[2]; }
    // One row per component here, so Hy is row 1 and not row 2 as in the harmonic record; the
    // point index is shifted by one in the same way.
    static void h0vect_at(const h0vect& h, int g, V out[2])
    {
        out[0] = h.h[0][g + 1];
        out[1] = h.h[1][g + 1];
    }
    static void belm_h(const belm& b, int k, V& hx, V& hy)
    {
        hx = b.hx[k];
        hy = b.hy[k];
    }
    // Backward-Euler coefficient: sigma = 5 and delta_t = 0.1 give 50. The test also keeps a zero
    // step from dividing; the mass term is then absent.
    static V mass(const cntl& c, double sigma)
    {
        return c.delta_t > c.eps_zero ? sigma / c.delta_t : 0.0;
    }
    static void add_volt_vector(const double acoef[20], const int eq[20], int nvolte, int n,
                                t_volt_terms<V>& t)
    {
        eat_add_volt_vector(acoef, eq, nvolte, n, t.vvectr, t.svvecr);
    }
    static void wr_volt_vector(const t_volt_terms<V>& t, FILE* log)
    {
        eat_wr_volt_vector(t.nvolte, t.ndim, t.ndim, t.vvectr, log);
    }
};

const char* const ndim_error = "      Error. unknown no. over the limit, or, 0.\n";

// Handles one element per record: gathers its data, applies the overrides, integrates, and adds
// the result to sys. A null volt means no coupled circuit, and a null optional file means that its
// override is skipped for the whole run.
template <class K>
void element_loop(const cntl& c, const t_asm_nodes<typename K::V>& nodes, FILE* fp_felm,
                  FILE* fp_propsg, FILE* fp_propep, FILE* fp_h0vect, FILE* fp_vole,
                  t_volt_terms<typename K::V>* volt, FILE* fp_cntr,
                  t_global_system<typename K::V>& sys, FILE* log)
{
    using V = typename K::V;
    const t_list_spec spec{K::felm_file, "noe", "maxfelm",
                           "      Error. finite element no. over the limit.\n", c.maxfelm};
    const bool axisym = c.isw_dim == 1;
    t_rd_list(fp_felm, spec, &K::felm::noe, log, [&](const typename K::felm& f) {
        const int n = t_felm_nodes(f.itype);
        // A node count of 0 marks an unknown element type; it is caught before n is used as a loop
        // bound.
        if (n == 0)
            t_fail(log, "      Error. finite element type no. is illegal.\n"
                        "             noe = %d \n", f.noe);
        if (f.nop < 0 || f.nop > c.maxprp)
            t_fail(log, "      Error. prop no. over the limit.\n");

        // Built anew for each element, so hs_gp is 0 unless this element's own record fills it,
        // and nothing carries over from the element before.
        t_curl_element<V> e;
        e.type = f.itype;
        e.sigma = f.sigma;
        // Needs both the open file and the element's own flag. Only the zz component is taken, as
        // the current flows along z; it replaces the conductivity of the element record.
        if (fp_propsg != nullptr && f.iswpropsg == 1) {
            t_propsg r;
            if (t_rd_felm_override(fp_propsg, K::propsg_file, f.noe, r, log))
                e.sigma = r.sigma[2][2];
        }
        if constexpr (std::is_same_v<K, harmonic>) {
            // The result is ignored and r is dropped, so no value of this record reaches the
            // element matrix.
            if (fp_propep != nullptr && f.iswpropep == 1) {
                t_propep r;
                t_rd_felm_override(fp_propep, "as-propep-struct.tmp", f.noe, r, log);
            }
        }
        // Unlike propsg there is no flag in the element record to test: with the file open, a
        // record is asked for on every element.
        if (fp_h0vect != nullptr) {
            typename K::h0vect r;
            if (t_rd_felm_override(fp_h0vect, K::h0vect_file, f.noe, r, log))
                for (int g = 0; g < 4; ++g)
                    K::h0vect_at(r, g, e.hs_gp[g]);
        }

        t_elem_nodes<V> en;
        // Turns nufai into a 0-based equation number: 5 becomes 4, while 0 and -1 become -1 and
        // -2, so a negative eq means that the node has no equation.
        t_gather_elem_nodes(c, nodes, f.nodes, n, en, log);
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < 3; ++k)
                e.coord[j][k] = en.coord[j][k];
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                e.nu[r][k] = K::nu(f, r, k);
        e.hs[0] = K::hs(f, 0);
        e.hs[1] = K::hs(f, 1);
        e.j0z = K::j0z(f);
        // Must follow the propsg override, since the mass term has to use the replaced
        // conductivity.
        e.mass = K::mass(c, e.sigma);
        for (int j = 0; j < n; ++j)
            e.prev[j] = en.prev[j];

        t_volt_felm<V> ve;
        if (volt != nullptr) {
            // Takes the conductivity after the override as well, so the circuit terms and the mass
            // term agree on it.
            ve = {f.noe, f.nop, f.itype, e.sigma, en.coord, en.aval0, en.prev};
            t_volt_felm_begin(c, *volt, ve, fp_cntr, log);
            // Has to be set before the integration below, which reads it to choose between a
            // uniform current density and one that falls as 1 / r.
            e.j_gradphi = axisym && t_volt_is_gradphi(*volt, f.nop);
        }

        V Ke[20][20];
        V Fe[20];
        double area = 0.0;
        // On false, Ke and Fe are only partly summed, so the failure is handled before anything is
        // added to sys.
        if (!t_curl_felm_matrix(e, axisym, c.eps_zero, c.pi, Ke, Fe, area))
            t_fail_jacobian(log, f.noe, e.type, e.coord);
        if (volt != nullptr) {
            // The element's Jacobian has passed above.
            t_volt_felm_points(c, *volt, ve);
            K::add_volt_vector(en.acoef, en.eq, volt->nvolte, n, *volt);
        }
        t_add_felm_matrix(Ke, Fe, en.aval0, en.acoef, en.eq, n, sys);
        t_wr_felm_vole(fp_vole, f.noe, area, log);
    });
    t_wr_felm_vole_end(fp_vole, log);
}

// Adds the lines with a given tangential field to the system that element_loop has already filled.
template <class K>
void boundary_loop(const cntl& c, const t_asm_nodes<typename K::V>& nodes, FILE* fp_belm,
                   t_global_system<typename K::V>& sys, FILE* log)
{
    using V = typename K::V;
    const t_list_spec spec{K::belm_file, "nob", "maxbelm",
                           "      Error. boundary element no. over the limit.\n", c.maxbelm};
    t_rd_list(fp_belm, spec, &K::belm::nob, log, [&](const typename K::belm& b) {
        const int n = t_belm_nodes(b.itype);
        if (n == 0)
            t_fail(log, "      Error. boundary element type no. is illegal.\n"
                        "             nob = %d \n", b.nob);
        t_elem_nodes<V> en;
        t_gather_elem_nodes(c, nodes, b.nodes, n, en, log);
        V hx[2], hy[2];
        // With nval = 2 point g takes entry g, so entries 0 and 1 are used; with another nval both
        // points take entry 0, a constant field along the line.
        for (int g = 0; g < 2; ++g)
            K::belm_h(b, b.nval == 2 ? g : 0, hx[g], hy[g]);
        V Ke[20][20];
        V Fe[20];
        // A given field loads only the right-hand side. Ke is still passed to t_add_felm_matrix,
        // so it must be zeroed and not left uninitialized.
        t_clear_element(Ke, Fe);
        t_curl_belm_vector(b.itype, en.coord, hx, hy, c.isw_dim == 1, Fe);
        t_add_felm_matrix(Ke, Fe, en.aval0, en.acoef, en.eq, n, sys);
    });
}

// Runs the whole assembly for either analysis. The order matters: ndim is needed to check the node
// records, these to check the previous-step values, and the rows must be in place before an
// element is added.
template <class K>
void curl_fem_matrix(const cntl& c, FILE* fp_node, FILE* fp_felm, FILE* fp_propsg,
                     FILE* fp_propep, FILE* fp_h0vect, FILE* fp_belm, FILE* fp_npresl,
                     FILE* fp_index, FILE* fp_matrix, FILE* fp_vector, FILE* fp_vole,
                     const t_volt_asm_files& vf, int nvolte, FILE* log)
{
    using V = typename K::V;
    t_log_in_func(log, K::name);
    t_asm_nodes<V> nodes;
    t_alloc_asm_nodes(c, nodes, K::alloc_names, log);

    constexpr bool with_prev = std::is_same_v<K, transient>;
    // Tested before any input is read. The later division by delta_t would otherwise be skipped
    // and the step solved without its mass term.
    if constexpr (with_prev)
        if (c.iswtrans == 1 && c.delta_t < c.eps_zero)
            t_fail(log, "      Error. time step(cntl.delta_t) is zero.\n");

    // Read first because t_rd_asm_nodes checks each nufai against it. The rows follow later from
    // the same index file.
    const int ndim = t_rd_assembly_ndim(c, fp_index, ndim_error, log);
    t_rd_asm_nodes<typename K::node>(c, fp_node, K::node_file, ndim, nodes, log);
    // Checked against the node records, so read after them.
    if constexpr (with_prev)
        if (c.iswtrans == 1)
            t_rd_asm_npresl(c, fp_npresl, "at-npresl-struct.tmp", nodes, log);
    t_global_system<V> sys;
    t_rd_assembly_rows(c, fp_index, ndim, sys, log);

    t_volt_terms<V> terms;
    // Stays null without unit sources; element_loop and the writing step below test this pointer
    // or its cause, so terms is never used unprepared.
    t_volt_terms<V>* volt = nullptr;
    if (nvolte > 0) {
        t_prep_volt_terms(c, nvolte, ndim, vf.data1, vf.data2, vf.lcs, terms, log);
        volt = &terms;
    }

    element_loop<K>(c, nodes, fp_felm, fp_propsg, fp_propep, fp_h0vect, fp_vole, volt, vf.cntr,
                    sys, log);
    if (fp_belm != nullptr && c.maxbelm > 0)
        boundary_loop<K>(c, nodes, fp_belm, sys, log);

    t_wr_global_system(sys, fp_matrix, K::matrix_file, fp_vector, K::vector_file, log);
    // The unit-source vectors are complete only after the element loop has visited every element,
    // so they are written at the end.
    if (volt != nullptr) {
        K::wr_volt_vector(terms, log);
        t_wr_volt_femdv(terms, vf.femdv, K::femdv_file, log);
    }
}

} // namespace

void eas_calc_fem_matrix(cntl c, FILE* node, FILE* felm, FILE* propsg, FILE* propep,
                         FILE* h0vect, FILE* belm, FILE* index, FILE* matrix, FILE* vector,
                         FILE* vole, FILE* data1, FILE* data2, FILE* lcs, FILE* cntr,
                         FILE* femdv, int nvolte, FILE* log)
{
    // The braces fill t_volt_asm_files by position. All five are FILE*, so a swapped pair would
    // still compile. The nullptr is the previous-step file, which the harmonic branch does not
    // read.
    curl_fem_matrix<harmonic>(c, node, felm, propsg, propep, h0vect, belm, nullptr, index,
                              matrix, vector, vole, {data1, data2, lcs, cntr, femdv}, nvolte,
                              log);
}

void eat_calc_fem_matrix(cntl c, FILE* node, FILE* felm, FILE* propsg, FILE* h0vect,
                         FILE* belm, FILE* npresl, FILE* index, FILE* matrix, FILE* vector,
                         FILE* vole, FILE* data1, FILE* data2, FILE* lcs, FILE* cntr,
                         FILE* femdv, int nvolte, FILE* log)
{
    // The nullptr takes the place of propep, whose reading is compiled for harmonic only.
    curl_fem_matrix<transient>(c, node, felm, propsg, nullptr, h0vect, belm, npresl, index,
                               matrix, vector, vole, {data1, data2, lcs, cntr, femdv}, nvolte,
                               log);
}

// The element records with the solved circuit currents: every element of a
// branch-driven property gets its source current density (switch 1) or its
// impressed field (switch 2) from the branch currents.
#include <complex>
#include <vector>

#include "circuit/alloc_or_fail.hpp"
#include "circuit/volt_direction.hpp"
#include "circuit/volt_files.hpp"
#include "coupling_steps.hpp"
#include "felm_struct.hpp"
#include "log_lines.hpp"
#include "model/felm_cntr_record.hpp"
#include "model/felm_types.hpp"
#include "model/lcs_table.hpp"
#include "node_struct.hpp"
#include "struct_io.hpp"

namespace {

// Binds the complex scalar, record types and file names of the harmonic run for ch_felm_struct.
// The streams arrive already open, so the names here are labels, not paths that this code opens.
struct harmonic {
    using V = std::complex<double>;
    using node = as_node;
    using felm = as_felm;
    static constexpr const char* name = "as_ch_felm_struct_voltc";
    static constexpr const char* node_file = "as-node-struct.tmp";
    static constexpr const char* org_file = "as-felm-struct.org";
    static constexpr const char* out_file = "as-felm-struct.tmp";
    static constexpr const char* solution_file = "t-voltc-solution.tmp";
};

// The same set of members with real scalars and the "at" names; ch_felm_struct relies on both
// structs offering identical member names.
struct transient {
    using V = double;
    using node = at_node;
    using felm = at_felm;
    static constexpr const char* name = "at_ch_felm_struct_voltr";
    static constexpr const char* node_file = "at-node-struct.tmp";
    static constexpr const char* org_file = "at-felm-struct.org";
    static constexpr const char* out_file = "at-felm-struct.tmp";
    static constexpr const char* solution_file = "t-voltr-solution.tmp";
};

// The two overloads let the one template body take the real part whatever V is; the complex one
// drops the imaginary part.
double real_part(double v) { return v; }
double real_part(std::complex<double> v) { return v.real(); }

// The first nvolte values of the circuit solution: the coupled unknowns.
template <class V>
std::vector<V> rd_currents(FILE* fp, const char* file, int nvolte, FILE* log)
{
    std::int32_t nvolt = 0;
    if (!t_read_i32(fp, nvolt))
        t_fail_struct_io(log, file, "r:nvolt");
    // More values than nvolte are accepted, because the file also holds unknowns without field
    // coupling. With nvolt = 5 and nvolte = 3 the first three values are read and the other two
    // stay unread in the stream.
    if (nvolt < nvolte) {
        std::fprintf(log, "      Error. in %s(r:nvolt).\n", file);
        t_fail(log, "             nvolt is different.\n");
    }
    std::vector<V> cur;
    t_alloc_or_fail(cur, nvolte, "fsolr", log);
    if (!t_read_array(fp, cur.data(), cur.size()))
        t_fail_struct_io(log, file, "r:fsolr");
    return cur;
}

template <class K>
void ch_felm_struct(const cntl& c, FILE* fp_lcs, FILE* fp_node, FILE* fp_org, FILE* fp_out,
                    FILE* data1, FILE* data2, FILE* fp_cntr, FILE* fp_sol, int nvolte, FILE* log)
{
    using V = typename K::V;
    t_log_in_func(log, K::name);
    t_table<t_lcs> lcs_data;
    t_alloc_lcs_data(lcs_data, c, log);
    t_rd_lcs_struct(lcs_data, c, fp_lcs, log);
    t_rd_node_list<typename K::node>(c, fp_node, K::node_file, log);

    t_volt_desc d;
    t_alloc_volt_desc(d, c, log);
    t_rd_volt_files(d, nvolte, c, data1, data2, log);
    const std::vector<V> cur = rd_currents<V>(fp_sol, K::solution_file, nvolte, log);

    const t_list_spec spec{K::org_file, "noe", "maxfelm",
                           "      Error. finite element no. over the limit.\n", c.maxfelm};
    t_rd_list(fp_org, spec, &K::felm::noe, log, [&](const typename K::felm& org) {
        typename K::felm f = org;
        if (t_felm_node_count(f.itype, t_felm_type_set::driver) == 0)
            t_fail(log, "      Error. finite element type no. is illegal.\n"
                        "             noe = %d \n", f.noe);
        // The upper limit guards the per-property tables indexed below; 0 is allowed and means
        // that no property drives the element.
        if (f.nop < 0 || f.nop > c.maxprp)
            t_fail(log, "      Error. prop no. over the limit.\n");
        double centre[3] = {};
        // Called for each element, driven or not, so that the stream of centres advances in step
        // with the element list.
        t_rd_felm_cntr_next(fp_cntr, f.noe, centre, log);

        // The test on nop has to come first: for nop = 0 the index nop - 1 would wrap to a huge
        // unsigned value.
        if (f.nop > 0 && d.iswvlt_prp[static_cast<std::size_t>(f.nop - 1)] == 1) {
            double s[3] = {};
            if (c.iswj0vect == 1) {
                // The element's own J0 is the pattern the currents scale.
                for (int k = 0; k < 3; ++k) {
                    s[k] = real_part(f.j0[k]);
                    // Cleared because the branches are summed into j0 below. A pattern of (0, 0,
                    // 2) with a current of 3 gives (0, 0, 6); without the clearing it would give
                    // 8. If no branch passes the tests below, j0 stays zero.
                    f.j0[k] = V{};
                }
            }
            for (int b = 1; b <= d.maxvlt; ++b) {
                const int iuv = d.iu_vlt[static_cast<std::size_t>(b - 1)];
                const int sw = d.iswjh_prp[t_volt_pb(d.maxvlt, f.nop, b)];
                // 1-based position in the solution, where the nvoltg gradient unknowns precede the
                // branch currents: nvoltg = 2 and iuv = 3 give u = 5, read from cur[4].
                const int u = d.nvoltg + iuv;
                // Skips a branch without an unknown, one that does not act on this property, and
                // one whose unknown lies past the coupled values held in cur.
                if (iuv <= 0 || sw <= 0 || u > nvolte)
                    continue;
                const V I = cur[static_cast<std::size_t>(u - 1)];
                if (c.iswj0vect == 1) {
                    // In pattern mode only switch 1 has an effect; a branch with switch 2 leaves
                    // h0 as it was read.
                    if (sw == 1)
                        for (int k = 0; k < 3; ++k)
                            f.j0[k] += I * s[k];
                    continue;
                }
                double n[3];
                // The direction depends on the element centre, so it is found anew for each
                // element and branch. Contributions of several branches add up on top of the j0
                // and h0 already in the record.
                t_volt_direction(c, d, lcs_data, f.nop, b, centre, n, log);
                for (int k = 0; k < 3; ++k) {
                    if (sw == 1)
                        f.j0[k] += I * n[k];
                    else if (sw == 2)
                        f.h0[k] += I * n[k];
                }
            }
        }
        // Undriven elements are written too, unchanged, so the output keeps the records and order
        // of the input.
        if (!t_write_rec(fp_out, f))
            t_fail_struct_io(log, K::out_file, "w");
    });
    // A value-initialised record closes the output list, after the last element has been written.
    const typename K::felm end{};
    if (!t_write_rec(fp_out, end))
        t_fail_struct_io(log, K::out_file, "w");
}

} // namespace

void as_ch_felm_struct_voltc(cntl c, FILE* lcs, FILE* node, FILE* felm_org, FILE* felm_out,
                             FILE* data1, FILE* data2, FILE* cntr, FILE* volt_solution,
                             int nvolte, FILE* log)
{
    ch_felm_struct<harmonic>(c, lcs, node, felm_org, felm_out, data1, data2, cntr,
                             volt_solution, nvolte, log);
}

void at_ch_felm_struct_voltr(cntl c, FILE* lcs, FILE* node, FILE* felm_org, FILE* felm_out,
                             FILE* data1, FILE* data2, FILE* cntr, FILE* volt_solution,
                             int nvolte, FILE* log)
{
    ch_felm_struct<transient>(c, lcs, node, felm_org, felm_out, data1, data2, cntr,
                              volt_solution, nvolte, log);
}

// The element loop shared by the element-structure steps of the three
// analyses: per element record the checks, the element centre and the
// property, then the analysis' own material part, then the record.
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

#include "lazy_table.hpp"
#include "cntl.hpp"
#include "felm_list.hpp"
#include "list_read.hpp"
#include "log_lines.hpp"
#include "model/felm_cntr_record.hpp"
#include "model/felms_record.hpp"
#include "model/lcs_record.hpp"

// Where the material part of an element stands: the element, the local
// systems and the centre at which they are evaluated.
struct t_felm_site {
    const t_felms& e;
    std::span<const t_lcs> lcs_data;   // maxprp systems
    double centre[3];
};

// Turns the vector v, given in local system lno, into global components at
// the element centre. lno outside 0..maxprp logs
// "      Error. <name> no. over the limit.\n" and
// "             nop = %d <name> = %d \n"; 0 leaves v as it is.
// v: input/output.
void t_felm_lcs_vector(const cntl& c, const t_felm_site& s, const char* name, int lno,
                       double v[3], FILE* log);
// The same for a complex vector: its real parts, then its imaginary parts.
void t_felm_lcs_vector(const cntl& c, const t_felm_site& s, const char* name, int lno,
                       std::complex<double> v[3], FILE* log);

// Loads "t-lcs-struct.tmp" into a table of maxprp systems.
t_table<t_lcs> t_felm_lcs_table(const cntl& c, FILE* lcs, FILE* log);

// "      Error. mu_tens is illegal.\n" and "             noe = %d \n".
[[noreturn]] void t_fail_mu_tens(int noe, FILE* log);

// Loads the local systems, then reads "t-felms-struct.tmp" (list rule,
// "noe", "maxfelm") and, per element:
// the type (203, 204, 206, 208, else "      Error. finite element type no.
// is illegal.\n", "             noe = %d \n"), its centre record, the
// property number (1..maxprp, "      Error. prop no. over the limit.\n") and
// its definition ("      Error. prop data not defined.\n", each with
// "             nop = %d \n"); then material(site, prop, rec) fills the
// analysis' part of the record, and the record is written with the element's
// number, type, property and nodes. The end record follows the last element.
//   props: input, maxprp + 1 entries, property k at index k
//   felms, lcs, cntr: input, open for binary reading; out: output, out_file
template <class Prop, class Rec, class Material>
void t_felm_struct_loop(const cntl& c, std::span<const Prop> props, FILE* felms, FILE* lcs,
                        FILE* cntr, FILE* out, const char* out_file, FILE* log,
                        Material material)
{
    const t_table<t_lcs> lcs_data = t_felm_lcs_table(c, lcs, log);
    const t_list_spec spec{"t-felms-struct.tmp", "noe", "maxfelm",
                           "      Error. finite element no. over the limit.\n", c.maxfelm};
    t_rd_list(felms, spec, &t_felms::noe, log, [&](const t_felms& e) {
        if (t_felm2d_node_count(e.type) == 0)
            t_fail(log,
                   "      Error. finite element type no. is illegal.\n"
                   "             noe = %d \n",
                   e.noe);
        double centre[3];
        t_rd_felm_cntr_next(cntr, e.noe, centre, log);
        if (e.nop < 1 || e.nop > c.maxprp)
            t_fail(log,
                   "      Error. prop no. over the limit.\n"
                   "             nop = %d \n",
                   e.nop);
        const Prop& prop = props[static_cast<std::size_t>(e.nop)];
        if (prop.nop != e.nop)
            t_fail(log,
                   "      Error. prop data not defined.\n"
                   "             nop = %d \n",
                   e.nop);

        Rec rec{};
        material(t_felm_site{e, lcs_data, {centre[0], centre[1], centre[2]}}, prop, rec);
        rec.noe = e.noe;
        rec.itype = e.type;
        rec.nop = e.nop;
        for (int k = 0; k < 20; ++k)
            rec.nodes[k] = e.node[k];
        if (!t_write_rec(out, rec))
            t_fail_struct_io(log, out_file, "w");
    });
    if (!t_write_rec(out, Rec{}))
        t_fail_struct_io(log, out_file, "w");
}

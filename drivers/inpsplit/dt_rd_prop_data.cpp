#include "dt_readers.hpp"
#include "param_line.hpp"
#include "props/prop_records.hpp"

namespace {

// Line 2's four values. A permeability, a conductivity or a heat capacity
// below 0 is no material: refused at its line. The values a kind carries
// without a meaning of its own (and the source Q, which may be a sink) may
// be any number.
void rd_material_values(t_prop_text& text, int kind, FILE* in, FILE* log, double* v)
{
    // nullptr: any number.
    static const t_field_name bounded[3][4] = {
        {{"material coefficient"}, {nullptr}, {"heat capacity c", "J/(m³ K)"}, {nullptr}},
        {{"permeability mu", "H/m"}, {"conductivity sigma", "S/m"}, {nullptr}, {nullptr}},
        {{"permeability mu'", "H/m"}, {"conductivity sigma", "S/m"}, {nullptr}, {nullptr}},
    };
    t_rd_prop_values(text, in, log, 4, v, bounded[kind]);
}

template <class Rec>
using make_record = Rec (*)(const cntl&, const t_prop_head&, const double*, const t_prop_mhj&);

// Reads every block in the harmonic form and stores what the kind's record
// holds.
//   tmp:   input, the struct file named in a write error
//   write: input, the kind's record writer
//   make:  input, the kind's record from the header, the 4 values and the
//          three vectors
template <class Rec>
void rd_common_blocks(const cntl& c, int kind, const char* tmp, bool (*write)(FILE*, const Rec&),
                      make_record<Rec> make, FILE* in, FILE* out, FILE* log)
{
    const t_prop_names names{"dt_rd_prop_data", "t-prop-data.txt", tmp};
    t_rd_prop_blocks<Rec>(c, names, 6, write, in, out, log,
                          [&](const t_prop_head& h, t_prop_text& text) {
        double v[4];
        rd_material_values(text, kind, in, log, v);
        t_prop_mhj vec = t_rd_prop_mhj(text, c, h.iswtv, in, log, true);
        return make(c, h, v, vec);
    });
}

// The scalar kind takes the flux-density line as B0 and the field line as
// H0; the current-density line is read and unused.
sc_prop sc_prop_of_common(const cntl& c, const t_prop_head& h, const double* v,
                          const t_prop_mhj& vec)
{
    return sc_prop_of_block(c, h, v, vec.m, vec.h);
}

} // namespace

const char* dt_prop_file_name(int isw_analysis)
{
    static const char* const names[] = {"sc-prop-struct.tmp", "at-prop-struct.tmp",
                                        "as-prop-struct.tmp"};
    return names[isw_analysis == 1 || isw_analysis == 2 ? isw_analysis : 0];
}

void dt_rd_prop_data(cntl c, int isw_analysis, FILE* in, FILE* out, FILE* log)
{
    const char* tmp = dt_prop_file_name(isw_analysis);
    switch (isw_analysis) {
    case 2:
        rd_common_blocks<as_prop>(c, 2, tmp, as_write_prop, as_prop_of_block, in, out, log);
        break;
    case 1:
        rd_common_blocks<at_prop>(c, 1, tmp, at_write_prop, at_prop_of_block, in, out, log);
        break;
    default:
        rd_common_blocks<sc_prop>(c, 0, tmp, sc_write_prop, sc_prop_of_common, in, out, log);
        break;
    }
}

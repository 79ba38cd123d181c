// The block grammar shared by the property texts of the three analyses
// ("as-prop-data.txt", "at-prop-data.txt", "sc-prop-data.txt"):
//
//   header line   nop, iswtv and the kind's per-element file flags (integers)
//   value line    the kind's material values (doubles)
//   vector lines  local system, direction x y z, amplitude (and, in the
//                 harmonic kind, the phase in degrees)
//
// A header whose nop is 0 ends the list alone; at most maxprp headers are
// read, the end header included. A property number stands once: two blocks
// of one number stop the reader once the list has ended, naming both
// header lines.
#pragma once

#include <complex>
#include <cstdio>

#include "cntl.hpp"
#include "domain_text.hpp"
#include "log_lines.hpp"
#include "model/number_lines.hpp"

struct t_prop_head {
    int nop;        // 0..maxprp; 0 ends the list
    int iswtv;      // 0..maxprp
    int flag[4];    // per-element file flags 0..1, as many as the kind has
};

// One source vector as given in the text.
struct t_prop_vec {
    int lno;        // local system, 0..maxprp
    double dir[3];  // direction
    double amp;     // amplitude
    double phase;   // phase in degrees (harmonic kind only, else 0)
};

// The reading of one property text, from its first line to its end line:
// the text's name, which its notes give; whether its J0 note was said (once
// a text); whether the block being read takes its permeability from its
// B-H table (isproptv 1, iswtv 1 or more), which may leave the value
// line's at 0.
struct t_prop_text {
    const char* name;
    bool j0_note_said = false;
    bool mu_from_table = false;
};

// Reads a header line of exactly `count` integers (2 to 6: nop, iswtv, then
// count - 2 flags).
t_prop_head t_rd_prop_head(FILE* in, FILE* log, int maxprp, int count);

// The names of the fields of a value line: a field named (a permeability,
// a conductivity, a heat capacity) cannot be below 0; one of name nullptr
// takes either sign.
using t_prop_value_names = const t_field_name*;

// Starts a block of header h in the text being read.
void t_prop_block_begin(t_prop_text& text, const cntl& c, const t_prop_head& h);

// Reads a line of exactly `count` doubles into v (output, size count).
// nonnegative: nullptr, or `count` names: a value below 0 of a named field
// stops the run with its one form ("conductivity sigma (S/m) "-5.8e7"
// below 0 at ..."). A field named "permeability ..." (an eddy-current
// kind's) must be above 0 ("... not above 0") unless the block's table
// gives it; mu0 times 1e6 or more, mu0 typed without its e-6, gets a Note.
void t_rd_prop_values(t_prop_text& text, FILE* in, FILE* log, int count, double* v,
                      t_prop_value_names nonnegative = nullptr);

// Reads a vector line: 1 integer and 4 doubles, or 5 when `phased`;
// dir_text (when given): the direction's three fields as they stood.
t_prop_vec t_rd_prop_vec(FILE* in, FILE* log, int maxprp, bool phased,
                         std::string* dir_text = nullptr);

// In a two-dimensional model (isw_dim 0 or 1) the source current density
// flows along z in global components: direction (0, 0, 1), system 0; the
// amplitude and phase stay.
void t_prop_vec_along_z(const cntl& c, t_prop_vec& v);

// A material with a B-H table whose tensor comes from the tensor file
// (isproptv 1, iswtv 1 or more) keeps only the direction of its
// magnetization: amplitude 1, phase 0.
void t_prop_vec_unit_for_table(const cntl& c, int iswtv, t_prop_vec& v);

// The M, H0 and J0 lines of an eddy-current block, with the two rules above
// applied (J0 along z in a two-dimensional model, M of a table material).
// An eddy-current kind's (c.isw_analysis 1 or 2) two-dimensional J0 with
// an amplitude and a direction other than +z (and not 0, modelprep's) gets
// a Note, once a text.
struct t_prop_mhj {
    t_prop_vec m;
    t_prop_vec h;
    t_prop_vec j;
};
t_prop_mhj t_rd_prop_mhj(t_prop_text& text, const cntl& c, int iswtv, FILE* in, FILE* log,
                         bool phased);

// Components d_k A / |d| of the vector (d_k A when |d|^2 <= eps_zero, so a
// zero direction gives a zero vector). out: output, size 3.
void t_prop_vec_real(const t_prop_vec& v, double eps_zero, double* out);

// The same components as phasors d_k A / |d| (cos(phase rad), sin(phase rad)).
void t_prop_vec_phasor(const t_prop_vec& v, double eps_zero, double rad,
                       std::complex<double>* out);

// Amplitude and phase in degrees as the phasor A cos(phase rad) + j A sin(phase rad).
std::complex<double> t_phasor(double amp, double phase_deg, double rad);

// Names a property reader logs and reports with.
struct t_prop_names {
    const char* func;   // "as_rd_prop_data"
    const char* text;   // "as-prop-data.txt"
    const char* tmp;    // "as-prop-struct.tmp"
};

// The line (1-based) of `in` that starts at byte `offset`; 0 for a stream
// that cannot seek (a pipe). Moves the stream: for an error's report only.
long t_line_at(FILE* in, long offset);

// Reads the property list of `in` into `out`, one record per block and the
// end record of zeros.
//   head_count: input, the number of integers of the kind's header line
//   write:      input, the record writer (false on a short write)
//   body:       input, Rec body(const t_prop_head&, t_prop_text&): reads
//               the rest of the block and returns the filled record
template <class Rec, class Body>
void t_rd_prop_blocks(const cntl& c, const t_prop_names& names, int head_count,
                      bool (*write)(FILE*, const Rec&), FILE* in, FILE* out,
                      FILE* log, Body body)
{
    t_log_in_func(log, names.func);
    t_log_reading(log, names.text);
    t_prop_text text{names.text};
    t_number_lines numbers;   // by the byte offset of each header line
    for (int n = 0; n < c.maxprp; ++n) {
        const long at = std::ftell(in);
        t_prop_head head = t_rd_prop_head(in, log, c.maxprp, head_count);
        Rec rec{};
        if (head.nop != 0) {
            numbers.add(head.nop, at);
            t_prop_block_begin(text, c, head);
            rec = body(head, text);
        }
        if (!write(out, rec))
            t_fail_struct_io(log, names.tmp, "w");
        if (head.nop == 0) {
            numbers.check_unique("property", names.text, log,
                                 [in](long offset) { return t_line_at(in, offset); });
            return;
        }
    }
    t_fail_no_end_data(log, names.text, "nop", "maxprp");
}

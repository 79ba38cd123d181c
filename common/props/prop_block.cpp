/*
 * Turns the lines of a property block into checked numbers and source vectors, then into real
 * components or phasors. The state kept in t_prop_text links the steps: t_prop_block_begin must
 * run before t_rd_prop_values, because it decides whether a zero permeability is accepted. Notes
 * quote the text as typed and give its line number, found by rescanning the stream from its start
 * and then putting the position back.
 */
#include "props/prop_block.hpp"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include "domain_text.hpp"
#include "param_line.hpp"
#include "props/mu0_slip.hpp"

namespace {

// Finite bound, used on both sides, for fields that have no narrower range.
constexpr double huge = 1e300;

// The line of the byte offset `at` in the text; the stream is put back
// where it was (0 where it cannot seek).
long line_of(FILE* in, long at)
{
    // The position must be saved first, because t_line_at rewinds the stream; without the seek
    // back, the next read would not continue after the current line.
    const long pos = std::ftell(in);
    const long line = pos < 0 ? 0 : t_line_at(in, at);
    if (pos >= 0)
        std::fseek(in, pos, SEEK_SET);
    return line;
}

// "      Note. <note>." in the log and on standard error.
void prop_note(FILE* log, const std::string& note)
{
    std::fprintf(log, "      Note. %s.\n", note.c_str());
    std::fprintf(stderr, "%s: Note. %s.\n", program_invocation_short_name, note.c_str());
}

void note_permeability(const t_prop_text& text, FILE* in, long at, FILE* log,
                       const t_param_line& p, int ip, const t_field_name& field, double mu)
{
    // The line number is worked out only when there is something to say, since finding it rereads
    // the text. A typed 1.2566370614 is mu0 times 1e6 and gets the Note; 1.2566e-3 is only three
    // decades up and passes silently.
    const std::string why = t_why_mu0_times(mu);
    if (!why.empty())
        prop_note(log, t_note_text(field, p.text(ip), why, text.name, line_of(in, at),
                                   t_mu_absolute));
}

bool is_permeability(const char* name)
{
    // Compares the 12 letters of the word only, so a symbol and unit may follow it in the field
    // name.
    return std::strncmp(name, "permeability", 12) == 0;
}

} // namespace

void t_prop_block_begin(t_prop_text& text, const cntl& c, const t_prop_head& h)
{
    // Assigned for every block, true or false, so that a table block does not pass its exemption
    // on to the next one.
    text.mu_from_table = c.isproptv == 1 && h.iswtv >= 1;
}

t_prop_head t_rd_prop_head(FILE* in, FILE* log, int maxprp, int count)
{
    t_param_line p;
    p.read_count(in, log, count);
    t_prop_head h{};
    h.nop = p.get_int_in(1, 0, maxprp, {"property no. nop"}, log);
    h.iswtv = p.get_int_in(2, 0, maxprp, {"B-H table no. iswtv"}, log);
    // Flags start at field 3 and are stored from index 0; a count of 6 fills the last of the four
    // places, and a larger one would overrun the array. Flags not read stay 0.
    for (int k = 3; k <= count; ++k)
        h.flag[k - 3] = p.get_int_in(k, 0, 1, {"per-element file flag"}, log);
    return h;
}

long t_line_at(FILE* in, long offset)
{
    // A negative offset is what ftell gives on failure, so it yields 0, the mark for no line
    // number.
    if (offset < 0 || std::fseek(in, 0, SEEK_SET) != 0)
        return 0;
    long line = 1;
    for (long k = 0; k < offset; ++k) {
        const int ch = std::getc(in);
        if (ch == EOF)
            break;
        if (ch == '\n')
            ++line;
    }
    return line;
}

void t_rd_prop_values(t_prop_text& text, FILE* in, FILE* log, int count, double* v,
                      t_prop_value_names nonnegative)
{
    t_param_line p;
    // Taken before the read, so that it marks the start of this line and not of the next.
    const long at = std::ftell(in);
    p.read_count(in, log, count);
    for (int k = 1; k <= count; ++k) {
        const t_field_name* field = nonnegative != nullptr && nonnegative[k - 1].name != nullptr
                                        ? &nonnegative[k - 1]
                                        : nullptr;
        v[k - 1] = field != nullptr ? p.get_dbl_in(k, 0.0, huge, *field, log)
                                    : p.get_dbl_in(k, -huge, huge, {"material value"}, log);
        // No eddy-current material has none: the tensor would be 1/0.
        if (field == nullptr || !is_permeability(field->name) || text.mu_from_table)
            continue;
        // The range check above has 0 as its lower bound for every named field, so a permeability
        // of exactly 0 needs its own stop.
        if (v[k - 1] == 0.0)
            p.stop_domain(k, *field, t_why_not_above(0.0), false, log);
        note_permeability(text, in, at, log, p, k, *field, v[k - 1]);
    }
}

t_prop_vec t_rd_prop_vec(FILE* in, FILE* log, int maxprp, bool phased, std::string* dir_text)
{
    t_param_line p;
    p.read_count(in, log, phased ? 6 : 5);
    // Keeps the three fields as typed, so that a Note can quote them without reformatting the
    // numbers.
    if (dir_text != nullptr)
        *dir_text = std::string(p.text(2)) + " " + std::string(p.text(3)) + " " +
                    std::string(p.text(4));
    t_prop_vec v{};
    v.lno = p.get_int_in(1, 0, maxprp, {"local system lno"}, log);
    for (int k = 0; k < 3; ++k)
        v.dir[k] = p.get_dbl_in(k + 2, -huge, huge, {"direction"}, log);
    v.amp = p.get_dbl_in(5, -huge, huge, {"amplitude"}, log);
    if (phased)
        v.phase = p.get_dbl_in(6, -huge, huge, {"phase", "degrees"}, log);
    return v;
}

void t_prop_vec_along_z(const cntl& c, t_prop_vec& v)
{
    if (c.isw_dim != 0 && c.isw_dim != 1)
        return;
    v.dir[0] = 0.0;
    v.dir[1] = 0.0;
    v.dir[2] = 1.0;
    v.lno = 0;
}

void t_prop_vec_unit_for_table(const cntl& c, int iswtv, t_prop_vec& v)
{
    // The same condition as mu_from_table; the direction and the local system stay as read.
    if (c.isproptv == 1 && iswtv >= 1) {
        v.amp = 1.0;
        v.phase = 0.0;
    }
}

t_prop_mhj t_rd_prop_mhj(t_prop_text& text, const cntl& c, int iswtv, FILE* in, FILE* log,
                         bool phased)
{
    t_prop_mhj v;
    // The three reads must follow the order of the lines in the text: M, H0, J0.
    v.m = t_rd_prop_vec(in, log, c.maxprp, phased);
    v.h = t_rd_prop_vec(in, log, c.maxprp, phased);
    const long j_at = std::ftell(in);
    std::string j_dir;
    v.j = t_rd_prop_vec(in, log, c.maxprp, phased, &j_dir);
    // The scalar kind reads the J0 line and leaves it unused. No direction
    // (what modelprep writes) is the rule's +z.
    const double* d = v.j.dir;
    // True for (0, 0, 0) and for a positive z of any length; (0, 0, -1) is not along +z.
    const bool along_z = d[0] == 0.0 && d[1] == 0.0 && d[2] >= 0.0;
    if ((c.isw_dim == 0 || c.isw_dim == 1) && c.isw_analysis != 0 && v.j.amp != 0.0 &&
        !along_z && !text.j0_note_said) {
        text.j0_note_said = true;
        prop_note(log, t_note_text({"J0 direction"}, j_dir, "is not +z in a two-dimensional model",
                                   text.name, line_of(in, j_at),
                                   "it is taken as +z, and the sign of the amplitude gives the "
                                   "current's sense"));
    }
    // Must come after the Note's test, since it overwrites the direction that the test looks at.
    t_prop_vec_along_z(c, v.j);
    t_prop_vec_unit_for_table(c, iswtv, v.m);
    return v;
}

void t_prop_vec_real(const t_prop_vec& v, double eps_zero, double* out)
{
    const double* d = v.dir;
    // The squared length is compared with eps_zero, not the length. Direction (3, 0, 4) with
    // amplitude 10 has length 5 and gives (6, 0, 8).
    double d2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    if (d2 > eps_zero) {
        // d_k / |d| stays within [-1, 1]; hypot keeps |d| finite where d2
        // overflows, so large directions still give the amplitude.
        double norm = std::hypot(d[0], d[1], d[2]);
        for (int k = 0; k < 3; ++k)
            out[k] = d[k] / norm * v.amp;
    } else {
        // Too short to normalise: the components are scaled as they are, which avoids a division
        // by zero.
        for (int k = 0; k < 3; ++k)
            out[k] = d[k] * v.amp;
    }
}

void t_prop_vec_phasor(const t_prop_vec& v, double eps_zero, double rad,
                       std::complex<double>* out)
{
    // One phase serves all three components, so the real vector is found first and then multiplied
    // by the cosine and the sine.
    double re[3];
    t_prop_vec_real(v, eps_zero, re);
    double c = std::cos(v.phase * rad);
    double s = std::sin(v.phase * rad);
    for (int k = 0; k < 3; ++k)
        out[k] = {re[k] * c, re[k] * s};
}

std::complex<double> t_phasor(double amp, double phase_deg, double rad)
{
    // The factor rad turns degrees into radians: amplitude 2 at 90 degrees gives about (0, 2).
    return {amp * std::cos(phase_deg * rad), amp * std::sin(phase_deg * rad)};
}

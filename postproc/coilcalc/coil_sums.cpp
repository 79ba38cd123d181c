#include "coil_sums.hpp"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "coil_readers.hpp"
#include "domain_text.hpp"
#include "fatal.hpp"
#include "ff_reader.hpp"
#include "log_lines.hpp"
#include "pw_input_domain.hpp"
#include "pw_text_form.hpp"

coil_params coil_params_of(const ff_line& line, ff_fault& fault)
{
    const ff_params<ff_coil> f = getprm<ff_coil>(line);
    // Fields 3, 4 and 6 are whole numbers.
    fault = ff_check(line, f, 6, 1u << 2 | 1u << 3 | 1u << 5);
    coil_params p;
    p.current = f.rval[0];
    p.scale = f.rval[1] == 0.0 ? 1.0 : f.rval[1];
    p.nonlin = f.ival[2];
    p.kind = f.ival[3];
    p.xfactor = f.rval[4];
    p.axisym = f.ival[5] == 1;
    p.scale_read = f.rval[1];
    p.axisym_read = f.ival[5];
    return p;
}

namespace {

const char* const file = "fort.15";

// Field k of the line: its number and what it is.
const t_field_name field_name[7] = {{""},
                                    {"field 1, current I", "A"},
                                    {"field 2, scale s"},
                                    {"field 3, non-linear switch"},
                                    {"field 4, kind"},
                                    {"field 5, reactance factor"},
                                    {"field 6, axisymmetry switch"}};

std::string form_of(const ff_line& line, int k, std::string_view why)
{
    return pw_form(field_name[k], ff_field_text(line, gettok(line), k), why, file, 1);
}

// A Note of field k, with what follows from it.
void note_of(const ff_line& line, int k, std::string_view why, std::string_view then)
{
    pw_note_form(t_note_text(field_name[k], ff_field_text(line, gettok(line), k), why, file, 1,
                             then));
}

// The refusal of field k: the reader's own line (when given) and the line
// echo in the log, the field in the one form.
[[noreturn]] void refuse(const ff_line& line, int k, std::string_view why, FILE* log,
                         const char* reader = nullptr)
{
    const std::string echo = ff_line_text(line) + "\n";
    pw_stop_form(log, form_of(line, k, why), echo.c_str(), reader);
}

// Fields after the sixth are not read: a seventh is a value a count left
// out or one field cut in two.
void note_fields_after(const ff_line& line)
{
    const std::string text = ff_line_text(line);
    const ff_spans sp = gettok(line);
    for (int k = 6; k < sp.count; ++k)
        if (sp.first[k] != 0) {
            pw_note_form(t_note_text({("field " + std::to_string(k + 1) + " on").c_str()},
                                     text.substr(static_cast<std::size_t>(sp.first[k] - 1)),
                                     "is not read", file, 1,
                                     "the line holds " + std::to_string(sp.count) +
                                         " fields, coilcalc takes six"));
            return;
        }
}

// A line of fewer than six fields, a line cut short or a value left out:
// each missing field reads as 0, which takes another kind of analysis, X =
// 0 or a planar model, with no word.
void note_fields_missing(const ff_line& line)
{
    static const char* const zero_is[7] = {"",
                                           "",
                                           "the scale s is 1",
                                           "the first result set alone",
                                           "kind 0, a static analysis",
                                           "X = 0",
                                           "planar"};
    const int count = gettok(line).count;
    for (int k = count + 1; k <= 6; ++k)
        note_of(line, k, std::string("is missing, which reads as 0 (") + zero_is[k] + ")",
                "the line holds " + std::to_string(count) + " of the six fields");
}

} // namespace

// "50,5" in a line whose fields are blank-separated is fifty and a half
// written with a decimal comma, which the comma rule reads as 50 and 5.
// A line of commas alone between its fields is a list and stays one.
void coil_refuse_decimal_comma(const ff_line& line, FILE* log)
{
    const ff_spans sp = gettok(line);
    std::vector<std::pair<int, int>> spans = ff_span_pairs(sp);
    const std::size_t fields = spans.size();
    if (spans.size() > 7)
        spans.resize(7);
    const int k = pw_split_comma(ff_line_text(line), spans);
    if (k < 0)
        return;
    const std::string whole = ff_field_text(line, sp, k + 1);
    const std::string frac = ff_field_text(line, sp, k + 2);
    // "2,0" is 2 either way only as the line's last field; before another
    // its 0 is read as the next field, and every field after it shifts.
    if (static_cast<std::size_t>(k) + 2 == fields &&
        frac.find_first_not_of('0') == std::string::npos)
        return;
    const std::string echo = ff_line_text(line) + "\n";
    pw_stop_form(log, pw_form(field_name[k + 1], whole + "," + frac,
                              t_why_split_comma(whole, frac), file, 1),
                 echo.c_str());
}

void coil_refuse_fault(const ff_line& line, const ff_fault& fault, FILE* log)
{
    if (fault.kind == ff_fault_none)
        return;
    const std::string reader = ff_fault_text(fault);
    // The reader's line without its line end; text past column 80 is a
    // fault of the line, no field's.
    const std::string part = reader.substr(std::string("      Error. ").size(),
                                           reader.size() - std::string("      Error. ").size() - 1);
    const std::string echo = ff_line_text(line) + "\n";
    if (fault.field == 0) {
        std::fprintf(log, "%s             at line : %s", reader.c_str(), echo.c_str());
        t_exit_fatal_see_log("Error. fort.15, line 1 runs past column 80, which the line "
                             "does not hold: a field cut there would read as another number.");
    }
    const std::string text = ff_field_text(line, gettok(line), fault.field);
    refuse(line, fault.field, ff_fault_why(fault, text, ff_line_text(line), file), log,
           part.c_str());
}

void coil_check_params(const coil_params& p, const ff_line& line, FILE* log)
{
    note_fields_after(line);
    // R and L are per ampere squared: a zero current would write inf or NaN.
    if (p.current * p.current == 0.0)
        refuse(line, 1,
               ff_field_text(line, gettok(line), 1).empty()
                   ? "is missing, which reads as 0: R and L are per ampere squared"
                   : "is 0: R and L are per ampere squared",
               log);
    if (p.scale_read < 0.0)
        refuse(line, 2, t_why_below(0) + " (a length and a count of parts)", log);
    if (p.xfactor < 0.0)
        refuse(line, 5, t_why_below(0) + " (an angular frequency or a frequency)", log);
    if (p.kind < 0 || p.kind > 2)
        pw_warn_form(log, form_of(line, 4,
                                  "names no analysis (0 static, 1 transient, 2 "
                                  "time-harmonic): no results are read, R = L = X = 0"));
    if (p.nonlin < 0 || p.nonlin > 2)
        note_of(line, 3, "is taken as 2", "the second set is read, L comes from the first");
    if (p.axisym_read != 0 && p.axisym_read != 1)
        note_of(line, 6, "is taken as 0", "planar");
    note_fields_missing(line);
}

void coil_note_rms(const coil_params& p, const ff_line& line)
{
    if (p.kind == 2)
        note_of(line, 4, "(time-harmonic) has L and X divided by 1.4142135, R not",
                "with the peak current of field 1 they are 0.707 of the coil's inductance and "
                "reactance; multiply them by 1.4142135 to get these");
}

void coil_read_results(const coil_params& p, coil_tables& t)
{
    void (*first)(coil_tables&) = nullptr;
    void (*second)(coil_tables&) = nullptr;
    switch (p.kind) {
    case 0:
        first = linstatc;
        second = nonstatc;
        break;
    case 1:
        first = lintranc;
        second = nontranc;
        break;
    case 2:
        first = lineddyc;
        second = noneddyc;
        break;
    default:
        return;   // another kind reads nothing
    }
    first(t);
    if (p.nonlin != 0)
        second(t);
}

coil_result coil_sums(const coil_params& p, const coil_tables& t, FILE* log)
{
    constexpr double pi = 3.141592653589793;
    constexpr double sqrt2 = static_cast<double>(1.4142135f);
    double joule = 0.0, energy = 0.0;
    for (const coil_elem& e : t.elem) {
        if (e.type == 0)
            continue;
        const double w = e.vole * (p.axisym ? 2.0 * pi * e.cntr[0] : 1.0);
        double tj = 0.0, u = 0.0;
        for (int k = 0; k < 3; ++k) {
            tj += p.kind == 2 ? e.jc[k] * e.e[k] + e.jc_im[k] * e.e_im[k] : e.jc[k] * e.e[k];
            double b = e.b[k], h = e.h[k], b_im = e.b_im[k], h_im = e.h_im[k];
            if (p.nonlin == 1) {
                b -= e.b2[k];
                h -= e.h2[k];
                b_im -= e.b2_im[k];
                h_im -= e.h2_im[k];
            }
            u += b * h + b_im * h_im;
        }
        if (p.kind == 2)
            tj *= 0.5;
        joule += w * tj;
        energy += w * u;
        if (!std::isfinite(joule) || !std::isfinite(energy))
            t_fail(log,
                   "  Error. The Joule or energy sum is not a finite number.\n"
                   "         from element noe = %d (t-felm-vole.tmp, t-felm-cntr.tmp and the "
                   "results) \n",
                   static_cast<int>(&e - t.elem.data()) + 1);
    }
    const double i2 = p.current * p.current;
    coil_result r{p.current, joule * (2.0 * p.scale / i2), energy * (p.scale / i2), 0.0};
    r.x = r.l * p.xfactor;
    if (p.kind == 2) {
        r.l /= sqrt2;
        r.x /= sqrt2;
    }
    if (!std::isfinite(r.r) || !std::isfinite(r.l) || !std::isfinite(r.x))
        t_fail(log,
               "  Error. R, L or X is not a finite number (I = %E, scale = %E, factor = %E of "
               "fort.15).\n",
               p.current, p.scale, p.xfactor);
    return r;
}

#include "coil_sums.hpp"

#include <cmath>
#include <string>

#include "coil_readers.hpp"
#include "fatal.hpp"
#include "ff_reader.hpp"
#include "log_lines.hpp"
#include "pw_input_domain.hpp"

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

bool digits(const std::string& s, std::size_t from, std::size_t to)
{
    if (from >= to)
        return false;
    for (std::size_t k = from; k < to; ++k)
        if (s[k] < '0' || s[k] > '9')
            return false;
    return true;
}

// Fields after the sixth are not read: a seventh is a value a count left
// out or one field cut in two.
void note_fields_after(const ff_line& line)
{
    const std::string text = ff_line_text(line);
    const ff_spans sp = gettok(line);
    for (int k = 6; k < sp.count; ++k)
        if (sp.first[k] != 0) {
            pw_note_at("fort.15", 1,
                       "the line holds %d fields: field %d on (\"%s\") is not read, "
                       "coilcalc takes six",
                       sp.count, k + 1, text.substr(static_cast<std::size_t>(sp.first[k] - 1)).c_str());
            return;
        }
}

} // namespace

// "50,5" in a line whose fields are blank-separated is fifty and a half
// written with a decimal comma, which the comma rule reads as 50 and 5.
// A line of commas alone between its fields is a list and stays one.
void coil_refuse_decimal_comma(const ff_line& line, FILE* f15, FILE* log)
{
    const std::string text = ff_line_text(line);
    const ff_spans sp = gettok(line);
    if (text.find_first_of(" \t", text.find_first_not_of(" \t")) == std::string::npos)
        return;
    for (int k = 0; k + 1 < sp.count && k < 6; ++k) {
        if (sp.first[k] == 0 || sp.first[k + 1] == 0 || sp.first[k + 1] != sp.last[k] + 2)
            continue;
        const std::size_t a = static_cast<std::size_t>(sp.first[k] - 1);
        const std::size_t e = static_cast<std::size_t>(sp.last[k]);
        const std::size_t b = static_cast<std::size_t>(sp.last[k + 1]);
        if (text[e] != ',')
            continue;
        const std::size_t sign = text[a] == '+' || text[a] == '-' ? 1 : 0;
        if (!digits(text, a + sign, e) || !digits(text, e + 1, b) ||
            text.find_first_not_of('0', e + 1) >= b)
            continue;
        const std::string whole = text.substr(a, e - a);
        const std::string frac = text.substr(e + 1, b - e - 1);
        t_fatal_note_input(f15, false);
        t_fail(log,
               "      Error. field %d \"%s,%s\" has a decimal comma, which is read as %s: "
               "fort.15 takes a decimal point (%s.%s), a comma separates fields.\n"
               "             at line : %s\n",
               k + 1, whole.c_str(), frac.c_str(), whole.c_str(), whole.c_str(), frac.c_str(),
               text.c_str());
    }
}

void coil_check_params(const coil_params& p, const ff_line& line, FILE* f15, FILE* log)
{
    note_fields_after(line);
    const auto refuse = [&](const char* what, double v) {
        t_fatal_note_input(f15, false);
        t_fail(log, "      Error. %s %g below 0 in fort.15 (0 or more).\n"
                    "             at line : %s\n",
               what, v, ff_line_text(line).c_str());
    };
    if (p.scale_read < 0.0)
        refuse("scale (field 2)", p.scale_read);
    if (p.xfactor < 0.0)
        refuse("reactance factor (field 5)", p.xfactor);
    if (p.kind < 0 || p.kind > 2)
        pw_warn_at(log, "fort.15", 1,
                   "kind %d (field 4) names no analysis (0 static, 1 transient, 2 "
                   "time-harmonic): no results are read, R = L = X = 0",
                   p.kind);
    if (p.nonlin < 0 || p.nonlin > 2)
        pw_note_at("fort.15", 1,
                   "non-linear switch %d (field 3) is taken as 2: the second set is read, L "
                   "comes from the first",
                   p.nonlin);
    if (p.axisym_read != 0 && p.axisym_read != 1)
        pw_note_at("fort.15", 1, "axisymmetry switch %d (field 6) is taken as 0: planar",
                   p.axisym_read);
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

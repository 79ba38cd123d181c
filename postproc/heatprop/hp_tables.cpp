// Node temperatures, the property blocks of "heatprop.inp" and the table
// look-up per element.
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "checked_size.hpp"
#include "fatal.hpp"
#include "felm_struct.hpp"
#include "hp_steps.hpp"
#include "pw_finite.hpp"
#include "pw_input_domain.hpp"
#include "pw_node_values.hpp"
#include "pw_text_form.hpp"
#include "log_lines.hpp"
#include "model/node_cover.hpp"
#include "param_line.hpp"
#include "props/mu0_slip.hpp"
#include "resl_records.hpp"
#include "struct_io.hpp"

namespace {

// Grows v to n entries, new ones set to fill; the old entries stay.
template <class T>
void grow(std::vector<T>& v, std::size_t n, T fill, const char* name, FILE* log)
{
    if (v.size() >= n)
        return;
    try {
        v.resize(n, fill);
    } catch (...) {
        t_fail(log, "      Error. Can't allocate (%s).\n", name);
    }
}

void grow_elements(hp_elements& el, std::int32_t noe, FILE* log)
{
    const auto n = static_cast<std::size_t>(noe) + 1;
    grow(el.sigflg, n, -1, "sigflg", log);
    grow(el.elsg, n, 0.0, "elsg", log);
    grow(el.elmu, n, 0.0, "elmu", log);
    grow(el.elkk, n, 0.0, "elkk", log);
    grow(el.elcc, n, 0.0, "elcc", log);
}

void fail_number(FILE* log, const char* file, const char* what, std::int32_t v)
{
    t_fail(log,
           "      Error. in %s(r).\n"
           "             %s no. is out of range.\n"
           "             %s = %d \n",
           file, what, what[0] == 'n' ? "nog" : "noe", v);
}

// The head line of the block being read and of each property's block.
struct inp_lines {
    long block_head = 0;
    std::string block_nop;   // its property number as it stood
    std::map<int, long> head;
};

// The fields of a table row, 1 to 7.
const t_field_name row_field[8] = {{""},
                                   {"row number"},
                                   {"temperature", "°C or K"},
                                   {"electrical conductivity sigma", "S/m"},
                                   {"permeability mu", "H/m"},
                                   {"thermal conductivity k", "W/(m K)"},
                                   {"heat capacity c", "J/(m³ K)"},
                                   {"field 7 (not used)"}};

// The permeability is absolute: mu0 typed without its e-6 or a value below
// half of mu0, which no material has, is said once a block.
bool mu_note(const pw_text_line& p, double mu)
{
    std::string why = t_why_mu0_times(mu);
    if (why.empty() && mu > 0.0 && mu < 0.5 * t_mu0)
        why = "is below half of mu0 (1.2566e-6 H/m), which no material has";
    if (why.empty())
        return false;
    p.note(4, row_field[4], why, t_mu_absolute);
    return true;
}

// A material value below its least: sigma (S/m), mu (H/m; 0 where a
// thermal loop takes no tensors of it), k (W/(m K)) and c (J/(m3 K)) are
// 0 or more; a temperature (°C or K, as the thermal model holds them) is
// not below absolute zero, -273.15, in either, nor below the row before's.
void check_row(const pw_text_line& p, const hp_table& tab, int i)
{
    const double t = tab.tabtemp[i];
    if (t < -273.15)
        p.stop(2, row_field[2], "below absolute zero, -273.15");
    if (i > 1 && t < tab.tabtemp[i - 1]) {
        char why[96];
        std::snprintf(why, sizeof why,
                      "below the row before's %g (rows in ascending temperature)",
                      tab.tabtemp[i - 1]);
        p.stop(2, row_field[2], why);
    }
    const double* const value[] = {&tab.tabsigma[i], &tab.tabmu[i], &tab.tabkk[i],
                                   &tab.tabcc[i]};
    for (int k = 0; k < 4; ++k)
        if (*value[k] < 0.0)
            p.stop(3 + k, row_field[3 + k], t_why_below(0));
}

// Reads one block's rows into the table; returns false at the file's end mark.
bool rd_block(pw_text_line& p, hp_table& tab, int& nop, inp_lines& lines)
{
    p.read(1);
    nop = p.get_int(1, 0, 1000000000, {"property number nop"});
    if (nop == 0)
        return false;
    lines.block_head = p.number;
    lines.block_nop = p.field(1);
    // Of two blocks of one property the later wins: said, so that the first
    // is not dropped unseen.
    const auto [at, fresh] = lines.head.emplace(nop, p.number);
    if (!fresh)
        p.note(1, {"property number nop"},
               "has a second block (the first at line " + std::to_string(at->second) + ")",
               "the later one is taken");
    tab.n = 0;
    bool mu_said = false;
    while (tab.n < hp_max_rows) {
        p.read(7);
        if (p.get_int(1, 0, 1000000000, row_field[1]) == 0)
            break;
        const int i = ++tab.n;
        std::vector<double>* const column[] = {nullptr, nullptr, &tab.tabtemp, &tab.tabsigma,
                                               &tab.tabmu, &tab.tabkk, &tab.tabcc};
        for (int k = 2; k <= 7; ++k) {
            const double v = p.get_dbl(k, -1e300, 1e300, row_field[k]);
            if (k < 7)
                (*column[k])[static_cast<std::size_t>(i)] = v;
        }
        check_row(p, tab, i);
        if (!mu_said)
            mu_said = mu_note(p, tab.tabmu[i]);
    }
    // A look-up in an empty table would read a row never stored.
    if (tab.n == 0)
        p.stop(1, row_field[1],
               "ends the block of property " + std::to_string(nop) + " (line " +
                   std::to_string(lines.block_head) +
                   ") before any table row: a block holds one row at least");
    return true;
}

void take_row(const hp_table& t, int i, hp_elements& el, std::int32_t noe)
{
    el.elsg[noe] = t.tabsigma[i];
    el.elmu[noe] = t.tabmu[i];
    el.elkk[noe] = t.tabkk[i];
    el.elcc[noe] = t.tabcc[i];
}

// Clamped below the first and above the last row, linear in between; in a
// table out of order the last matching interval decides.
void look_up(const hp_table& t, double temp, hp_elements& el, std::int32_t noe)
{
    const int n = t.n;
    bool below = false;
    if (temp < t.tabtemp[1]) {
        take_row(t, 1, el, noe);
        below = true;
    }
    if (temp >= t.tabtemp[n]) {
        take_row(t, n, el, noe);
        return;
    }
    if (below || n <= 1)
        return;
    for (int i = 1; i < n; ++i) {
        if (!(t.tabtemp[i] <= temp && temp < t.tabtemp[i + 1]))
            continue;
        const double f = (temp - t.tabtemp[i]) / (t.tabtemp[i + 1] - t.tabtemp[i]);
        auto lin = [&](const std::vector<double>& v) { return v[i] + f * (v[i + 1] - v[i]); };
        el.elsg[noe] = lin(t.tabsigma);
        el.elmu[noe] = lin(t.tabmu);
        el.elkk[noe] = lin(t.tabkk);
        el.elcc[noe] = lin(t.tabcc);
    }
}

// One pass over the element file for the block of property nop; returns
// the number of its elements.
long apply_block(const hp_table& tab, int nop, const std::vector<double>& ndtemp,
                 hp_elements& el, FILE* log)
{
    long elements = 0;
    const char* const file = "sc-felm-struct.tmp";
    FILE* fp = t_open_or_fail(file, "rb", log);
    hp_for_each_felm(fp, log, [&](const sc_felm& rec) {
        if (rec.nop != nop)
            return;
        if (rec.noe < 0 || rec.noe >= hp_max_number)
            fail_number(log, file, "element", rec.noe);
        grow_elements(el, rec.noe, log);
        el.sigflg[rec.noe] = 1;
        ++elements;
        double sum = 0.0;
        int used = 0;
        for (std::int32_t nog : rec.nodes) {
            if (nog <= 0)
                continue;
            if (nog >= hp_max_number)
                fail_number(log, file, "node", nog);
            // Each node has its record (hp_rd_node_temps); the bound only
            // guards the table.
            sum += static_cast<std::size_t>(nog) < ndtemp.size() ? ndtemp[nog] : 0.0;
            ++used;
        }
        // Finite temperatures of 1e308 still overflow their sum.
        if (!std::isfinite(sum))
            t_fail(log,
                   "      Error. the mean temperature of an element is not a finite number.\n"
                   "             noe = %d (sc-felm-struct.tmp, sc-nresl-struct.tmp) \n",
                   rec.noe);
        if (used == 0)
            take_row(tab, 1, el, rec.noe);
        else
            look_up(tab, sum / used, el, rec.noe);
    });
    std::fclose(fp);
    return elements;
}

// The nodes the elements of "sc-felm-struct.tmp" use, each needing a
// temperature. heatprop reads no node file: a record of a node no element
// uses (`nogs`) is taken as one of a node of the model.
t_node_cover rd_felm_nodes(const std::vector<std::int32_t>& nogs, FILE* log)
{
    const char* const file = "sc-felm-struct.tmp";
    FILE* fp = t_open_or_fail(file, "rb", log);
    std::vector<char> seen;
    hp_for_each_felm(fp, log, [&](const sc_felm& rec) {
        for (std::int32_t nog : rec.nodes) {
            if (nog <= 0)
                continue;
            if (nog >= hp_max_number)
                fail_number(log, file, "node", nog);
            grow(seen, static_cast<std::size_t>(nog) + 1, char{0}, "ndtemp", log);
            seen[static_cast<std::size_t>(nog)] = 1;
        }
    });
    std::fclose(fp);
    std::vector<std::int32_t> used;
    for (std::size_t nog = 1; nog < seen.size(); ++nog)
        if (seen[nog] != 0)
            used.push_back(static_cast<std::int32_t>(nog));
    std::vector<std::int32_t> defined = nogs;
    defined.insert(defined.end(), used.begin(), used.end());
    t_node_cover m = t_node_cover_of(std::move(defined));
    t_node_cover_use(m, used.data(), static_cast<int>(used.size()));
    return m;
}

} // namespace

std::vector<double> hp_rd_node_temps(FILE* log)
{
    const char* const file = "sc-nresl-struct.tmp";
    FILE* fp = t_open_or_fail(file, "rb", log);
    // A node without a record would count as 0 in its elements' mean, and
    // of a node twice the last record would win.
    std::int32_t largest = 0;
    const std::vector<sc_nresl> recs = pw_rd_node_values(
        fp, file, hp_max_number, log,
        [&](const sc_nresl& rec) {
            if (rec.nog < 0 || rec.nog >= hp_max_number)
                fail_number(log, file, "node", rec.nog);
            largest = std::max(largest, rec.nog);
        },
        [&](const std::vector<std::int32_t>& nogs) { return rd_felm_nodes(nogs, log); });
    std::fclose(fp);
    std::vector<double> ndtemp;
    t_alloc_or_fail(ndtemp, std::int64_t{largest} + 1, "ndtemp", log);
    for (const sc_nresl& r : recs)
        ndtemp[r.nog] = r.aval;
    return ndtemp;
}

void hp_rd_blocks(const std::vector<double>& ndtemp, hp_elements& el, FILE* log)
{
    hp_table tab;
    t_alloc_or_fail(tab.tabtemp, hp_max_rows + 1, "tabtemp", log);
    t_alloc_or_fail(tab.tabsigma, hp_max_rows + 1, "tabsigma", log);
    t_alloc_or_fail(tab.tabmu, hp_max_rows + 1, "tabmu", log);
    t_alloc_or_fail(tab.tabkk, hp_max_rows + 1, "tabkk", log);
    t_alloc_or_fail(tab.tabcc, hp_max_rows + 1, "tabcc", log);
    const char* const file = "heatprop.inp";
    FILE* in = pw_open_text(file, log);
    pw_stop_if_empty(in, file, "a property number", log);
    inp_lines lines;
    pw_text_line p(in, file, log);
    for (int block = 0; block < hp_max_blocks; ++block) {
        int nop = 0;
        if (!rd_block(p, tab, nop, lines)) {
            // Blocks after the end mark (a 0 typed between two blocks)
            // would be passed over unseen, their properties left as they were.
            if (const long more = pw_text_after(in, p.number); more != 0)
                pw_note_at(file, more,
                           "the property number 0 of line %ld ends the file: this line and "
                           "those after it are not read",
                           p.number);
            break;
        }
        // A property number mistyped, or of another model: its block sets
        // nothing, and the outputs may be empty.
        if (apply_block(tab, nop, ndtemp, el, log) == 0)
            pw_note_form(t_note_text({"property number nop"}, lines.block_nop,
                                     "names no element of sc-felm-struct.tmp", file,
                                     lines.block_head, "its block sets nothing"));
    }
    std::fclose(in);
}

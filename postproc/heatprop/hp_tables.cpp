// Node temperatures, the property blocks of "heatprop.inp" and the table
// look-up per element.
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "checked_size.hpp"
#include "felm_struct.hpp"
#include "hp_steps.hpp"
#include "pw_finite.hpp"
#include "pw_input_domain.hpp"
#include "pw_node_values.hpp"
#include "log_lines.hpp"
#include "model/node_cover.hpp"
#include "param_line.hpp"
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

// The lines of "heatprop.inp" read so far, and the head line of each
// property's block.
struct inp_lines {
    long read = 0;
    long block_head = 0;   // the head line of the block being read
    std::map<int, long> head;
};

// mu0 (H/m): the permeability is absolute. mu0 itself times 1e6 or more
// (typed without its e-6; mu0 times 1e3 is an iron's) or a value below
// half of it, which no material has, is said once a block.
constexpr double mu0 = 1.2566370614e-6;

bool mu_note(double mu, long line)
{
    const double decades = mu > 0.0 ? std::round(std::log10(mu / mu0)) : 0.0;
    const double mu0_times = mu0 * std::pow(10.0, decades);
    if (decades >= 6.0 && std::fabs(mu / mu0_times - 1.0) < 1e-3)
        pw_note_at("heatprop.inp", line,
                   "the permeability %g H/m is mu0 (1.2566e-6 H/m) times 1e%.0f: mu is "
                   "absolute, in H/m",
                   mu, decades);
    else if (mu > 0.0 && mu < 0.5 * mu0)
        pw_note_at("heatprop.inp", line,
                   "the permeability %g H/m is below half of mu0 (1.2566e-6 H/m), which no "
                   "material has: mu is absolute, in H/m",
                   mu);
    else
        return false;
    return true;
}

// A material value below its least: sigma (S/m), mu (H/m; 0 where a
// thermal loop takes no tensors of it), k (W/(m K)) and c (J/(m3 K)) are
// 0 or more; a temperature (°C or K, as the thermal model holds them) is
// not below absolute zero, -273.15, in either, nor below the row before's.
void check_row(const t_param_line& p, const hp_table& tab, int i, FILE* log)
{
    const double t = tab.tabtemp[i];
    if (t < -273.15)
        pw_stop_domain(p.line, log, "temperature %g below absolute zero (-273.15 or more).", t);
    if (i > 1 && t < tab.tabtemp[i - 1])
        pw_stop_domain(p.line, log,
                       "temperature %g below the row before's %g (rows in ascending "
                       "temperature).",
                       t, tab.tabtemp[i - 1]);
    if (tab.tabsigma[i] < 0.0)
        pw_stop_domain(p.line, log, "electrical conductivity %g below 0 (S/m: 0 or more).",
                       tab.tabsigma[i]);
    if (tab.tabmu[i] < 0.0)
        pw_stop_domain(p.line, log, "permeability %g below 0 (H/m: 0 or more).", tab.tabmu[i]);
    if (tab.tabkk[i] < 0.0)
        pw_stop_domain(p.line, log, "thermal conductivity %g below 0 (W/(m K): 0 or more).",
                       tab.tabkk[i]);
    if (tab.tabcc[i] < 0.0)
        pw_stop_domain(p.line, log, "heat capacity %g below 0 (J/(m3 K): 0 or more).",
                       tab.tabcc[i]);
}

// Reads one block's rows into the table; returns false at the file's end mark.
bool rd_block(FILE* in, hp_table& tab, int& nop, inp_lines& lines, FILE* log)
{
    t_param_line p;
    pw_read_fields(p, in, log, 1, "heatprop.inp");
    ++lines.read;
    nop = p.get_int(1, 0, 1000000000, log);
    if (nop == 0)
        return false;
    lines.block_head = lines.read;
    // Of two blocks of one property the later wins: said, so that the first
    // is not dropped unseen.
    const auto [at, fresh] = lines.head.emplace(nop, lines.read);
    if (!fresh)
        pw_note_at("heatprop.inp", lines.read,
                   "property %d has a second block (the first at line %ld): the later one is "
                   "taken",
                   nop, at->second);
    tab.n = 0;
    bool mu_said = false;
    while (tab.n < hp_max_rows) {
        pw_read_fields(p, in, log, 7, "heatprop.inp");
        ++lines.read;
        if (p.get_int(1, 0, 1000000000, log) == 0)
            break;
        const int i = ++tab.n;
        tab.tabtemp[i] = p.get_dbl(2, -1e300, 1e300, log);
        tab.tabsigma[i] = p.get_dbl(3, -1e300, 1e300, log);
        tab.tabmu[i] = p.get_dbl(4, -1e300, 1e300, log);
        tab.tabkk[i] = p.get_dbl(5, -1e300, 1e300, log);
        tab.tabcc[i] = p.get_dbl(6, -1e300, 1e300, log);
        p.get_dbl(7, -1e300, 1e300, log);
        check_row(p, tab, i, log);
        if (!mu_said)
            mu_said = mu_note(tab.tabmu[i], lines.read);
    }
    // A look-up in an empty table would read a row never stored.
    if (tab.n == 0) {
        t_fatal_note_input(in, false);
        t_fail(log,
               "      Error. in heatprop.inp.\n"
               "             property %d (block at line %ld) has no table row: line %ld "
               "ends it.\n",
               nop, lines.block_head, lines.read);
    }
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
    FILE* in = t_open_or_fail(file, "r", log);
    pw_stop_if_empty(in, file, "a property number", log);
    inp_lines lines;
    for (int block = 0; block < hp_max_blocks; ++block) {
        int nop = 0;
        if (!rd_block(in, tab, nop, lines, log))
            break;
        // A property number mistyped, or of another model: its block sets
        // nothing, and the outputs may be empty.
        if (apply_block(tab, nop, ndtemp, el, log) == 0)
            pw_note_at(file, lines.block_head,
                       "no element of sc-felm-struct.tmp has property %d: its block sets "
                       "nothing",
                       nop);
    }
    std::fclose(in);
}

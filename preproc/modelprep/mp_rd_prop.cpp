// "Prop.csv": one scan over every entry's header; the entries of listed
// materials are read and checked, every other skipped by its own line
// counts. The entries' columns and B-H rows are kept for the outputs.
#include <algorithm>
#include <climits>
#include <string>
#include <unordered_map>

#include "mp_fail.hpp"
#include "mp_steps.hpp"
#include "mt_scan.hpp"

namespace {

const char* const prop_file = "Prop.csv";

void rd_columns(mp_model& m, mp_material& mt, MpText& t)
{
    for (mp_column& c : mt.cols) {
        t.i("column index");
        t.comma("column line");
        c.temp = t.r("column temperature");
        t.at_least("column temperature (degrees C)", c.temp, mp_absolute_zero);
        t.comma("column line");
        c.sigma = t.r("electrical conductivity");
        t.at_least("electrical conductivity (S/m)", c.sigma, 0.0);
        if (c.sigma > mp_sigma_note)
            mp_note(m,
                    "the electrical conductivity %g S/m of material %d at Prop.csv (line %ld) is "
                    "above %g, beyond any metal's (silver 6.3e7): taken as typed",
                    c.sigma, mt.number, t.in.line(), mp_sigma_note);
        t.comma("column line");
        c.kappa = t.r("thermal conductivity");
        t.at_least("thermal conductivity (W/(m K))", c.kappa, 0.0);
        t.comma("column line");
        c.cap = t.r("heat capacity");
        t.at_least("heat capacity (J/(m3 K))", c.cap, 0.0);
        // Interpolation takes the pair of neighbouring columns around T.
        if (&c != mt.cols.data() && c.temp < (&c - 1)->temp)
            t.fail("column temperatures do not ascend");
    }
}

// The B-H table of column c, for the messages: "material 2" or "material 2
// (column 1, table 102)".
std::string table_name(const mp_material& mt, int c)
{
    std::string name = "material " + std::to_string(mt.number);
    if (c > 0)
        name += " (column " + std::to_string(c) + ", table " +
                std::to_string(mt.number + 100 * c) + ")";
    return name;
}

// A B-H curve starts at the origin and rises: H and each column's B
// strictly above the row before. Satmag reads the table so and finds no
// permeability in any other.
void check_bh_row(const mp_material& mt, MpText& t, int i)
{
    const int ncol = static_cast<int>(mt.cols.size());
    const double* b = &mt.b[static_cast<std::size_t>(i) * ncol];
    char text[512];
    for (int c = 0; c < ncol; ++c) {
        const std::string name = table_name(mt, c);
        if (i == 0 && (mt.h[0] != 0.0 || b[c] != 0.0)) {
            std::snprintf(text, sizeof text,
                          "the B-H table of %s does not start at H = 0, B = 0 (its first row "
                          "is H = %g Oe, B = %g G): a B-H curve runs through the origin",
                          name.c_str(), mt.h[0], b[c]);
            t.fail(text);
        }
        if (i > 0 && !(mt.h[i] > mt.h[i - 1])) {
            std::snprintf(text, sizeof text,
                          "H %g Oe of the B-H table of %s not above the row before (%g Oe)",
                          mt.h[i], name.c_str(), mt.h[i - 1]);
            t.fail(text);
        }
        if (i > 0 && !(b[c] > b[c - ncol])) {
            std::snprintf(text, sizeof text,
                          "B %g G of the B-H table of %s not above the row before (%g G)", b[c],
                          name.c_str(), b[c - ncol]);
            t.fail(text);
        }
    }
}

// A B-H table whose end row lies far below air's permeability was typed in
// other units (A/m and T give about 1.26e-6 of it): no material's curve
// runs there. Just below 1 it may be a soft material typed in A/m and T,
// or a slip in one row.
void check_bh_units(mp_model& m, const mp_material& mt, long line)
{
    const std::size_t n = mt.h.size();
    if (n < 2)
        return;
    const std::size_t ncol = mt.cols.size();
    for (std::size_t c = 0; c < ncol; ++c) {
        const double mu_r = mt.b[(n - 1) * ncol + c] / mt.h[n - 1];
        const std::string name = table_name(mt, static_cast<int>(c));
        if (mu_r < mp_bh_units_error) {
            char text[512];
            std::snprintf(text, sizeof text,
                          "the B-H table of %s ends at a relative permeability of %g, far below "
                          "air's 1: the rows are H in oersted and B in gauss (B in T and H in A/m "
                          "give about 1.26e-6 of it; 1 T is 10000 G, 1 A/m is 0.012566 Oe)",
                          name.c_str(), mu_r);
            mp_fail_at_line(prop_file, line, text);
        }
        if (mu_r < 1.0) {
            mp_note(m,
                    "the B-H table of %s ends at a relative permeability of %g (Prop.csv, line "
                    "%ld), below air's 1: the rows are H in oersted and B in gauss, in which air "
                    "is 1",
                    name.c_str(), mu_r, line);
            return;
        }
    }
}

void rd_entry(mp_model& m, mp_material& mt, MpText& t, int nbh, int ncol)
{
    // The solver's B-H reader refuses a table of fewer than 2 rows, and an
    // electromagnetic run writes a table for every listed material.
    if (!m.thermal_mode() && nbh < 2) {
        const std::string what = "material " + std::to_string(mt.number) + " has " +
                                 std::to_string(nbh) + (nbh == 1 ? " B-H row" : " B-H rows") +
                                 ": an electromagnetic run needs a B-H table of 2 rows "
                                 "or more (air: \"1,0.0,0.0\" and \"2,1000.0,1000.0\" with one "
                                 "B per column)";
        t.fail(what.c_str());
    }
    mt.cols.resize(ncol);
    rd_columns(m, mt, t);
    mt.h.resize(nbh);
    mt.b.resize(static_cast<std::size_t>(nbh) * ncol);
    for (int i = 0; i < nbh; ++i) {
        t.i("B-H row index");
        t.comma("B-H line");
        mt.h[i] = t.r("H");
        for (int c = 0; c < ncol; ++c) {
            t.comma("B-H line");
            mt.b[static_cast<std::size_t>(i) * ncol + c] = t.r("B");
        }
        check_bh_row(mt, t, i);
    }
    check_bh_units(m, mt, t.in.line());
}

// The largest table number of the material (material + 100 c per column).
int top_table(const mp_material& mt)
{
    long long no = mt.number + 100LL * (static_cast<long long>(mt.cols.size()) - 1);
    // maxprp + 1 must stay an int.
    if (no >= INT_MAX)
        mp_fail(prop_file, "B-H table number of material %d out of range", mt.number);
    return static_cast<int>(no);
}

// Table numbers are material + 100 x column: material 101 and column 1 of
// material 1 would both be table 101, and the solver would take one of them
// for both.
void check_table_numbers(const mp_model& m)
{
    std::unordered_map<long long, std::pair<const mp_material*, int>> owner;
    for (const mp_material& mt : m.mats)
        for (int c = 0; c < static_cast<int>(mt.cols.size()); ++c) {
            const auto [it, fresh] = owner.try_emplace(mt.number + 100LL * c, &mt, c);
            if (fresh)
                continue;
            const std::string what = "the B-H table number " + std::to_string(it->first) +
                                     " of " + table_name(mt, c) + " is also that of " +
                                     table_name(*it->second.first, it->second.second) +
                                     " (material + 100 x column)";
            mp_fail_at_line(prop_file, std::max(mt.line, it->second.first->line), what.c_str());
        }
}

} // namespace

void mp_rd_prop(mp_model& m)
{
    FILE* fp = mp_open_input(prop_file, "r");
    MtScan in(fp);
    MpText t{in, prop_file};
    const int nmat = t.i("entry count");
    t.at_least("entry count", nmat, 0);
    m.nmat_file = nmat;
    m.nmat_line = t.in.line();
    // The header line of each material number met: a block copied to be
    // edited keeps its number, and only one entry can be read for it.
    std::unordered_map<int, long> header_of;
    int top = 0;
    bool mid_line = true;   // the reader stands after a value, not at a line's start
    for (int e = 0; e < nmat; ++e) {
        int number = 0;
        if (!t.in.int_value(number)) {
            const long at = t.in.line();
            std::string rest;
            if (t.in.token(rest))
                mp_fail_at_line(prop_file, at, "material number: an integer expected");
            // The file ends before the entries its count promises.
            const std::string what = "material number: an integer expected (entry " +
                                     std::to_string(e + 1) + " of the " + std::to_string(nmat) +
                                     " that line " + std::to_string(m.nmat_line) + " counts)";
            mp_fail_at_line(prop_file, at, what.c_str());
        }
        const long line = t.in.line();
        t.at_least("material number", number, 1);
        if (const auto [it, fresh] = header_of.try_emplace(number, line); !fresh) {
            const std::string what = "a second entry of material " + std::to_string(number) +
                                     " (the first at line " + std::to_string(it->second) + ")";
            t.fail(what.c_str());
        }
        t.comma("material header");
        std::string name;
        if (!t.in.chars_to(',', name, SIZE_MAX))
            t.fail("material header: a comma expected after the name");
        const int nbh = t.i("number of B-H rows");
        t.within("number of B-H rows", nbh, 0, mp_max_bh_rows);
        t.comma("material header");
        const int ncol = t.i("number of temperature columns");
        t.within("number of temperature columns", ncol, 1, mp_max_columns);
        t.comma("material header");
        if (!t.in.token(name))
            t.fail("material header: last field expected");
        auto wanted = std::find_if(m.mats.begin(), m.mats.end(),
                                   [number](const mp_material& mt) { return mt.number == number; });
        if (wanted != m.mats.end()) {
            wanted->line = line;
            rd_entry(m, *wanted, t, nbh, ncol);
            top = std::max(top, top_table(*wanted));
            mid_line = true;
            continue;
        }
        mid_line = false;
        // The rest of the header line, then the entry's own lines.
        for (long long i = 0; i < 1LL + nbh + ncol; ++i)
            if (!t.in.skip_line())
                t.fail("entry ends before its lines");
    }
    // A block copied without the count raised is never read. The rest of a
    // line read in part is not looked at.
    std::string more;
    if ((!mid_line || t.in.skip_line()) && t.in.token(more))
        mp_note(m,
                "Prop.csv goes on after the %d entries that line %ld counts (line %ld): the "
                "entries there are not read",
                nmat, m.nmat_line, t.in.line());
    std::fclose(fp);
    m.maxprp_tables = top;
    check_table_numbers(m);
}

void mp_set_maxprp(mp_model& m)
{
    int nreg = static_cast<int>(m.ana.regions.size());
    m.maxprp = std::max({m.maxprp_tables, m.nmat_file, nreg});
    for (const mp_material& mt : m.mats)
        m.maxprp = std::max(m.maxprp, nreg + 100 * (static_cast<int>(mt.cols.size()) - 1));
    m.maxprp_cntl = m.maxprp;
}

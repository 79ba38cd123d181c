// "Prop.csv": one scan over every entry's header; the entries of listed
// materials are read and checked, every other skipped by its own line
// counts. The entries' columns and B-H rows are kept for the outputs.
#include <algorithm>
#include <climits>
#include <string>
#include <unordered_map>

#include "domain_text.hpp"
#include "mp_fail.hpp"
#include "mp_steps.hpp"
#include "mt_scan.hpp"

namespace {

const char* const prop_file = "Prop.csv";

std::string number_text(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Rows by their fields: a material header (a number, a name, two counts,
// a text) and a B-H line of `ncol` columns (an index, H and a B each).
bool reads_as_header(const std::vector<std::string>& f)
{
    return f.size() == 5 && mp_decimal_text(f[0], true) && !mp_decimal_text(f[1], false) &&
           mp_decimal_text(f[2], true) && mp_decimal_text(f[3], true);
}

bool reads_as_bh_line(const std::vector<std::string>& f, int ncol)
{
    return static_cast<int>(f.size()) == ncol + 2 && mp_decimal_text(f[0], true) &&
           std::all_of(f.begin() + 1, f.end(),
                       [](const std::string& v) { return mp_decimal_text(v, false); });
}

// "the number of B-H rows "3" of line 2 counts ".
std::string rows_counted(MpText& t, const MpField& nbh_field)
{
    return "the number of B-H rows \"" + t.text_of(nbh_field) + "\" of line " +
           std::to_string(nbh_field.line) + " counts ";
}

void rd_columns(mp_model& m, mp_material& mt, MpText& t)
{
    for (mp_column& c : mt.cols) {
        t.row("column line", 5);
        t.i({"column index"});
        t.comma();
        c.temp = t.r({"column temperature", "degrees C"});
        t.at_least(c.temp, mp_absolute_zero);
        // Interpolation takes the pair of neighbouring columns around T.
        if (&c != mt.cols.data() && c.temp < (&c - 1)->temp)
            t.fail_field("below the column before's " + number_text((&c - 1)->temp) +
                         ": the columns ascend");
        t.comma();
        c.sigma = t.r({"electrical conductivity", "S/m"});
        t.at_least(c.sigma, 0.0);
        if (c.sigma > mp_sigma_note)
            mp_note(m, "%s",
                    t.note_text(t.last(),
                                t_why_above(mp_sigma_note) + ", beyond any metal's (silver 6.3e7)",
                                "taken as typed")
                        .c_str());
        t.comma();
        c.kappa = t.r({"thermal conductivity", "W/(m K)"});
        t.at_least(c.kappa, 0.0);
        t.comma();
        c.cap = t.r({"heat capacity", "J/(m3 K)"});
        t.at_least(c.cap, 0.0);
        t.end_row();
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

// The B-H tables of one material as its rows are read. A B-H curve starts
// at the origin and rises: H and each column's B strictly above the row
// before; satmag reads the table so and finds no permeability in any
// other. An electromagnetic run refuses a table that does not; a thermal
// run, which writes the tables but does not use them, says so in a note,
// the first flaw of the material alone.
struct BhCheck {
    mp_model& m;
    const mp_material& mt;
    MpText& t;
    bool flawed = false;

    // A flaw of the field just read.
    void flaw(const std::string& why)
    {
        if (!m.thermal_mode())
            t.fail_field(why);
        if (flawed)
            return;
        flawed = true;
        const MpField& f = t.last();
        mp_note(m, "%s",
                t_domain_text(f.name, t.text_of(f),
                              why + " (a thermal run does not use the table; an "
                                    "electromagnetic run refuses it)",
                              t.file, f.line)
                    .c_str());
    }
    void origin(double v, int c)
    {
        if (v != 0.0)
            flaw("not 0 in the first row of the B-H table of " + table_name(mt, c) +
                 ": a B-H curve runs through the origin");
    }
    void rises(double v, double before, int c)
    {
        if (!(v > before))
            flaw(t_why_not_above(before) + " (the row before) in the B-H table of " +
                 table_name(mt, c));
    }
    void h(int i)
    {
        if (i == 0)
            origin(mt.h[0], 0);
        else
            rises(mt.h[i], mt.h[i - 1], 0);
    }
    void b(int i, int c)
    {
        const std::size_t ncol = mt.cols.size();
        const double v = mt.b[static_cast<std::size_t>(i) * ncol + c];
        if (i == 0)
            origin(v, c);
        else
            rises(v, mt.b[static_cast<std::size_t>(i - 1) * ncol + c], c);
    }
};

// A B-H table whose end row lies far below air's permeability was typed in
// other units (A/m and T give about 1.26e-6 of it): no material's curve
// runs there. Just below 1 it may be a soft material typed in A/m and T,
// or a slip in one row. A thermal run, which does not use the table, notes
// the first.
void check_bh_units(mp_model& m, const mp_material& mt, long line, bool flawed)
{
    const std::size_t n = mt.h.size();
    if (n < 2 || flawed)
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
            if (!m.thermal_mode())
                mp_fail_at_line(prop_file, line, text);
            mp_note(m, "%s (a thermal run does not use the table; an electromagnetic run "
                       "refuses it) at Prop.csv, line %ld", text, line);
            return;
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

void rd_entry(mp_model& m, mp_material& mt, MpText& t, const MpField& nbh_field, int nbh,
              int ncol)
{
    // The solver's B-H reader refuses a table of fewer than 2 rows, and an
    // electromagnetic run writes a table for every listed material.
    if (!m.thermal_mode() && nbh < 2)
        t.fail_field(nbh_field,
                     "below 2 in material " + std::to_string(mt.number) +
                         ": an electromagnetic run needs a B-H table of 2 rows or more of every "
                         "listed material (air: \"1,0.0,0.0\" and \"2,1000.0,1000.0\" with one B "
                         "per column)");
    mt.cols.resize(ncol);
    rd_columns(m, mt, t);
    mt.h.resize(nbh);
    mt.b.resize(static_cast<std::size_t>(nbh) * ncol);
    BhCheck check{m, mt, t};
    // A row taken out without the count: the next entry's header is read
    // as a B-H line.
    int i = 0;
    t.cause_of = [&](const std::string& row) {
        const std::string due = "B-H line " + std::to_string(i + 1) + " of material " +
                                std::to_string(mt.number) + " is due: " +
                                rows_counted(t, nbh_field) + "more rows than the entry holds";
        return row.find_first_not_of(" \t") == std::string::npos
                   ? "the file ends where " + due
               : reads_as_header(mp_row_fields(row))
                   ? "the row reads as the header of the next entry where " + due
                   : std::string();
    };
    for (; i < nbh; ++i) {
        t.row("B-H line", ncol + 2);
        t.i({"B-H row index"});
        t.comma();
        mt.h[i] = t.r({"H", "Oe"});
        check.h(i);
        for (int c = 0; c < ncol; ++c) {
            t.comma();
            mt.b[static_cast<std::size_t>(i) * ncol + c] = t.r({"B", "G"});
            check.b(i, c);
        }
        t.end_row();
    }
    t.cause_of = nullptr;
    check_bh_units(m, mt, t.in.line(), check.flawed);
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
    MpText t(in, prop_file);
    t.row("entry count line", 1);
    const int nmat = t.i({"entry count"});
    const MpField count = t.last();
    t.at_least(nmat, 0);
    t.end_row();
    m.nmat_file = nmat;
    m.nmat_line = count.line;
    // The header line of each material number met: a block copied to be
    // edited keeps its number, and only one entry can be read for it.
    std::unordered_map<int, long> header_of;
    int top = 0;
    bool mid_line = true;   // the reader stands after a value, not at a line's start
    // The entry before, for a B-H line added to it without its count.
    int last_number = 0, last_ncol = 0;
    MpField last_nbh;
    auto added_row = [&](const std::string& row) {
        return last_ncol > 0 && reads_as_bh_line(mp_row_fields(row), last_ncol);
    };
    for (int e = 0; e < nmat; ++e) {
        // The file ends before the entries its count promises.
        if (t.in.at_text_end())
            t.fail_field(count, "above the " + std::to_string(e) +
                                    " entries that follow: the file ends where entry " +
                                    std::to_string(e + 1) + " is due");
        t.cause_of = [&](const std::string& row) {
            return added_row(row) ? "the row reads as a B-H line where the header of entry " +
                                        std::to_string(e + 1) + " is due: " +
                                        rows_counted(t, last_nbh) + "fewer rows than material " +
                                        std::to_string(last_number) + " holds"
                                  : std::string();
        };
        t.row("material header", 5);
        const int number = t.i({"material number"});
        const long line = t.in.line();
        t.at_least(number, 1);
        if (const auto [it, fresh] = header_of.try_emplace(number, line); !fresh)
            t.fail_field("given twice (the first entry at line " + std::to_string(it->second) +
                         ")");
        t.comma();
        t.text({"material name"});
        t.comma();
        const int nbh = t.i({"number of B-H rows"});
        const MpField nbh_field = t.last();
        t.within(nbh, 0, mp_max_bh_rows);
        t.comma();
        const int ncol = t.i({"number of temperature columns"});
        t.within(ncol, 1, mp_max_columns);
        t.comma();
        const std::string last = t.text({"last field of the material header"});
        if (last.find_first_not_of(" \t") == std::string::npos)
            t.fail_field("is empty: the header's fifth field holds a text (not used)");
        if (last.find_first_of(" \t") != std::string::npos)
            t.fail_text("holds a blank: the header's fifth field is a text without blanks");
        t.end_row();
        t.cause_of = nullptr;
        last_number = number;
        last_ncol = ncol;
        last_nbh = nbh_field;
        auto wanted = std::find_if(m.mats.begin(), m.mats.end(),
                                   [number](const mp_material& mt) { return mt.number == number; });
        if (wanted != m.mats.end()) {
            wanted->line = line;
            rd_entry(m, *wanted, t, nbh_field, nbh, ncol);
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
    if ((!mid_line || t.in.skip_line()) && t.in.token(more)) {
        if (added_row(t.in.text_at(t.in.line_offset(), false)))
            mp_note(m,
                    "line %ld of Prop.csv reads as a B-H line after the rows of material %d, the "
                    "last entry: %sfewer rows, and the line is not read",
                    t.in.line(), last_number, rows_counted(t, last_nbh).c_str());
        else
            mp_note(m,
                    "Prop.csv goes on after the %d entries that line %ld counts (line %ld): the "
                    "entries there are not read",
                    nmat, m.nmat_line, t.in.line());
    }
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

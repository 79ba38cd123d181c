// "Ana.csv": title, model kind, regions, coils, frequency, time segments,
// temperatures, boundary and inductance values. Each field is checked
// against its domain where it is read (preproc/modelprep/README.md).
#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "byte_order_mark.hpp"
#include "domain_text.hpp"
#include "mp_fail.hpp"
#include "mp_steps.hpp"
#include "mt_scan.hpp"
#include "written_files.hpp"

namespace {

const char* const ana_file = "Ana.csv";

void list_material(mp_model& m, int mat)
{
    for (const mp_material& mt : m.mats)
        if (mt.number == mat)
            return;
    if (static_cast<int>(m.mats.size()) == mp_max_materials)
        mp_fail(ana_file, "more than %d materials", mp_max_materials);
    m.mats.push_back({mat, 0, {}, {}, {}});
}

std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The characters of s (UTF-8; a byte of no character counts as one), the
// first `most` of them.
std::vector<std::string_view> characters(std::string_view s, std::size_t most)
{
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < s.size() && out.size() < most;) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        n = std::min(n, s.size() - i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Whether a start of k lies within one edit of "2DIM" (a character put in,
// left out or put for another): "2DIN", "2DM", "+2DIM", a full-width "2".
bool one_edit_of_planar(std::string_view k)
{
    static constexpr std::string_view want[] = {"2", "D", "I", "M"};
    const std::vector<std::string_view> c = characters(k, 6);
    // Edit distances of "2DIM"'s first i characters to c's first j.
    std::vector<std::size_t> prev(c.size() + 1), cur(c.size() + 1);
    for (std::size_t j = 0; j <= c.size(); ++j)
        prev[j] = j;
    for (std::size_t i = 1; i <= 4; ++i) {
        cur[0] = i;
        for (std::size_t j = 1; j <= c.size(); ++j)
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1,
                               prev[j - 1] + (c[j - 1] == want[i - 1] ? 0 : 1)});
        std::swap(prev, cur);
    }
    return *std::min_element(prev.begin(), prev.end()) <= 1;
}

// Words a kind may begin with that say planar; "2DIM" alone is read so.
bool planar_word(const std::string& k)
{
    for (const char* w : {"PLANE", "PLANAR", "FLAT", "XY", "CARTESIAN"})
        if (k.starts_with(w))
            return true;
    return false;
}

// A kind is a word: one that begins with a digit, a sign or a punctuation
// mark ("2", "-", "'RZ'") is a slip whose meaning no note can guess ("2"
// for 2D ran axisymmetric).
void refuse_unworded_kind(const std::string& kind)
{
    const std::size_t at = kind.find_first_not_of(" \t");
    if (at == std::string::npos)
        return;
    const auto c = static_cast<unsigned char>(kind[at]);
    const char* what = std::isdigit(c)          ? "a digit"
                       : c == '+' || c == '-'   ? "a sign"
                       : std::ispunct(c) != 0   ? "a punctuation mark"
                                                : nullptr;
    if (what == nullptr)
        return;
    const std::string why = std::string("begins with ") + what +
                            ": the kind is a word, \"2DIM\" for a planar model and \"AXIS\" "
                            "for an axisymmetric one";
    mp_fail_at_line(ana_file, 2, t_domain_text({"model kind"}, kind, why).c_str());
}

// A kind shifted one field on ("," before it) is a slip: the kind is the
// first field, and an empty one is axisymmetric. A line left empty (or a
// spreadsheet's padding alone) stays the Note's.
void refuse_shifted_kind(const std::string& kind, const std::string& line)
{
    if (kind.find_first_not_of(" \t") != std::string::npos ||
        line.find_first_not_of(" \t,") == std::string::npos)
        return;
    const std::string why =
        "is empty and a kind stands after a comma (the kind is the line's first field): "
        "\"2DIM\" for a planar model, \"AXIS\" for an axisymmetric one";
    mp_fail_at_line(ana_file, 2, t_domain_text({"model kind"}, kind, why).c_str());
}

// Line 2 is the kind alone; a spreadsheet's empty fields after it are taken.
void refuse_kind_line_fields(const std::string& line)
{
    const std::size_t n = mp_row_fields(line).size();
    if (n <= 1)
        return;
    const std::string why = "holds " + std::to_string(n) +
                            " fields where 1 is due (empty fields after the last are taken)";
    mp_fail_at_line(ana_file, 2, t_domain_text({"model kind line"}, line, why).c_str());
}

// Line 2: "2DIM" as its first four characters is a planar model, any other
// kind axisymmetric. A kind that reads as planar is refused: "2DIM" in
// another case, with blanks or a hyphen in it, in quotes (as the READMEs
// write it, or a spreadsheet's export), after a spreadsheet's text
// apostrophe or a byte-order mark, one character off, a "2D" kind or a word
// for planar. Taken as axisymmetric it would give a field of another
// geometry and no error. A kind that names the axis is not read as planar,
// but it is a word ("RZ", "Cylinder"), noted as axisymmetric; the line
// holds the kind alone.
void take_kind(mp_model& m, const std::string& line, bool no_title)
{
    m.ana.kind = line.substr(0, 4);
    // Without its title line the file fails at its count, with the cause.
    if (no_title)
        return;
    if (m.ana.kind == "2DIM") {
        refuse_kind_line_fields(line);
        return;
    }
    const bool mark = t_starts_with_bom(line.data(), line.size());
    const std::string bare = mark ? line.substr(t_bom_size) : line;
    const char lead = bare.empty() ? '\0' : bare[0];
    refuse_shifted_kind(bare.substr(0, bare.find(',')), bare);
    const bool quoted = lead == '"' || lead == '\'';
    std::string squeezed;
    for (char c : quoted ? bare.substr(1) : bare)
        if (c != ' ' && c != '\t' && c != '-' && c != '_')
            squeezed += c;
    squeezed = upper(squeezed);
    const char* why = nullptr;
    const char* reads_as = "a mistyped \"2DIM\"";
    if (squeezed.starts_with("2DIM"))
        why = mark                                    ? "a UTF-8 byte-order mark before it"
              : lead == '"'                           ? "in double quotes"
              : bare.find('\'', 1) != std::string::npos ? "in single quotes"
              : quoted                                ? "after an apostrophe"
                                                      : "another case, a blank or a hyphen";
    else if (squeezed.find("AXI") != std::string::npos)
        why = nullptr;
    else if (one_edit_of_planar(squeezed))
        why = "one character off";
    else if (squeezed.starts_with("2D"))
        why = "it begins with \"2D\"", reads_as = "a planar model";
    else if (planar_word(squeezed))
        why = "a word for planar", reads_as = "a planar model";
    if (why != nullptr) {
        const std::string text = std::string("reads as ") + reads_as + " (" + why +
                                 "): only \"2DIM\" as the line's first four characters is "
                                 "planar, any other kind axisymmetric";
        const std::string what = t_domain_text({"model kind"}, bare.substr(0, bare.find(',')), text);
        mp_fail_at_line(ana_file, 2, what.c_str());
    }
    refuse_unworded_kind(bare.substr(0, bare.find(',')));
    refuse_kind_line_fields(line);
    if (m.ana.kind != "AXIS")
        mp_note(m, "%s",
                (t_domain_text({"model kind"}, line.substr(0, line.find(',')),
                               mark ? "neither \"2DIM\" nor \"AXIS\" (a UTF-8 byte-order mark "
                                      "before it)"
                                    : "neither \"2DIM\" nor \"AXIS\"",
                               ana_file, 2) +
                 ": it is taken as axisymmetric (x is r, y is z); only \"2DIM\" is planar, and "
                 "\"AXIS\" says axisymmetric")
                    .c_str());
}

// Line 1 reads as a model kind ("2DIM" or "AXIS", a byte-order mark before
// it or not) and line 2 as a count: a file written without its title line.
bool title_left_out(const std::string& title, const std::string& kind)
{
    const bool mark = t_starts_with_bom(title.data(), title.size());
    std::string first = mark ? title.substr(t_bom_size) : title;
    first = first.substr(0, first.find(','));
    while (!first.empty() && (first.back() == ' ' || first.back() == '\t'))
        first.pop_back();
    if (first != "2DIM" && first != "AXIS")
        return false;
    const std::size_t a = kind.find_first_not_of(" \t");
    const std::size_t b = kind.find_last_not_of(" \t,");
    return a != std::string::npos &&
           kind.substr(a, b - a + 1).find_first_not_of("0123456789") == std::string::npos;
}

// A flag of 0 or 1; another value reads as 0 (only 1 sets it), said in a note.
void note_flag(mp_model& m, MpText& t, int v, const char* meaning)
{
    if (v != 0 && v != 1)
        mp_note(m, "%s",
                t.note_text(t.last(), "not 0 or 1", std::string("it is taken as 0 (only 1 ") +
                                                       meaning + ")")
                    .c_str());
}

bool integer_text(const std::string& f) { return mp_decimal_text(f, true); }

// Rows by their fields: a region line (a number, a name, four numbers) and
// the coil header (two numbers).
bool reads_as_region_line(const std::vector<std::string>& f)
{
    return f.size() == 6 && integer_text(f[0]) && !integer_text(f[1]) &&
           std::all_of(f.begin() + 2, f.end(), integer_text);
}

bool reads_as_coil_header(const std::vector<std::string>& f)
{
    return f.size() == 2 && integer_text(f[0]) && integer_text(f[1]);
}

void rd_region(mp_model& m, MpText& t)
{
    mp_region r;
    const std::size_t position = m.ana.regions.size() + 1;
    t.row("region line", 6);
    r.number = t.i({"region number"});
    const MpField number = t.last();
    r.line = t.in.line();
    // The number is not used, but two lines of one number are a line copied
    // to be edited, or a region typed twice.
    for (const mp_region& o : m.ana.regions)
        if (o.number == r.number)
            t.fail_field("given twice (the first at line " + std::to_string(o.line) + ")");
    if (r.number != static_cast<int>(position))
        mp_note(m, "%s",
                t.note_text(number, "not the line's position " + std::to_string(position),
                            "Model.msh names it region " + std::to_string(position))
                    .c_str());
    t.comma();
    r.name = t.text({"region name"});
    const std::size_t first = r.name.find_first_not_of(" \t");
    if (r.name.size() > mp_max_name && first != std::string::npos &&
        r.name.find_last_not_of(" \t") + 1 - first <= mp_max_name)
        t.fail_text("of more than 4 characters with its blanks: a name follows its comma at once");
    if (r.name.size() > mp_max_name)
        t.fail_field(r.name.starts_with('"') ? "in quotes, more than 4 characters (no field is "
                                               "quoted, and a name has at most 4)"
                                             : "of more than 4 characters");
    if (r.name != "COIL" && upper(r.name) == "COIL")
        mp_note(m, "%s",
                t.note_text(t.last(), "not \"COIL\" in capitals",
                            "region " + std::to_string(position) +
                                " is no coil region (only the name \"COIL\" in capitals carries "
                                "a coil current)")
                    .c_str());
    t.comma();
    r.mat = t.i({"material number"});
    r.mat_text = t.text_of(t.last());
    t.at_least(r.mat, 1);
    t.comma();
    r.mat2 = t.i({"second material number"});
    r.mat2_text = t.text_of(t.last());
    t.at_least(r.mat2, 0);
    t.comma();
    r.volt = t.i({"voltage flag"});
    note_flag(m, t, r.volt, "puts the region in the circuit list");
    t.comma();
    r.thermal = t.i({"thermal flag"});
    note_flag(m, t, r.thermal, "makes the region thermal");
    t.end_row();
    list_material(m, r.mat);
    // 0: no second material.
    if (r.mat2 != 0)
        list_material(m, r.mat2);
    // The earlier circuit list is this run's output from here on: a failure
    // further on must not leave it for the solver.
    if (r.volt == 1 && !m.thermal_mode())
        t_remove_stale("t-volt-data.txt");
    m.ana.regions.push_back(r);
}

// The COIL regions the coil lines follow, for a count that does not match:
// "1 COIL region (region 1)", "no COIL region", and the regions named so
// in another case.
std::string coil_regions(const mp_analysis& a)
{
    std::string list, like;
    int n = 0, n_like = 0;
    for (std::size_t r = 0; r < a.regions.size(); ++r) {
        const std::string& name = a.regions[r].name;
        if (name == "COIL") {
            list += (n++ ? ", " : "") + std::to_string(r + 1);
        } else if (upper(name) == "COIL") {
            like += (n_like++ ? " and " : "") + std::to_string(r + 1) + " \"" + name + "\"";
        }
    }
    std::string text = n == 0   ? std::string("no COIL region")
                       : n == 1 ? "1 COIL region (region " + list + ")"
                                : std::to_string(n) + " COIL regions (regions " + list + ")";
    if (n_like > 0)
        text += (n_like == 1 ? "; region " : "; regions ") + like +
                (n_like == 1 ? " is" : " are") +
                " none: only \"COIL\" in capitals carries a coil current";
    return text;
}

// One coil line follows the coil header for each COIL region; a line of
// another form where one is due, or one too many, is named as such.
[[noreturn]] void fail_coil_count(const mp_analysis& a, long line, const char* what)
{
    const std::string text = std::string(what) +
                             ": one coil line follows the coil header for each COIL region, and "
                             "Ana.csv has " + coil_regions(a);
    mp_fail_at_line(ana_file, line, text.c_str());
}

void rd_coils(mp_model& m, MpText& t)
{
    mp_analysis& a = m.ana;
    // One coil line per region named "COIL", whatever the header says.
    t.row("coil header", 2);
    t.i({"coil header"});
    t.comma();
    t.i({"coil header"});
    t.end_row();
    for (mp_region& r : a.regions) {
        if (r.name != "COIL")
            continue;
        // A line of one number where a coil line is due is the frequency.
        const std::vector<std::string> ahead = mp_row_fields(t.in.line_ahead());
        if (ahead.size() == 1 && mp_decimal_text(ahead[0], false)) {
            const std::string what = "one number where the coil line of region " +
                                     std::to_string(&r - a.regions.data() + 1) +
                                     " is due (a coil line too few)";
            fail_coil_count(a, t.in.line(), what.c_str());
        }
        mp_coil c;
        t.row("coil line", 4);
        t.i({"coil line's first integer"});
        t.comma();
        t.i({"coil line's second integer"});
        t.comma();
        c.current = t.r({"coil current", "A/m2"});
        t.comma();
        c.freq = t.r({"coil frequency", "Hz"});
        t.at_least(c.freq, 0.0);
        t.end_row();
        a.coils.push_back(c);
        r.coil = static_cast<int>(a.coils.size());
    }
    t.row("frequency line", 1);
    a.freq = t.r({"frequency", "Hz"});
    // A coil line here is one the COIL regions do not have; two fields may
    // be a number with a decimal comma.
    if (!t.in.at_row_end() && mp_row_fields(t.in.text_at(t.in.line_offset(), false)).size() > 2)
        fail_coil_count(a, t.in.line(),
                        "a coil line where the frequency is due (a coil line too many)");
    t.end_row();
    t.at_least(a.freq, 0.0);
}

void rd_segments(mp_model& m, MpText& t)
{
    t.row("segment count line", 1);
    int nseg = t.i({"segment count"});
    t.within(nseg, 0, mp_max_segments);
    t.end_row();
    for (int i = 0; i < nseg; ++i) {
        mp_segment s;
        t.row("segment line", 4);
        s.nstep = t.i({"number of steps"});
        t.at_least(s.nstep, 0);
        t.comma();
        s.dt = t.r({"time step", "s"});
        // A step of no time would solve the steady state in its place, and
        // so would one the solvers take for none.
        if (s.nstep > 0 && !(s.dt > mp_least_time_step))
            t.fail_field(t_why_step_too_short(mp_least_time_step, "in a segment with steps"));
        t.comma();
        t.i({"segment line's third field"});
        t.comma();
        s.heat = t.i({"heat switch"});
        if (s.heat != 0 && s.heat != 1)
            mp_note(m, "%s",
                    t.note_text(t.last(), "not 0 or 1",
                                "it is taken as 1 (0 generates no heat, any other value the "
                                "heat of the sources)")
                        .c_str());
        t.end_row();
        m.ana.segments.push_back(s);
    }
}

void rd_boundary(mp_model& m, MpText& t)
{
    mp_analysis& a = m.ana;
    t.row("boundary line", 2);
    a.bkind = t.i({"boundary kind"});
    const MpField kind = t.last();
    t.comma();
    a.bvalue = t.r(a.bkind == 1 ? t_field_name{"heat-transfer coefficient", "W/(m2 K)"}
                                : t_field_name{"emissivity"});
    if (a.bkind != 0 && a.bkind != 1)
        mp_note(m, "%s",
                t.note_text(kind, "not 0 or 1",
                            "it is taken as radiation (1 is a heat-transfer coefficient, any "
                            "other kind an emissivity)")
                    .c_str());
    // A negative one would let the body take heat from a cooler ambient; an
    // emissivity above 1 radiates more than a black body (a percentage).
    t.at_least(a.bvalue, 0.0);
    if (a.bkind == 1) {
        if (m.thermal_mode() && a.bvalue > mp_htc_note)
            mp_note(m, "%s",
                    t.note_text(t.last(), t_why_above(mp_htc_note) + ", beyond any boundary layer",
                                "taken as typed")
                        .c_str());
    } else {
        t.at_most(a.bvalue, 1.0);
    }
    t.end_row();
}

} // namespace

void mp_rd_ana(mp_model& m)
{
    FILE* fp = mp_open_input(ana_file, "r");
    MtScan in(fp);
    MpText t(in, ana_file);
    mp_analysis& a = m.ana;
    std::string title, line;
    if (!t.in.whole_line(title) || !t.in.whole_line(line))
        t.fail("title and model kind lines expected");
    const bool no_title = title_left_out(title, line);
    take_kind(m, line, no_title);
    if (no_title)
        t.hint = "the title line is missing: line 1 of Ana.csv is the analysis title and line 2 "
                 "the model kind, but line 1 holds a model kind and line 2 a count";

    // A model kind where the count is due: a line stands before the title.
    t.cause_of = [](const std::string& row) {
        const std::vector<std::string> f = mp_row_fields(row);
        return !f.empty() && (upper(f[0]).starts_with("2DIM") || upper(f[0]).starts_with("AXIS"))
                   ? "the line reads as the model kind where the region count is due: a line "
                     "stands before the title (line 1 of Ana.csv is the analysis title and "
                     "line 2 the model kind)"
                   : std::string();
    };
    t.row("region count line", 1);
    int nreg = t.i({"region count"});
    t.within(nreg, 0, mp_max_regions);
    const MpField count = t.last();
    t.end_row();
    t.cause_of = nullptr;
    // A region line added or taken out without the count: the row that
    // fails is read in the other's place, and the line after it says so.
    auto counted = [&t, count](const char* more_or_fewer) {
        return "the region count \"" + t.text_of(count) + "\" of line " +
               std::to_string(count.line) + " counts " + more_or_fewer +
               " region lines than Ana.csv holds";
    };
    for (int i = 0; i < nreg; ++i) {
        t.cause_of = [&counted, i](const std::string& row) {
            return reads_as_coil_header(mp_row_fields(row))
                       ? "the row reads as the coil header where region line " +
                             std::to_string(i + 1) + " is due: " + counted("more")
                       : std::string();
        };
        rd_region(m, t);
    }
    t.cause_of = [&counted](const std::string& row) {
        return reads_as_region_line(mp_row_fields(row))
                   ? "the row reads as a region line where the coil header is due: " +
                         counted("fewer")
                   : std::string();
    };
    rd_coils(m, t);
    t.cause_of = nullptr;
    rd_segments(m, t);
    t.row("temperature line", 2);
    a.t_init = t.r({"initial temperature", "degrees C"});
    t.at_least(a.t_init, mp_absolute_zero);
    t.comma();
    a.t_amb = t.r({"ambient temperature", "degrees C"});
    t.at_least(a.t_amb, mp_absolute_zero);
    t.end_row();
    rd_boundary(m, t);
    t.row("line after the boundary line", 1);
    t.i({"integer after the boundary line"});
    t.end_row();
    t.row("inductance line", 2);
    a.ind_scale = t.r({"inductance scale"});
    // A factor on R and L: below 0 they would change sign.
    t.at_least(a.ind_scale, 0.0);
    t.comma();
    a.ind_current = t.r({"inductance current", "A"});
    t.end_row();
    // The last line: nothing after its number is read.
    t.row("last line", 1);
    t.r({"real after the inductance line"});
    std::fclose(fp);

    for (std::size_t r = 0; r < a.regions.size(); ++r) {
        auto it = std::find_if(m.mats.begin(), m.mats.end(),
                               [&](const mp_material& mt) { return mt.number == a.regions[r].mat; });
        a.regions[r].mat_idx = static_cast<int>(it - m.mats.begin());
    }
    // potsolv would stop on an empty node list.
    if (m.thermal_mode() &&
        std::none_of(a.regions.begin(), a.regions.end(),
                     [](const mp_region& r) { return r.thermal == 1; }))
        mp_fail(ana_file,
                "a thermal run (mode -1) in which no region takes part: no region line has the "
                "thermal flag 1 (its last field; any other value reads as 0)");
    if (m.mode > static_cast<int>(a.coils.size()))
        mp_fail(ana_file, "mode %d names no coil (%zu coil regions)", m.mode, a.coils.size());
}

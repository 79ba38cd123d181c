// The solvers' control files against the README's table: each row, a value
// just outside its domain, stops the solver of each kind the row names at
// its line, in the one form, before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "readme_domains.hpp"
#include "work_folder.hpp"

using selka_test::WorkFolder;

namespace {

// One solver kind with everything the test needs to build its control file. A label used in places
// must also be a key of lines, since the test takes the label from places and edits the text
// stored under it in lines.
struct Kind {
    // Also searched for in the Kinds cells and used as the suffix of the test's name, so it must
    // be unique and made of letters, digits or underscores.
    const char* name;      // as the README's Kinds column has it
    const char* program;
    const char* file;
    // The lines by their README label, a legal control file.
    std::map<std::string, std::string> lines;
    // Each field's line label and place on it.
    std::map<std::string, std::pair<std::string, int>> places;
};

// Places count from 1 along the line. iswbelm is left to each kind because it is switch 7 for
// harmonic and transient but switch 6 for scalar.
const std::map<std::string, std::pair<std::string, int>> common_places = {
    {"maxnog", {"limits", 1}},     {"maxfelm", {"limits", 2}},    {"maxbelm", {"limits", 3}},
    {"maxprp", {"limits", 4}},     {"maxndim", {"limits", 5}},    {"maxnzero", {"limits", 6}},
    {"iswtxt", {"switches", 1}},   {"iswnumb", {"switches", 2}},  {"isproptv", {"switches", 3}},
    {"iswpropsg", {"switches", 4}}, {"iswh0vect", {"switches", 5}},
    {"isw_solv", {"solver", 1}},   {"iopt_solv", {"solver", 2}},
    {"itmax_solv", {"iteration", 1}}, {"eps_solv", {"iteration", 2}},
    {"acc_solv", {"iteration", 3}}, {"isw_zero", {"zero", 1}},    {"val_zero", {"zero", 2}},
    {"lop1", {"library", 1}},      {"lu0sw", {"library", 2}},     {"rto", {"library", 3}},
};

std::map<std::string, std::pair<std::string, int>> with(
    std::map<std::string, std::pair<std::string, int>> more)
{
    // insert skips keys that are already there, so a kind's own place wins over the common one.
    more.insert(common_places.begin(), common_places.end());
    return more;
}

// With solver choice 1 the library line is held here but stays out of the file until a row's
// condition sets the choice to 3.
const std::map<std::string, std::string> solver_lines = {
    {"solver", "1 1"}, {"iteration", "100 1e-10 1.0"}, {"zero", "0 1e-10"},
    {"library", "1 1 0.5"}};

std::map<std::string, std::string> lines_with(std::map<std::string, std::string> own)
{
    own.insert(solver_lines.begin(), solver_lines.end());
    return own;
}

// Stays below the maps above: objects in one source file are initialised in order of definition,
// and these initialisers read both maps.
const Kind kinds[] = {
    {"harmonic", "harmsolv", "as-cntl-data.txt",
     lines_with({{"limits", "10 10 0 5 100 10 10"}, {"switches", "1 1 0 0 0 0 0"},
                 {"kind", "0 0 50"}}),
     with({{"maxedg", {"limits", 7}}, {"iswj0vect", {"switches", 6}},
           {"iswbelm", {"switches", 7}}, {"iswpropep", {"kind", 1}},
           {"iswpropcp", {"kind", 2}}, {"omega", {"kind", 3}}})},
    {"transient", "transolv", "at-cntl-data.txt",
     lines_with({{"limits", "10 10 0 5 100 10 10"}, {"switches", "1 1 0 0 0 0 0"},
                 {"kind", "0 0.1"}}),
     with({{"maxedg", {"limits", 7}}, {"iswj0vect", {"switches", 6}},
           {"iswbelm", {"switches", 7}}, {"iswtrans", {"kind", 1}},
           {"delta_t", {"kind", 2}}})},
    {"scalar", "potsolv", "sc-cntl-data.txt",
     lines_with({{"limits", "10 10 0 5 100 10"}, {"switches", "1 1 0 0 0 0"},
                 {"kind", "0 0"}}),
     with({{"iswbelm", {"switches", 6}}, {"iswtrans", {"kind", 1}}, {"delta_t", {"kind", 2}}})},
};

// The control file in the reader's order: the iteration line with an
// iterating solver, the library line with solver choice 3.
std::vector<std::string> file_order(const std::map<std::string, std::string>& lines)
{
    // Read from the lines as changed, so an outside value of isw_solv itself also decides which
    // lines follow. With 4, for example, neither iteration nor library is written.
    const std::string solv = selka_test::word_of(lines.at("solver"), 1);
    std::vector<std::string> order = {"limits", "switches", "kind", "solver"};
    if (solv == "1" || solv == "2" || solv == "3")
        order.push_back("iteration");
    order.push_back("zero");
    if (solv == "3")
        order.push_back("library");
    return order;
}

bool names_kind(const std::string& kinds, const char* kind)
{
    // A cell may list several kinds, hence the substring search; "all" counts only as the whole
    // cell.
    return kinds == "all" || kinds.find(kind) != std::string::npos;
}

} // namespace

class CntlReadme : public ::testing::TestWithParam<const Kind*> {};

TEST_P(CntlReadme, EachDomainRowStopsTheSolverAtItsLine)
{
    const Kind& k = *GetParam();
    const auto rows = selka_test::readme_domains("solvers/README.md",
                                                 "The control files (\"as-cntl-data.txt\"");
    ASSERT_FALSE(rows.empty());
    std::set<std::string> documented;
    for (const selka_test::ReadmeDomain& row : rows) {
        if (!names_kind(row.cells.at("Kinds"), k.name))
            continue;
        SCOPED_TRACE(std::string(k.program) + ": " + row.field + ": " + row.domain);
        const auto place = k.places.find(row.field);
        // Ends the test on a field the kind does not place, before the iterator is dereferenced
        // below.
        ASSERT_NE(place, k.places.end());
        EXPECT_EQ(row.line, place->second.first);
        documented.insert(row.field);
        const selka_test::DomainRange range = selka_test::domain_range(row.domain);
        // A fresh copy for each row, so the conditions set for one row do not carry over to the
        // next.
        std::map<std::string, std::string> base = k.lines;
        // Puts the file in the state where the row's domain applies, such as solver choice 3 for a
        // field on the library line, which would otherwise not be written.
        for (const auto& [field, value] : selka_test::condition_settings(range.when)) {
            const auto w = k.places.find(field);
            ASSERT_NE(w, k.places.end()) << range.when;
            base[w->second.first] =
                selka_test::with_field(base[w->second.first], w->second.second, value);
        }
        for (const selka_test::OutsideValue& v : selka_test::outside_values(range)) {
            SCOPED_TRACE(v.text);
            // Copied again for each value, so the tested field is the only one changed from the
            // base.
            std::map<std::string, std::string> lines = base;
            std::string& changed = lines[place->second.first];
            changed = selka_test::with_field(changed, place->second.second, v.text);
            const std::vector<std::string> order = file_order(lines);
            std::string text;
            for (const std::string& label : order)
                text += lines.at(label) + "\n";
            const int at = static_cast<int>(
                std::find(order.begin(), order.end(), place->second.first) - order.begin() +
                1);
            WorkFolder wf;
            wf.write(k.file, text);
            wf.write("t-dimension-data.txt", "0\n");
            EXPECT_EQ(wf.run(k.program), 1);
            EXPECT_EQ(wf.stderr_text(), selka_test::domain_stderr(k.program, row, v, k.file, at,
                                                                  std::string(k.program) +
                                                                      ".log"));
            // The folder is new for each value, so an exact match shows that the program added
            // nothing but its log to the two inputs.
            EXPECT_EQ(wf.files(), (std::set<std::string>{k.file, "t-dimension-data.txt",
                                                         std::string(k.program) + ".log"}));
        }
    }
    // Every field of the kind's file has its row.
    for (const auto& [field, place] : k.places)
        EXPECT_TRUE(documented.contains(field)) << k.name << " " << field;
}

// The parameters point into kinds, which lives as long as the program. A kind added to the array
// runs only once it is listed here too.
INSTANTIATE_TEST_SUITE_P(Kinds, CntlReadme,
                         ::testing::Values(&kinds[0], &kinds[1], &kinds[2]),
                         [](const auto& info) { return std::string(info.param->name); });

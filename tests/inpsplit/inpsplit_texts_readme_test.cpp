// The model, property and fixed-condition texts against the README's table
// of their domains: each row, a value just outside, stops the conversion at
// its line in the one form, before the struct file is kept.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "inpsplit_fixture.hpp"
#include "readme_domains.hpp"

using namespace inpsplit_test;

namespace {

// A legal sample of one input text, with the maps that turn a README row into a place in it. Both
// count from 1: `at` takes the row's Line cell to a line, `fields` takes the field name to a
// position on that line. Fields are keyed by name alone, so a name used on several lines of one
// text must stand at the same position on each.
struct Text {
    const char* file;
    int ip;        // its conversion switch on line 4 of "t-cntl-data.txt"
    std::vector<std::string> lines;     // a legal text of a planar model
    std::map<std::string, int> at;      // the README's Line cell: its line
    std::map<std::string, int> fields;  // a field: its place on the line
};

// A planar quadrilateral of four nodes, local system 1, property 1.
const std::vector<Text> texts = {
    {"t-lcs-data.txt", 1, {"1 0 0", "0 0 0", "0 0 1", "1 0 0", "0 0 0"},
     {{"system", 1}, {"point", 2}}, {{"lno", 1}, {"isw", 2}, {"iunit", 3}, {"x", 1}}},
    {"t-node-data.txt", 2,
     {"1 0 0 0 0", "2 0 1 0 0", "3 0 1 1 0", "4 0 0 1 0", "0 0 0 0 0"}, {{"node", 1}},
     {{"nog", 1}, {"lno", 2}, {"x", 3}, {"y", 4}, {"z", 5}}},
    {"t-felm-data.txt", 3, {"1 204 1", "1 2 3 4", "0 0 0"}, {{"element", 1}, {"nodes", 2}},
     {{"noe", 1}, {"type", 2}, {"nop", 3}, {"node", 1}}},
    {"g-belm-data.txt", 4, {"1 102 0", "1 2", "0 0 0"}, {{"element", 1}, {"nodes", 2}},
     {{"nob", 1}, {"type", 2}, {"nside", 3}, {"node", 1}}},
    {"g-celm-data.txt", 5, {"1 204 1", "1 2 3 4", "0 0 0"}, {{"element", 1}, {"nodes", 2}},
     {{"noce", 1}, {"type", 2}, {"nop", 3}, {"node", 1}}},
    {"t-prop-data.txt", 6,
     {"1 0 0 0 0 0", "1.2566e-6 0 0 0", "0 0 0 1 0 0", "0 0 0 1 0 0", "0 0 0 1 0 0",
      "0 0 0 0 0 0"},
     {{"1", 1}, {"2", 2}, {"3 to 5", 3}},
     {{"nop", 1}, {"iswtv", 2}, {"propsg", 3}, {"j0vect", 4}, {"propep", 5}, {"propcp", 6},
      {"mu", 1}, {"sigma", 2}, {"q", 2}, {"c", 3}, {"mu2", 4}, {"lno", 1}, {"x", 2},
      {"y", 3}, {"z", 4}, {"amplitude", 5}, {"phase", 6}}},
    {"t-fixc-data.txt", 7, {"0 0 0 0 0 0 0", "1 0 0 0 1", "0 0 0 0 0"}, {{"node", 2}},
     {{"nog", 1}, {"amplitude", 2}, {"phase", 3}, {"noi", 4}, {"acoef", 5}}},
};

// The edge list of a 3-D model's fixed conditions, before its node list.
const Text edges = {"t-fixc-data.txt", 7,
                    {"1 2 0 0 3 4 1", "0 0 0 0 0 0 0", "1 0 0 0 1", "0 0 0 0 0"},
                    {{"edge", 1}},
                    {{"n1", 1}, {"n2", 2}, {"value", 3}, {"phase", 4}, {"n3", 5}, {"n4", 6},
                     {"coef", 7}}};

// Reason text handed to outside_values for the rows of these files; a file missing here passes an
// empty string.
const std::map<std::string, std::string> type_why = {
    {"t-felm-data.txt", "is no element type of the model's dimension"},
    {"g-belm-data.txt", "is no type of the model's dimension"},
    {"g-celm-data.txt", "is no type of the model's dimension"},
};

// Finds the sample a README row speaks of, or null when the file has none. The edge list and the
// planar node list share one file name, so the edge case is decided first; by name alone the loop
// would return the planar text, whose `at` has no "edge".
const Text* text_of(const std::string& file, const std::string& line)
{
    if (file == edges.file && line == "edge")
        return &edges;
    for (const Text& t : texts)
        if (file == t.file)
            return &t;
    return nullptr;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    return text;
}

// The master input converting `t` alone (and the local systems a node
// names), in a model of dimension `dim`.
MasterCntl converting(const Text& t, const std::string& dim)
{
    // Turns on this text's own switch: ip 3 puts a 1 in the third of the seven places, so the
    // texts of the other switches need not be written.
    std::string switches = selka_test::with_field("0 0 0 0 0 0 0", t.ip, "1");
    if (t.file == std::string("t-node-data.txt"))
        switches = selka_test::with_field(switches, 1, "1");
    return MasterCntl{}.set(1, "2 " + dim).set(2, "10 10 5 5 5 3").set(4, switches);
}

// Takes `lines` apart from the sample, so a changed copy can be written under the sample's file
// name while `t` stays legal.
void write_text(const WorkFolder& wf, const Text& t, const std::vector<std::string>& lines)
{
    wf.write(t.file, joined(lines));
    // Switch 1 is on for the node text as well, so the local systems must be there too; texts[0]
    // has to remain their sample.
    if (t.file == std::string("t-node-data.txt"))
        wf.write("t-lcs-data.txt", joined(texts[0].lines));
}

} // namespace

// Works in both directions: a row must find its sample, line and field, and at the end a field of
// the samples must have a row. A field added to the README or to the samples alone therefore fails
// the test.
TEST(InpsplitTexts, EachReadmeDomainRowStopsTheConversion)
{
    const auto rows = selka_test::readme_domains("drivers/inpsplit/README.md",
                                                 "Domains of these texts, one row per field.");
    ASSERT_FALSE(rows.empty());
    // Each fixture converts as it stands.
    for (const Text* t : {&texts[0], &texts[1], &texts[2], &texts[3], &texts[4], &texts[5],
                          &texts[6], &edges}) {
        WorkFolder wf;
        write_text(wf, *t, t->lines);
        // This baseline matters: were a legal text refused, status 1 below would prove nothing
        // about the changed field. Only the edge list runs with dimension 2 here.
        EXPECT_EQ(run_inpsplit(wf, converting(*t, t == &edges ? "2" : "0")), 0)
            << t->file << wf.read("inpsplit.log");
    }
    const std::map<std::string, std::string> limits = {
        {"maxnog", "10"}, {"maxfelm", "10"}, {"maxbelm", "5"}, {"maxcelm", "5"},
        {"maxprp", "5"}};
    const std::map<std::string, int> master_fields = {{"isw_analysis", 1}, {"isw_dim", 2}};
    std::set<std::string> documented;
    for (const selka_test::ReadmeDomain& row : rows) {
        const std::string file = selka_test::readme_domain_detail::unquoted(row.cells.at("File"));
        SCOPED_TRACE(file + " " + row.line + " " + row.field + ": " + row.domain);
        const Text* t = text_of(file, row.line);
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(t->at.contains(row.line));
        ASSERT_TRUE(t->fields.contains(row.field));
        documented.insert(file + " " + row.field);
        const int line = t->at.at(row.line);
        const selka_test::DomainRange range = selka_test::domain_range(row.domain, limits);
        MasterCntl m = converting(*t, "0");
        for (const auto& [field, value] : selka_test::condition_settings(range.when)) {
            ASSERT_TRUE(master_fields.contains(field)) << range.when;
            m.set(1, selka_test::with_field(m.lines[0], master_fields.at(field), value));
        }
        const auto why = type_why.find(file);
        for (const selka_test::OutsideValue& v : selka_test::outside_values(
                 range, why == type_why.end() ? std::string() : why->second)) {
            SCOPED_TRACE(v.text);
            std::vector<std::string> lines = t->lines;
            std::string& changed = lines.at(static_cast<std::size_t>(line - 1));
            changed = selka_test::with_field(changed, t->fields.at(row.field), v.text);
            WorkFolder wf;
            write_text(wf, *t, lines);
            EXPECT_EQ(run_inpsplit(wf, m), 1);
            // Equality, not a search: an extra message, or one naming another line, fails as well.
            EXPECT_EQ(wf.stderr_text(),
                      selka_test::domain_stderr("inpsplit", row, v, file, line, "inpsplit.log"));
        }
    }
    // The reverse check. Its key is file and field without the line, so the two lists of
    // t-fixc-data.txt share one entry for "phase".
    for (const Text* t : {&texts[0], &texts[1], &texts[2], &texts[3], &texts[4], &texts[5],
                          &texts[6], &edges})
        for (const auto& [field, ip] : t->fields)
            EXPECT_TRUE(documented.contains(std::string(t->file) + " " + field))
                << t->file << " " << field;
}

// The nodal texts of a 3-D model of a nodal variant, against their README
// table: each row, a value just outside, stops the conversion at its line.
TEST(InpsplitTexts, EachNodalReadmeRowStopsTheConversion)
{
    const auto rows = selka_test::readme_domains("drivers/inpsplit/README.md",
                                                 "Domains of the nodal texts, one row per field.");
    ASSERT_FALSE(rows.empty());
    const MasterCntl m = MasterCntl{}.set(1, "2 2 1").set(2, "10 10 5 5 5 3").set(
        4, "0 0 0 0 0 0 1");
    const std::map<std::string, std::vector<std::string>> legal = {
        {"n-fixc-data.txt", {"1 1 0.5 0 2 1 1", "0 0 0 0 0 0 0"}},
        {"n-nclcs-data.txt", {"1 0", "0 0"}}};
    // One map serves both files, since the only name they share, nog, stands first in each.
    const std::map<std::string, int> place = {
        {"nog", 1}, {"ic", 2}, {"value", 3}, {"phase", 4}, {"noind", 5}, {"icind", 6},
        {"acoef", 7}, {"lnoc", 2}};
    // Writes the edge list and both nodal texts each time, replacing only the one named `file`; a
    // name that matches neither leaves both legal, as the baseline run below needs.
    const auto write = [&](const WorkFolder& wf, const std::string& file,
                           const std::vector<std::string>& lines) {
        wf.write(edges.file, joined(edges.lines));
        for (const auto& [name, text] : legal)
            wf.write(name, joined(name == file ? lines : text));
    };
    {
        WorkFolder wf;
        write(wf, "", {});
        EXPECT_EQ(run_inpsplit(wf, m), 0) << wf.read("inpsplit.log");
        // Seeing the struct file after a good run is what gives its absence after a refused one a
        // meaning.
        EXPECT_TRUE(wf.exists("n-fixc-data.tmp"));
    }
    std::set<std::string> documented;
    for (const selka_test::ReadmeDomain& row : rows) {
        const std::string file = selka_test::readme_domain_detail::unquoted(row.cells.at("File"));
        SCOPED_TRACE(file + " " + row.field + ": " + row.domain);
        ASSERT_TRUE(legal.contains(file));
        ASSERT_TRUE(place.contains(row.field));
        documented.insert(file + " " + row.field);
        const selka_test::DomainRange range =
            selka_test::domain_range(row.domain, {{"maxnog", "10"}, {"maxprp", "5"}});
        for (const selka_test::OutsideValue& v : selka_test::outside_values(range)) {
            SCOPED_TRACE(v.text);
            std::vector<std::string> lines = legal.at(file);
            lines[0] = selka_test::with_field(lines[0], place.at(row.field), v.text);
            WorkFolder wf;
            write(wf, file, lines);
            EXPECT_EQ(run_inpsplit(wf, m), 1);
            EXPECT_EQ(wf.stderr_text(),
                      selka_test::domain_stderr("inpsplit", row, v, file, 1, "inpsplit.log"));
            EXPECT_FALSE(wf.exists("n-fixc-data.tmp"));
        }
    }
    // Seven fields of n-fixc-data.txt and two of n-nclcs-data.txt; nog counts once for each file.
    EXPECT_EQ(documented.size(), 9u);
}

// "t-volt-data.txt" against the README's table: each row, a value just
// outside its domain, stops circdrv at its line in the one form before it
// writes anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "circ_fixtures.hpp"
#include "readme_domains.hpp"

namespace {

// A circuit with every section: branch 1 drives property 2 and carries
// diode table 1.
const std::vector<std::string> circuit = {
    "10 5 10 1e-3",                                    // header
    "2 1 0",                                           // property
    "1 1",                                             // branch list
    "0 0 0 1 200000.0",                                // direction
    "0 0",
    "0 0 0",
    "1 100.0 0.0 0.05 1.0e-3 0.0 0.0 6.283185307",     // branch
    "0 0 1 1",                                         // nodes
    "0 0 0 0 0 0 0 0",
    "1",                                               // diode table
    "1 0 0",                                           // diode point
    "2 1 1",
    "0 0 0",
    "0",
};

// Ties a row of the README's table to the one word of `circuit` that the test replaces for it.
struct Place {
    const char* line;   // the README's Line cell
    const char* field;
    // Counted from 1, as in the message circdrv prints, so the vector index is one less.
    int at;             // its line of `circuit`
    // Position of the word within that line, also counted from 1.
    int ip;
};

constexpr Place places[] = {
    {"header", "maxvlt", 1, 1},        {"header", "maxtdat_diod", 1, 2},
    {"header", "itermax_diod", 1, 3},  {"header", "eps_diod", 1, 4},
    {"property", "nop", 2, 1},         {"property", "iswvlt", 2, 2},
    {"property", "ngrad", 2, 3},       {"branch list", "novlt", 3, 1},
    {"branch list", "iswjh", 3, 2},    {"direction", "lnon", 4, 1},
    {"direction", "nx", 4, 2},         {"direction", "ny", 4, 3},
    {"direction", "nz", 4, 4},         {"direction", "w", 4, 5},
    {"branch", "novlt", 7, 1},         {"branch", "V", 7, 2},
    {"branch", "phase", 7, 3},         {"branch", "R", 7, 4},
    {"branch", "L", 7, 5},             {"branch", "C", 7, 6},
    {"branch", "q0", 7, 7},            {"branch", "c7", 7, 8},
    {"nodes", "node1", 8, 1},          {"nodes", "node2", 8, 2},
    {"nodes", "not_diod", 8, 3},       {"nodes", "isign_diod", 8, 4},
    {"diode table", "not", 10, 1},     {"diode point", "id", 11, 1},
    {"diode point", "v", 11, 2},       {"diode point", "i", 11, 3},
};

// Every line gets its newline, the last one included, so element i of the vector is line i + 1 of
// the file.
std::string text_of(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    return text;
}

} // namespace

TEST(VoltReadme, EachDomainRowStopsCircdrvAtItsLine)
{
    const circ_test::cntl_lines cntl;
    {
        selka_test::WorkFolder wf;
        wf.write("t-cntl-data.txt", cntl.text());
        wf.write("t-volt-data.txt", text_of(circuit));
        // The unchanged circuit has to pass first. Otherwise a stop further down could come from
        // the circuit itself and not from the replaced word.
        ASSERT_EQ(wf.run("circdrv"), 0) << wf.read("circdrv.log");
    }
    const auto rows = selka_test::readme_domains(
        "circuit/README.md", "## The circuit text \"t-volt-data.txt\" (circdrv)");
    // This count, the lookup of each row and the closing loop together make rows and places match
    // one to one. A row listed twice in place of another would pass the first two checks and fail
    // the last.
    ASSERT_EQ(rows.size(), std::size(places));
    std::set<std::string> documented;
    for (const selka_test::ReadmeDomain& row : rows) {
        SCOPED_TRACE(row.line + " " + row.field + ": " + row.domain);
        const Place* at = std::find_if(std::begin(places), std::end(places), [&](const Place& p) {
            return row.line == p.line && row.field == p.field;
        });
        ASSERT_NE(at, std::end(places));
        documented.insert(row.line + " " + row.field);
        // A domain may name a limit instead of a number. The names are resolved from the same
        // input circdrv reads: maxvlt is 10 and maxtdat_diod is 5 from the header line, and maxprp
        // comes from the control data.
        const selka_test::DomainRange range = selka_test::domain_range(
            row.domain, {{"maxvlt", selka_test::word_of(circuit[0], 1)},
                         {"maxtdat_diod", selka_test::word_of(circuit[0], 2)},
                         {"maxprp", std::to_string(cntl.maxprp)}});
        for (const selka_test::OutsideValue& v : selka_test::outside_values(range)) {
            SCOPED_TRACE(v.text);
            // Each value starts from a fresh copy of the circuit, so exactly one word is wrong in
            // a run.
            std::vector<std::string> lines = circuit;
            std::string& changed = lines.at(static_cast<std::size_t>(at->at - 1));
            changed = selka_test::with_field(changed, at->ip, v.text);
            selka_test::WorkFolder wf;
            wf.write("t-cntl-data.txt", cntl.text());
            wf.write("t-volt-data.txt", text_of(lines));
            EXPECT_EQ(wf.run("circdrv"), 1);
            // The whole of stderr is compared, so a second message or a different line number
            // fails as well.
            EXPECT_EQ(wf.stderr_text(), selka_test::domain_stderr("circdrv", row, v,
                                                                  "t-volt-data.txt", at->at,
                                                                  "circdrv.log"));
            // The replaced word may stand near the end of the text, so these checks show that
            // circdrv reads all of it before it creates either output file.
            EXPECT_FALSE(wf.exists("t-volt-data1.tmp"));
            EXPECT_FALSE(wf.exists("t-volt-data2.tmp"));
        }
    }
    // The reverse direction: a place whose row has gone from the README is reported here by its
    // field.
    for (const Place& p : places)
        EXPECT_TRUE(documented.contains(std::string(p.line) + " " + p.field)) << p.field;
}

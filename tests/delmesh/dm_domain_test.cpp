// Every field of delmesh's input has its domain: a value outside it, or two
// boundary points at one place, is refused with the file and the line
// before anything is written; a legal value that is likely a slip gets a
// Note. No written triangle lacks an area in the mesh text's seven digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

#include "dm_fixture.hpp"
#include "work_folder.hpp"

using namespace dm_test;
using selka_test::WorkFolder;

namespace {

// The unit square of four corners, closed by a fifth point at `at`.
Input closed_square(Pt at)
{
    Input in = square(1, 1, 20, false);
    in.points[5] = at;
    in.loops = {{1, 2, 3, 4, 5}};
    return in;
}

// Two unit squares side by side; the right one numbers its corner at
// (1, 0) anew as point 5 (the left one's point 2).
Input squares_apart()
{
    Input in = square(1, 1, 20, false);
    in.points[5] = {1, 0};
    in.points[6] = {2, 0};
    in.points[7] = {2, 1};
    in.loops.push_back({5, 6, 7, 3});
    // One size factor per loop: the second loop needs its own entry beside the first.
    in.sf = {1, 1};
    return in;
}

// A loop that passes a place twice, under two numbers: two lobes joined at
// (5, 0) (points 5 and 9), or a region whose hole meets its outline at
// (5, 10) (points 9 and 10).
Input pinched(bool hole)
{
    Input in;
    in.ntotal = 100;
    if (hole) {
        // The loop leaves (5, 10) as point 9, runs counter-clockwise round the outline (signed
        // area 110), comes back as point 10 and then goes clockwise round 5, 6, 7 (signed area
        // -0.525). The small part lies inside the outline and turns the other way, which makes it
        // a hole and not a second lobe.
        in.points = {{1, {0, 14}},     {2, {0, 0}},      {3, {10, 0}}, {4, {10, 10}}, {5, {3, 10}},
                     {6, {3.5, 10.5}}, {7, {4.5, 10.2}}, {9, {5, 10}}, {10, {5, 10}}};
        in.loops = {{9, 1, 2, 3, 4, 10, 5, 6, 7}};
    } else {
        in.points = {{1, {0, 0}},  {2, {10, 0}}, {3, {10, 10}}, {4, {6, 10}},
                     {5, {5, 0}},  {6, {4, 10}}, {7, {0, 10}},  {9, {5, 0}}};
        in.loops = {{1, 9, 2, 3, 4, 5, 6, 7}};
    }
    in.sf = {1};
    return in;
}

// The input is taken by value, so the caller's model stays as it was. The shift is along x alone;
// y keeps its full digits in the mesh text however large dx is.
Input shifted(Input in, double dx, int ntotal)
{
    for (auto& [n, p] : in.points)
        p.x += dx;
    in.ntotal = ntotal;
    return in;
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    // The first match alone is replaced, so patterns carry their newlines to pin one line: "\n4
    // \n" with its blank is the loop length, "\n4\n1 0 0" the point count. A pattern that is not
    // in the text makes find return npos and replace throw, so a changed input layout fails the
    // test instead of running the unaltered text.
    text.replace(text.find(from), from.size(), to);
    return text;
}

} // namespace

TEST(DelmeshDomain, RefusedWithFileAndLineBeforeAnythingIsWritten)
{
    const std::string twice_rule =
        ": a loop lists each of its points once, only its first may close it again as its "
        "last entry";
    // Builds the message for a repeated number. The entries are positions in the loop counted from
    // 1: in 1,2,4,2 the number 2 stands at entries 2 and 4. For 1,1,1 the pair is 1 and 2, because
    // the second entry is already a repeat before the last one could count as closing the loop.
    auto twice = [&](const char* number, const char* entries) {
        return std::string("node number of loop 1 \"") + number +
               "\" stands twice in the loop (its entries " + entries + ") at in.txt, line 4" +
               twice_rule;
    };
    const std::string sq = square(1, 1, 20, false).text();
    // Most rows break one field of the square and leave the rest legal, so the message can have
    // one cause. In the row shifted by 1e7, x of point 2 is 10000001, which needs eight digits; in
    // seven it rounds to 10000000, the x of point 1, though the two differ as read.
    const struct {
        const char* what;
        std::string input;
        std::string message;  // in the log and on standard error
    } rows[] = {
        {"a square closed by a fifth point at the first's place", closed_square({0, 0}).text(),
         "points 1 and 5 of loop 1 lie at one place (0, 0) at in.txt, line 10: a place is one "
         "point, listed once in its loop (the last point joins the first without a repeat)"},
        {"a fifth point at the fourth's place", closed_square({0, 1}).text(),
         "points 4 and 5 of loop 1 lie at one place (0, 1) at in.txt, line 10: a place is one "
         "point, listed once in its loop (the last point joins the first without a repeat)"},
        {"a loop that passes a place twice, two lobes joined there", pinched(false).text(),
         "points 5 and 9 of loop 1 lie at one place (5, 0) at in.txt, line 13: the loop touches "
         "itself there, so it bounds two regions joined at a point; draw them as two loops that "
         "share one point there"},
        {"a loop that passes a place twice, a hole meeting its outline there",
         pinched(true).text(),
         "points 9 and 10 of loop 1 lie at one place (5, 10) at in.txt, line 14: the loop "
         "touches itself there, so the region it bounds has a hole that meets its outline; "
         "every loop is a region without holes, so draw the region around the hole as pieces "
         "that share their cut edges"},
        {"a point of another loop at a loop point's place", squares_apart().text(),
         "point 2 of loop 1 and point 5 of loop 2 lie at one place (1, 0) at in.txt, line 11: a "
         "place is one point, and the loops that meet there list its number"},
        {"a square so far from the origin that seven digits join its corners",
         shifted(square(1, 1, 4, false), 1e7, 4).text(),
         "points 1 and 2 of loop 1 lie at (10000000, 0) and (10000001, 0), one place in the "
         "seven digits of the mesh text, at in.txt, line 7: move the model nearer the origin or "
         "the points apart"},
        {"a negative loop count", replaced(sq, "\n1 20\n", "\n-1 20\n"),
         "loop count \"-1\" outside 0 to 1000 at in.txt, line 2"},
        {"a negative node total", replaced(sq, "\n1 20\n", "\n1 -20\n"),
         "node total \"-20\" outside 0 to 50010 at in.txt, line 2"},
        {"a loop of no node", replaced(sq, "\n4 \n", "\n0 \n"),
         "length of loop 1 \"0\" outside 1 to 50010 at in.txt, line 3"},
        {"a node number 0", replaced(sq, "1,2,3,4,", "1,2,3,0,"),
         "node number of loop 1 \"0\" outside 1 to 50010 at in.txt, line 4"},
        {"a negative point count", replaced(sq, "\n4\n1 0 0", "\n-4\n1 0 0"),
         "point count \"-4\" below 0 at in.txt, line 5"},
        {"a point number 0", replaced(sq, "\n4 0 1\n", "\n0 0 1\n"),
         "point number \"0\" outside 1 to 50010 at in.txt, line 9"},
        {"a point number above the limit", replaced(sq, "\n4 0 1\n", "\n50011 0 1\n"),
         "point number \"50011\" outside 1 to 50010 at in.txt, line 9"},
        {"a coordinate beyond the reals", replaced(sq, "\n4 0 1\n", "\n4 0 1e400\n"),
         "y of point 4 \"1e400\" beyond the 64-bit real range at in.txt, line 9"},
        // A typed "1 2 2 4" for "1 2 3 4" meshed a triangle of half the area.
        {"a node number repeated next to itself", replaced(sq, "1,2,3,4,", "1,2,2,4,"),
         twice("2", "2 and 3")},
        {"the first number again inside the loop",
         replaced(replaced(sq, "\n4 \n", "\n5 \n"), "1,2,3,4,", "1,2,3,1,4,"),
         twice("1", "1 and 4")},
        {"a number again two places on", replaced(sq, "1,2,3,4,", "1,2,4,2,"),
         twice("2", "2 and 4")},
        {"a loop of one number three times",
         replaced(replaced(sq, "\n4 \n", "\n3 \n"), "1,2,3,4,", "1,1,1,"),
         twice("1", "1 and 2")},
        // Quoted as read, the mark would show a valid "4".
        {"a byte-order mark inside the file", replaced(sq, "\n4 0 1\n", "\n\xEF\xBB\xBF" "4 0 1\n"),
         "point number \"<U+FEFF>4\" is no integer: a byte-order mark <U+FEFF> inside the file "
         "(a reader skips one only before the file's first line) at in.txt, line 9"},
        {"a control byte in a number", replaced(sq, "\n4 0 1\n", "\n4 0 1\x01\n"),
         "y of point 4 \"1\\x01\" is no number: a byte a terminal does not show (\\x01) at "
         "in.txt, line 9"},
        {"a zero-width space in a number", replaced(sq, "\n4 0 1\n", "\n4 0 \xE2\x80\x8B" "1\n"),
         "y of point 4 \"<U+200B>1\" is no number: a character <U+200B> that looks like a blank "
         "and separates no fields at in.txt, line 9"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        wf.write("in.txt", r.input);
        // A mesh left by an earlier run is planted here, so the check below that mesh.txt does not
        // exist passes only if the refused run also removes the old one. Otherwise a stale mesh
        // could be taken for the result of the refused input.
        wf.write("mesh.txt", "an earlier mesh\n");
        EXPECT_EQ(run_timed(wf), 1);
        // The newline after the message ties the match to the end of the log line, so extra words
        // after the expected text fail the row.
        EXPECT_NE(wf.read("dm.log").find("  Error. " + r.message + "\n"), std::string::npos)
            << wf.read("dm.log");
        // Standard error is compared whole: a second message, or a Note ahead of the error, fails
        // the row as well.
        EXPECT_EQ(wf.stderr_text(), "delmesh: Error. " + r.message + " (log dm.log)\n");
        // Refused before the meshing began, with nothing written.
        EXPECT_EQ(wf.read("dm.log").find("===start rough routine"), std::string::npos);
        EXPECT_FALSE(wf.exists("mesh.txt"));
        EXPECT_FALSE(wf.exists("val.txt"));
    }
}

// Far from the origin, generated nodes closer than the mesh text's seven
// digits part round to one place: the run stops rather than write a
// triangle without area. Nearer the origin the same model meshes.
TEST(DelmeshDomain, NoTriangleWithoutAreaInTheWrittenDigits)
{
    WorkFolder far;
    // At 1e6 the seventh digit is worth 1, so the corners at x = 1000000 and 1000001 stay apart
    // and the input is accepted. A node generated between them rounds to one of these two values,
    // and a triangle whose three nodes round to the same x has no area. The fault therefore shows
    // after meshing, not in the reader's check of the points.
    far.write("in.txt", shifted(square(1, 1, 40, false), 1e6, 40).text());
    EXPECT_EQ(run_timed(far), 1);
    const std::string log = far.read("dm.log");
    // The element and node numbers depend on how the mesh was refined, so the message is matched
    // in pieces around them.
    EXPECT_NE(log.find(" ***error in subroutine data***\n ***element "), std::string::npos) << log;
    EXPECT_NE(log.find(" has no area in the seven digits of the mesh text***\n ***its nodes "),
              std::string::npos);
    // Compared at the end of the log, since the run must stop at this message and log nothing
    // after it.
    EXPECT_TRUE(log.ends_with(", on one line in seven digits: move the model nearer the origin, "
                              "or space its boundary points wider***\n"));
    EXPECT_FALSE(far.exists("mesh.txt"));
    EXPECT_FALSE(far.exists("val.txt"));

    WorkFolder near;
    // At x near 10 seven digits still resolve steps of 0.00001, far below the node spacing of 40
    // nodes in a unit square, so the same model passes.
    const Input in = shifted(square(1, 1, 40, false), 10, 40);
    near.write("in.txt", in.text());
    ASSERT_EQ(run_timed(near), 0) << near.read("dm.log");
    expect_valid(in, read_mesh(near.read("mesh.txt")), 1e-6);
}

TEST(DelmeshDomain, LikelySlipsGetANoteAndMesh)
{
    Input twice = square(1, 1, 4, false);
    std::string twice_text = replaced(twice.text(), "\n4\n1 0 0\n", "\n5\n3 7 7\n1 0 0\n");
    Input negative = square(1, 1, 20, false);
    negative.sf = {-2};
    Input zero = square(1, 1, 20, false);
    zero.sf = {0};
    const std::string sq = square(1, 1, 20, false).text();
    const struct {
        const char* what;
        std::string input;
        std::string note;
    } rows[] = {
        {"a point given twice at two places", twice_text,
         "  Note. point 3 \"1 1\" given again (line 6 gave 7 7) at in.txt, line 9: the later is "
         "taken.\n"},
        {"a node total below the boundary nodes", square(1, 4, 10, false).text(),
         "  Note. node total \"10\" below the 16 boundary nodes at in.txt, line 2: no interior "
         "node is added.\n"},
        {"a loop line longer than its loop", replaced(square(1, 1, 20, false).text(), "1,2,3,4,",
                                                       "1,2,3,4,5"),
         "  Note. line \"1,2,3,4,5\" holds values after the 4 nodes of loop 1 at in.txt, line 4: "
         "they are ignored (is a count too small?).\n"},
        {"a point more than the point count", replaced(square(1, 1, 20, false).text(), "\n1 \n",
                                                        "\n5 2 2\n1 \n"),
         "  Note. line \"5 2 2\" holds values after the 1 size factors at in.txt, line 10: they "
         "are ignored (is a count too small?).\n  Note. line \"1 \" follows the size factors at "
         "in.txt, line 11: it and the lines after it are not read (is a count too small?).\n"},
        {"a line after the size factors", sq + "5 2 2\n",
         "  Note. line \"5 2 2\" follows the size factors at in.txt, line 11: it and the lines "
         "after it are not read (is a count too small?).\n"},
        {"blank lines after the size factors", sq + "\n \r\n", ""},
        {"a loop closed by its first number again",
         replaced(replaced(sq, "\n4 \n", "\n5 \n"), "1,2,3,4,", "1,2,3,4,1,"), ""},
        {"a size factor 0", zero.text(),
         "  Note. size factor of loop 1 \"0\" not above 0 at in.txt, line 10: it counts as 1.0.\n"},
        {"a point that no loop uses", replaced(sq, "\n4\n1 0 0\n", "\n5\n1 0 0\n7 5 5\n"),
         "  Note. point number \"7\" in no loop at in.txt, line 7: the point is not meshed.\n"},
        {"a model drawn in metres", square(0.05, 1, 20, false).text(),
         "  Note. span of the boundary points \"0.05\" below 0.1 in in.txt: the mesh file is in "
         "millimetres, so a drawing in metres comes out 1000 times too small.\n"},
        {"no loop", "empty\n0 10\n0\n\n",
         "  Note. loop count \"0\" gives an empty mesh at in.txt, line 2: no node and no element "
         "is written.\n"},
        {"a negative size factor", negative.text(),
         "  Note. size factor of loop 1 \"-2\" not above 0 at in.txt, line 10: it counts as "
         "1.0.\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        wf.write("in.txt", r.input);
        // A note does not change the exit status, and the mesh is still written; that is the
        // difference from the refusals tested above.
        EXPECT_EQ(run_timed(wf), 0) << wf.read("dm.log");
        // Compared whole, so a row also fails when its input draws a further note that it does not
        // list.
        EXPECT_EQ(wf.stderr_text(), r.note);
        EXPECT_NE(wf.read("dm.log").find(r.note), std::string::npos);
        EXPECT_TRUE(wf.exists("mesh.txt"));
    }
}

// A point line of a value too many (a decimal comma in a line parted by
// commas, a third coordinate) shifts every point after it: the run ended
// in notes and warnings about later lines and a stop of the meshing, none
// of them at the line typed. The line is named first. Points written two
// a line, or all on one, are the free-list form and get no note.
TEST(DelmeshDomain, APointLineOfAValueTooManyIsNamedFirst)
{
    const std::string sq = square(10, 1, 20, false).text();   // 2 (10, 0) on line 7
    // With "2,10,0,5" the stray 5 becomes the next point number: the reader goes on with 5 3 10
    // and then 10 4 0, so points 3 and 4 of the loop are never given. The two rows without a note
    // have a whole number of points on each line, so no value is left to shift the rest.
    const struct {
        const char* what;
        std::string input;
        const char* note;   // the first line on standard error; nullptr: none, and exit 0
    } rows[] = {
        {"a decimal comma among commas", replaced(sq, "\n2 10 0\n", "\n2,10,0,5\n"),
         "  Note. line \"2,10,0,5\" holds values after point 2 at in.txt, line 7: the points "
         "after it are read shifted (a decimal comma among commas, or a third coordinate?).\n"},
        {"a third coordinate", replaced(sq, "\n2 10 0\n", "\n2 10 0 1\n"),
         "  Note. line \"2 10 0 1\" holds values after point 2 at in.txt, line 7: the points "
         "after it are read shifted (a decimal comma among commas, or a third coordinate?).\n"},
        {"two points a line", replaced(sq, "\n2 10 0\n3 10 10\n", "\n2 10 0 3 10 10\n"), nullptr},
        {"every point on one line",
         replaced(sq, "\n1 0 0\n2 10 0\n3 10 10\n4 0 10\n", "\n1 0 0 2 10 0 3 10 10 4 0 10\n"),
         nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        wf.write("in.txt", r.input);
        const int status = run_timed(wf);
        // These rows must run clean through with nothing on standard error, which guards the
        // free-list form against being mistaken for a slip.
        if (r.note == nullptr) {
            EXPECT_EQ(status, 0) << wf.read("dm.log");
            EXPECT_EQ(wf.stderr_text(), "");
            continue;
        }
        EXPECT_NE(status, 0);
        // Just the start is compared, because messages about later lines may follow; the rule
        // tested is that the typed line is named before them.
        EXPECT_TRUE(wf.stderr_text().starts_with(r.note)) << wf.stderr_text();
    }
}

// Each domain of the README's input table, held against the reader: the
// values just outside are refused in the one form, those at the bounds are
// not (the run may stop later for another cause).
TEST(DelmeshDomain, ReadmeTableHoldsTheReadersDomains)
{
    // SELKA_SOURCE_DIR must be a string set by the build. If the file cannot be opened, the map
    // stays empty and the first row stops the test at its check for the item.
    std::ifstream readme(std::string(SELKA_SOURCE_DIR) + "/preproc/delmesh/README.md");
    std::map<std::string, std::string> domain;   // item -> its domain cell
    for (std::string line; std::getline(readme, line);) {
        std::vector<std::string> cells;
        // Each cell is the text before a bar, so cells[0] is the empty piece ahead of the leading
        // bar, cells[1] the first column and cells[3] the third. Text after the last bar is
        // dropped, and five cells mean at least four columns.
        for (std::size_t at = 0, bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1)
            cells.push_back(line.substr(at, bar - at));
        // The blank on either side of the item is cut off, so " 2 " becomes the key "2". emplace
        // keeps the first row found for a key, so a later table in the README that uses the same
        // item number does not replace the input table's domain.
        if (line.starts_with("| ") && cells.size() >= 5)
            domain.emplace(cells[1].substr(1, cells[1].size() - 2), cells[3]);
    }
    const std::string sq = square(1, 1, 20, false).text();
    auto at_line = [&](const std::string& from, const char* to_before, const char* to_after) {
        // The captures must be copies: the returned function is kept in the table and called after
        // the temporary string bound to from is gone. The value goes between the two fixed parts,
        // so "\n1 " and "\n" around 50011 give the line "1 50011".
        return [=](const std::string& v) { return replaced(sq, from, to_before + v + to_after); };
    };
    using Make = std::function<std::string(const std::string&)>;
    // Each row ties three things together: the README's wording, the field name in the messages
    // and the values on both sides of a bound. Changing a limit in the reader means changing the
    // README cell and the row with it, for example 1000 taken and 1001 refused for the loop count.
    const struct {
        const char* item;
        const char* cell;     // as the README's domain cell has it
        const char* field;    // as the messages name it
        std::vector<std::pair<std::string, std::string>> refused;   // value, why
        std::vector<std::string> taken;
        Make input;
    } rows[] = {
        {"2", "`nex` 0 to 1000", "loop count", {{"-1", "outside 0 to 1000"}, {"1001", "outside 0 to 1000"}},
         {"0", "1000"}, at_line("\n1 20\n", "\n", " 20\n")},
        {"2", "`ntotal` 0 to 50010", "node total",
         {{"-1", "outside 0 to 50010"}, {"50011", "outside 0 to 50010"}}, {"0", "50010"},
         at_line("\n1 20\n", "\n1 ", "\n")},
        {"3", "each 1 to 50010", "length of loop 1",
         {{"0", "outside 1 to 50010"}, {"50011", "outside 1 to 50010"}}, {"1", "50010"},
         at_line("\n4 \n", "\n", " \n")},
        {"4", "each 1 to 50010", "node number of loop 1",
         {{"0", "outside 1 to 50010"}, {"50011", "outside 1 to 50010"}}, {"1", "50010"},
         at_line("\n1,2,3,4,\n", "\n1,2,3,", ",\n")},
        {"5", "0 or more", "point count", {{"-1", "below 0"}}, {"0"}, at_line("\n4\n1 0 0\n", "\n", "\n1 0 0\n")},
        {"6", "point number 1 to 50010", "point number",
         {{"0", "outside 1 to 50010"}, {"50011", "outside 1 to 50010"}}, {"1", "50010"},
         at_line("\n4 0 1\n", "\n", " 0 1\n")},
        {"6", "x, y finite reals", "y of point 4", {{"1e400", "beyond the 64-bit real range"}, {"x", "is no number"}},
         {"-1e300", "1e300"}, at_line("\n4 0 1\n", "\n4 0 ", "\n")},
        {"7", "any real", "size factor of loop 1", {{"x", "is no number"}}, {"-1e300", "0", "1e300"},
         at_line("\n1 \n", "\n", " \n")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string("item ") + r.item + ", " + r.field);
        ASSERT_TRUE(domain.count(r.item)) << "no row for the item";
        // The cell is searched for the row's words and not compared whole, since one cell can hold
        // the domains of two fields, as item 2 does for the loop count and the node total.
        EXPECT_NE(domain[r.item].find(r.cell), std::string::npos) << domain[r.item];
        for (const auto& [value, why] : r.refused) {
            WorkFolder wf;
            wf.write("in.txt", r.input(value));
            EXPECT_EQ(run_timed(wf), 1) << value;
            EXPECT_NE(wf.stderr_text().find(std::string("delmesh: Error. ") + r.field + " \"" + value +
                                            "\" " + why + " at in.txt, line "),
                      std::string::npos)
                << wf.stderr_text();
        }
        for (const std::string& value : r.taken) {
            WorkFolder wf;
            wf.write("in.txt", r.input(value));
            // The status is left unchecked on purpose of the bounds alone: a loop count of 1000 is
            // legal, but the text still describes a single loop, so the run can fail further on.
            // What must not appear is an error that names this field with this value.
            run_timed(wf);
            EXPECT_EQ(wf.stderr_text().find(std::string("Error. ") + r.field + " \"" + value + "\""),
                      std::string::npos)
                << wf.stderr_text();
        }
    }
}

// A number typed as a spreadsheet or a habit writes it is named by what it
// shows, and a file saved in an encoding no reader takes by its encoding.
TEST(DelmeshDomain, NumberSlipsAndEncodingsAreNamed)
{
    const std::string sq = square(1, 1, 20, false).text();
    // Puts a NUL byte beside every character, after it for little-endian and before it for
    // big-endian, which is correct for the plain ASCII text used here. The braces build a string
    // from two characters, so the NUL is kept as data.
    auto utf16 = [](const std::string& s, bool mark, bool big) {
        std::string out = mark ? (big ? "\xFE\xFF" : "\xFF\xFE") : "";
        for (char c : s)
            out += big ? std::string{'\0', c} : std::string{c, '\0'};
        return out;
    };
    // In the UTF-32 row the mark is given with its length, 4, since its NUL bytes would otherwise
    // end it early. Applying utf16 twice turns one character into itself and three NULs, which is
    // little-endian UTF-32. That mark begins with the same FF FE as UTF-16, so the row passes only
    // if the reader tells the two apart.
    const struct {
        const char* what;
        std::string input;
        std::string message;
    } rows[] = {
        {"a decimal comma in a line parted by blanks", replaced(sq, "\n4 0 1\n", "\n4 0,5 1\n"),
         "x of point 4 \"0,5\" is no number: a decimal comma (the decimal mark is a point, 0.5; a "
         "comma separates fields, so this reads as 0 and 5) at in.txt, line 9"},
        {"a thousands separator of commas", replaced(sq, "\n1 20\n", "\n1 1,000,000\n"),
         "node total \"1,000,000\" is no integer: a thousands separator (write the number without "
         "one) at in.txt, line 2"},
        {"a thousands separator of points", replaced(sq, "\n1 20\n", "\n1 1.000.000\n"),
         "node total \"1.000.000\" is no integer: a thousands separator (write the number without "
         "one) at in.txt, line 2"},
        {"semicolons as separators", replaced(sq, "\n4 0 1\n", "\n4;0;1\n"),
         "point number \"4;0;1\" is no integer: a semicolon, which separates no fields at in.txt, "
         "line 9"},
        {"a unit typed after the number", replaced(sq, "\n4 0 1\n", "\n4 0 1mm\n"),
         "y of point 4 \"1mm\" is no number: a unit typed in the cell (the number alone is read) "
         "at in.txt, line 9"},
        {"a unit after a blank, read as the next value", replaced(sq, "\n3 1 1\n", "\n3 1 mm\n"),
         "y of point 3 \"mm\" is no number: a unit typed in the cell (the number alone is read) at "
         "in.txt, line 8"},
        {"quotes", replaced(sq, "\n4 0 1\n", "\n4 \"0\" 1\n"),
         "x of point 4 \"\"0\"\" is no number: quotes around the number (no field is quoted) at "
         "in.txt, line 9"},
        {"UTF-16 with its mark", utf16(sq, true, false),
         "in.txt is saved as UTF-16 (a byte-order mark FF FE): save it as UTF-8 (a spreadsheet's "
         "\"CSV UTF-8\"; the byte-order mark is allowed)"},
        {"UTF-16 big-endian", utf16(sq, true, true),
         "in.txt is saved as UTF-16 (a byte-order mark FE FF): save it as UTF-8 (a spreadsheet's "
         "\"CSV UTF-8\"; the byte-order mark is allowed)"},
        {"UTF-32", std::string("\xFF\xFE\0\0", 4) + utf16(utf16(sq, false, false), false, false),
         "in.txt is saved as UTF-32 (a byte-order mark FF FE 00 00): save it as UTF-8 (a "
         "spreadsheet's \"CSV UTF-8\"; the byte-order mark is allowed)"},
        {"UTF-16 without a mark", utf16(sq, false, false),
         "in.txt is saved as UTF-16 or UTF-32 without a byte-order mark (NUL bytes): save it as "
         "UTF-8 (a spreadsheet's \"CSV UTF-8\"; the byte-order mark is allowed)"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        wf.write("in.txt", r.input);
        EXPECT_EQ(run_timed(wf), 1);
        // The encoding messages name the file without a line, because the text cannot be split
        // into lines before its encoding is known.
        EXPECT_EQ(wf.stderr_text(), "delmesh: Error. " + r.message + " (log dm.log)\n");
        EXPECT_NE(wf.read("dm.log").find("  Error. " + r.message + "\n"), std::string::npos);
        EXPECT_FALSE(wf.exists("mesh.txt"));
    }
    // Commas alone, or with blanks after them, part values as ever.
    WorkFolder wf;
    // A comma and the blank after it act as one separator, so "3, 1, 1" is still point 3 at (1,
    // 1). The comma in "4 0,5 1" is refused because blanks already part that line, which makes the
    // comma look like a decimal mark.
    wf.write("in.txt", replaced(replaced(sq, "\n4 0 1\n", "\n4,0,1\n"), "\n3 1 1\n", "\n3, 1, 1\n"));
    EXPECT_EQ(run_timed(wf), 0) << wf.stderr_text();
}

// Every field of delmesh's input has its domain: a value outside it, or two
// boundary points at one place, is refused with the file and the line
// before anything is written; a legal value that is likely a slip gets a
// Note. No written triangle lacks an area in the mesh text's seven digits.
#include <gtest/gtest.h>

#include <algorithm>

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
    in.sf = {1, 1};
    return in;
}

Input shifted(Input in, double dx, int ntotal)
{
    for (auto& [n, p] : in.points)
        p.x += dx;
    in.ntotal = ntotal;
    return in;
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

} // namespace

TEST(DelmeshDomain, RefusedWithFileAndLineBeforeAnythingIsWritten)
{
    const std::string twice_rule =
        ": a loop lists each of its points once, only its first may close it again as its "
        "last entry";
    const std::string sq = square(1, 1, 20, false).text();
    const struct {
        const char* what;
        std::string input;
        std::string message;  // in the log and on standard error
    } rows[] = {
        {"a square closed by a fifth point at the first's place", closed_square({0, 0}).text(),
         "in.txt, line 10: points 1 and 5 of loop 1 lie at one place (0, 0): a place is one "
         "point, listed once in its loop (the last point joins the first without a repeat)"},
        {"a fifth point at the fourth's place", closed_square({0, 1}).text(),
         "in.txt, line 10: points 4 and 5 of loop 1 lie at one place (0, 1): a place is one "
         "point, listed once in its loop (the last point joins the first without a repeat)"},
        {"a point of another loop at a loop point's place", squares_apart().text(),
         "in.txt, line 11: point 2 of loop 1 and point 5 of loop 2 lie at one place (1, 0): a "
         "place is one point, and the loops that meet there list its number"},
        {"a square so far from the origin that seven digits join its corners",
         shifted(square(1, 1, 4, false), 1e7, 4).text(),
         "in.txt, line 7: points 1 and 2 of loop 1 lie at (10000000, 0) and (10000001, 0), one "
         "place in the seven digits of the mesh text: move the model nearer the origin or the "
         "points apart"},
        {"a negative loop count", replaced(sq, "\n1 20\n", "\n-1 20\n"),
         "in.txt, line 2: the loop count -1 is outside 0 to 1000"},
        {"a negative node total", replaced(sq, "\n1 20\n", "\n1 -20\n"),
         "in.txt, line 2: the node total -20 is negative"},
        {"a loop of no node", replaced(sq, "\n4 \n", "\n0 \n"),
         "in.txt, line 3: the loop length 0 is outside 1 to 50010"},
        {"a node number 0", replaced(sq, "1,2,3,4,", "1,2,3,0,"),
         "in.txt, line 4: the node number 0 is outside 1 to 50010"},
        {"a negative point count", replaced(sq, "\n4\n1 0 0", "\n-4\n1 0 0"),
         "in.txt, line 5: the point count -4 is negative"},
        {"a point number 0", replaced(sq, "\n4 0 1\n", "\n0 0 1\n"),
         "in.txt, line 9: the point number 0 is outside 1 to 50010"},
        {"a point number above the limit", replaced(sq, "\n4 0 1\n", "\n50011 0 1\n"),
         "in.txt, line 9: the point number 50011 is outside 1 to 50010"},
        {"a coordinate beyond the reals", replaced(sq, "\n4 0 1\n", "\n4 0 1e400\n"),
         "in.txt, line 9: \"1e400\" is out of the real range"},
        // A typed "1 2 2 4" for "1 2 3 4" meshed a triangle of half the area.
        {"a node number repeated next to itself", replaced(sq, "1,2,3,4,", "1,2,2,4,"),
         "in.txt, line 4: the node number 2 stands twice in loop 1 (its entries 2 and 3)" + twice_rule},
        {"the first number again inside the loop",
         replaced(replaced(sq, "\n4 \n", "\n5 \n"), "1,2,3,4,", "1,2,3,1,4,"),
         "in.txt, line 4: the node number 1 stands twice in loop 1 (its entries 1 and 4)" + twice_rule},
        {"a number again two places on", replaced(sq, "1,2,3,4,", "1,2,4,2,"),
         "in.txt, line 4: the node number 2 stands twice in loop 1 (its entries 2 and 4)" + twice_rule},
        {"a loop of one number three times",
         replaced(replaced(sq, "\n4 \n", "\n3 \n"), "1,2,3,4,", "1,1,1,"),
         "in.txt, line 4: the node number 1 stands twice in loop 1 (its entries 1 and 2)" + twice_rule},
        // Quoted as read, the mark would show a valid "4".
        {"a byte-order mark inside the file", replaced(sq, "\n4 0 1\n", "\n\xEF\xBB\xBF" "4 0 1\n"),
         "in.txt, line 9: \"<U+FEFF>4\" is not an integer: a byte-order mark stands inside the "
         "file"},
        {"a control byte in a number", replaced(sq, "\n4 0 1\n", "\n4 0 1\x01\n"),
         "in.txt, line 9: \"1\\x01\" is not a number"},
        {"a zero-width space in a number", replaced(sq, "\n4 0 1\n", "\n4 0 \xE2\x80\x8B" "1\n"),
         "in.txt, line 9: \"<U+200B>1\" is not a number"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        wf.write("in.txt", r.input);
        wf.write("mesh.txt", "an earlier mesh\n");
        EXPECT_EQ(run_timed(wf), 1);
        EXPECT_NE(wf.read("dm.log").find("  Error. " + r.message + "\n"), std::string::npos)
            << wf.read("dm.log");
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
    far.write("in.txt", shifted(square(1, 1, 40, false), 1e6, 40).text());
    EXPECT_EQ(run_timed(far), 1);
    const std::string log = far.read("dm.log");
    EXPECT_NE(log.find(" ***error in subroutine data***\n ***element "), std::string::npos) << log;
    EXPECT_NE(log.find(" has no area in the seven digits of the mesh text***\n ***its nodes "),
              std::string::npos);
    EXPECT_TRUE(log.ends_with(", on one line in seven digits: move the model nearer the origin, "
                              "or space its boundary points wider***\n"));
    EXPECT_FALSE(far.exists("mesh.txt"));
    EXPECT_FALSE(far.exists("val.txt"));

    // The loop's edge 3-7 runs through its own point 1, typed as node 7
    // without its point (at the origin): the mesh had a flat triangle.
    WorkFolder flat;
    flat.write("in.txt", "typo\n2 6\n4 4\n1 2 3 7\n2 5 6 3\n6\n1 10 10\n2 20 10\n3 20 20\n"
                         "4 10 20\n5 30 10\n6 30 20\n1.0 1.0\n");
    EXPECT_EQ(run_timed(flat), 1);
    EXPECT_TRUE(flat.read("dm.log").ends_with(
        " ***error in subroutine data***\n ***element 2 has no area in the seven digits of the "
        "mesh text***\n ***its nodes 1, 3, 4 at (10, 10), (20, 20), (0, 0) lie on one line: an "
        "edge of a loop runs through another point of the model***\n"))
        << flat.read("dm.log");
    EXPECT_FALSE(flat.exists("mesh.txt"));

    WorkFolder near;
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
         "  Note. point 3 is given twice in in.txt, lines 6 and 9: the later (1, 1) is taken.\n"},
        {"a node total below the boundary nodes", square(1, 4, 10, false).text(),
         "  Note. the node total 10 at in.txt, line 2 is below the 16 boundary nodes: no "
         "interior node is added.\n"},
        {"a loop line longer than its loop", replaced(square(1, 1, 20, false).text(), "1,2,3,4,",
                                                       "1,2,3,4,5"),
         "  Note. in.txt, line 4: the values after the 4 nodes of loop 1 on the line are ignored "
         "(is a count too small?).\n"},
        {"a point more than the point count", replaced(square(1, 1, 20, false).text(), "\n1 \n",
                                                        "\n5 2 2\n1 \n"),
         "  Note. in.txt, line 10: the values after the 1 size factors on the line are ignored "
         "(is a count too small?).\n  Note. in.txt, line 11: the lines from here on follow the "
         "size factors and are not read (is a count too small?).\n"},
        {"a line after the size factors", sq + "5 2 2\n",
         "  Note. in.txt, line 11: the lines from here on follow the size factors and are not "
         "read (is a count too small?).\n"},
        {"blank lines after the size factors", sq + "\n \r\n", ""},
        {"a loop closed by its first number again",
         replaced(replaced(sq, "\n4 \n", "\n5 \n"), "1,2,3,4,", "1,2,3,4,1,"), ""},
        {"a size factor 0", zero.text(),
         "  Note. the size factor 0 of loop 1 at in.txt, line 10 is 0: it counts as 1.0.\n"},
        {"a point that no loop uses", replaced(sq, "\n4\n1 0 0\n", "\n5\n1 0 0\n7 5 5\n"),
         "  Note. point 7 at in.txt, line 7 is in no loop: it is not meshed.\n"},
        {"a model drawn in metres", square(0.05, 1, 20, false).text(),
         "  Note. the boundary points of in.txt span only 0.05: the mesh file is in "
         "millimetres, so a drawing in metres comes out 1000 times too small.\n"},
        {"no loop", "empty\n0 10\n0\n\n",
         "  Note. the loop count 0 at in.txt, line 2 gives an empty mesh: no node and no "
         "element is written.\n"},
        {"a negative size factor", negative.text(),
         "  Note. the size factor -2 of loop 1 at in.txt, line 10 is negative: it counts as "
         "1.0.\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        wf.write("in.txt", r.input);
        EXPECT_EQ(run_timed(wf), 0) << wf.read("dm.log");
        EXPECT_EQ(wf.stderr_text(), r.note);
        EXPECT_NE(wf.read("dm.log").find(r.note), std::string::npos);
        EXPECT_TRUE(wf.exists("mesh.txt"));
    }
}

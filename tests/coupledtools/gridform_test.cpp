// gridform on a hand-written mesh text: the geometry file against a golden
// text, the two path arguments and the errors.
#include <gtest/gtest.h>

#include "missing_file.hpp"

#include <filesystem>

#include "coupled_fixture.hpp"

using namespace coupled_test;

namespace {

// Two triangles and a quadrilateral.
const std::string mesh =
    "TITL\nPlate\nMSIZ\n    3,    6,    1,    1,    3,    6,    1,    1,    4,    1,    1,    1\n"
    "GRID\n"
    "    1,  0.000000E+00,  0.000000E+00,0\n"
    "    2,  1.000000E+01,  0.000000E+00,0\n"
    "    3,  1.000000E+01,  1.000000E+01,0\n"
    "    4,  0.000000E+00,  1.000000E+01,0\n"
    "    5,  2.000000E+01,  0.000000E+00,0\n"
    "    6,  2.500000E+01,  1.000000E+01,0\n"
    "   -1\nCONC\n"
    "    1,  203,    1,    1,    2,    3,    1\n"
    "    2,  203,    1,    1,    3,    4,    1\n"
    "    3,  204,   12,    2,    5,    6,    3,    1\n"
    "   -1\n\n";

// The mesh with its count line's element and node counts replaced.
std::string counted(int elements, int nodes)
{
    // Both counts are right-aligned in five columns, so the new text is as long as the 12
    // characters it replaces and the rest of the line keeps its place. A count of more than five
    // digits would make the padding length wrap. The same two numbers stand again later on the
    // line, and find takes the first pair, which holds the element and node counts.
    std::string m = mesh;
    const std::string e = std::to_string(elements), n = std::to_string(nodes);
    const std::string line = std::string(5 - e.size(), ' ') + e + "," +
                             std::string(5 - n.size(), ' ') + n + ",";
    return m.replace(m.find("    3,    6,"), line.size(), line);
}

std::string header(const std::string& name)
{
    // The name in angle brackets is padded to 80 columns, which leaves room for a name of 78
    // characters. The line break comes on top of the 80.
    std::string h = "<" + name + ">";
    return h + std::string(80 - h.size(), ' ') + "\n";
}

// Coordinates come out as a thousandth of the mesh's, so 10 becomes 1.0E-02. An element keeps its
// number, type and third field, with its three or four nodes on a line of their own; the field
// after the nodes is dropped. Zeros end each list, and the sections for which the mesh has nothing
// hold just that end.
const std::string golden =
    header("t-lcs-data.txt") + "0 0 0" + std::string(75, ' ') + "\n" + header("t-node-data.txt") +
    "       1 0  0.0000000E+00  0.0000000E+00  0.0000000E+00\n"
    "       2 0  1.0000000E-02  0.0000000E+00  0.0000000E+00\n"
    "       3 0  1.0000000E-02  1.0000000E-02  0.0000000E+00\n"
    "       4 0  0.0000000E+00  1.0000000E-02  0.0000000E+00\n"
    "       5 0  2.0000000E-02  0.0000000E+00  0.0000000E+00\n"
    "       6 0  2.5000000E-02  1.0000000E-02  0.0000000E+00\n"
    "0 0 0.0E+00 0.0E+00 0.0E+00\n" +
    header("t-felm-data.txt") +
    "       1 203     1\n       1       2       3\n"
    "       2 203     1\n       1       3       4\n"
    "       3 204    12\n       2       5       6       3\n"
    "0 0 0\n" +
    header("g-belm-data.txt") + "0 0 0\n" + header("g-celm-data.txt") + "0 0 0\n" +
    header("t-fixc-data.txt") + "0 0 0.0 0.0 0 0 0.0\n0 0.0 0.0 0 0.0\n";

std::string replace_first(std::string s, const std::string& from, const std::string& to)
{
    // If the text is not found, find returns npos and replace throws std::out_of_range. A case
    // whose pattern no longer fits the mesh thus fails instead of running on the unchanged text.
    return s.replace(s.find(from), from.size(), to);
}

std::string crlf(const std::string& s)
{
    std::string out;
    for (char c : s)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

} // namespace

TEST(Gridform, WritesTheGeometryFile)
{
    // Both line endings have to give the same bytes, so no carriage return may reach the geometry
    // file.
    for (const std::string& text : {mesh, crlf(mesh)}) {
        WorkFolder wf;
        wf.write("Model.msh", text);
        ASSERT_EQ(wf.run("gridform"), 0);
        EXPECT_EQ(wf.read("Model.geo"), golden);
        EXPECT_EQ(wf.stdout_text(), "");
    }
    // This looks at the expected text itself, to catch a header line of the wrong width there.
    for (const std::string& line : selka_test::lines_of(golden))
        if (line[0] == '<') {
            EXPECT_EQ(line.size(), 80u) << line;
        }
}

TEST(Gridform, TakesTheMeshAndGeometryPaths)
{
    WorkFolder wf;
    wf.write("in.msh", mesh);
    // The input is a bare name, the output a path with the folder in front. With both given, the
    // default Model.geo must not appear.
    ASSERT_EQ(wf.run("gridform", {"in.msh", (wf.path() / "out.geo").string()}), 0);
    EXPECT_EQ(wf.read("out.geo"), golden);
    EXPECT_FALSE(wf.exists("Model.geo"));
}

// Every error leaves no geometry file (an earlier one is gone too) and one
// line on standard error naming the mesh and its line.
TEST(Gridform, ErrorsEndWithStatusOne)
{
    struct Case {
        const char* name;
        std::string text;   // "": no mesh file
        std::string error;
    };
    const std::vector<Case> cases = {
        {"missing mesh", "", "gridform: Error. " + selka_test::cant_open_line("Model.msh") + "\n"},
        {"node without y", mesh.substr(0, mesh.find("    2,  1.0")) + "    2,  1.0\n",
         "gridform: Error. no node number, x and y at Model.msh, line 7.\n"},
        {"quadrilateral without its fourth node",
         mesh.substr(0, mesh.find("    3,  204,")) + "    3,  204,   12,    2,    5,    6\n",
         "gridform: Error. no fourth node at Model.msh, line 16.\n"},
        {"fewer elements than counted", mesh.substr(0, mesh.find("    3,  204,")),
         "gridform: Error. no element number, type, region and three nodes at Model.msh, line 16.\n"},
        {"hex coordinate", replace_first(mesh, "1.000000E+01", "0x1p3"),
         "gridform: Error. no node number, x and y at Model.msh, line 7.\n"},
        {"hex y coordinate", replace_first(mesh, "1.000000E+01,0", "0x10,0"),
         "gridform: Error. no node number, x and y at Model.msh, line 8.\n"},
        {"letters after the node count", replace_first(mesh, "    6,    1,", "    6x,    1,"),
         "gridform: Error. no element and node counts at Model.msh, line 4.\n"},
        {"fourth node beyond the node count",
         replace_first(mesh, "    2,    5,    6,    3,", "    2,    5,    6,    7,"),
         "gridform: Error. element 3 names node 7, not one of the 6 nodes, at Model.msh, line 16.\n"},
        {"node 0", replace_first(mesh, "    1,    3,    4,", "    0,    3,    4,"),
         "gridform: Error. element 2 names node 0, not one of the 6 nodes, at Model.msh, line 15.\n"},
        {"letters after an element's last node",
         replace_first(mesh, "    3,    1\n", "    3x,    1\n"),
         "gridform: Error. no field after the nodes at Model.msh, line 14.\n"},
        // Every reader numbers by position: two lines swapped with their
        // numbers would put node 2 at node 5's place.
        {"two node lines swapped with their numbers",
         replace_first(replace_first(mesh, "    2,  1.000000E+01,  0.000000E+00,0\n",
                                     "    5,  2.000000E+01,  0.000000E+00,0\n"),
                       "    5,  2.000000E+01,  0.000000E+00,0\n    6",
                       "    2,  1.000000E+01,  0.000000E+00,0\n    6"),
         "gridform: Error. node number 5 is not its position 2 in the list: number the lines 1, "
         "2, 3, ... in order at Model.msh, line 7.\n"},
        {"an element numbered off its position", replace_first(mesh, "    2,  203,", "   12,  203,"),
         "gridform: Error. element number 12 is not its position 2 in the list: number the "
         "lines 1, 2, 3, ... in order at Model.msh, line 15.\n"},
        // Counts that disagree with the lines name the count line.
        {"an element count below the element lines", counted(2, 6),
         "gridform: Error. \"-1\" expected after the 2 element lines: the element count 2 of "
         "line 4 is not their number at Model.msh, line 16.\n"},
        {"an element count above the element lines", counted(4, 6),
         "gridform: Error. the section end \"-1\" after 3 element lines: the element count 4 "
         "of line 4 is not their number at Model.msh, line 17.\n"},
        {"a node count below the node lines", counted(3, 5),
         "gridform: Error. \"-1\" expected after the 5 node lines: the node count 5 of line 4 "
         "is not their number at Model.msh, line 11.\n"},
        {"a node count above the node lines", counted(3, 7),
         "gridform: Error. the section end \"-1\" after 6 node lines: the node count 7 of line "
         "4 is not their number at Model.msh, line 12.\n"},
        {"a byte-order mark inside the file",
         replace_first(mesh, "    2,  1.0", "\xEF\xBB\xBF    2,  1.0"),
         "gridform: Error. no node number, x and y: a byte-order mark <U+FEFF> inside the file (a "
         "reader skips one only before the file's first line) at Model.msh, line 7.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder wf;
        if (!c.text.empty())
            wf.write("Model.msh", c.text);
        // Puts an earlier result in place, so the check below shows that a failed run removes it,
        // not merely that it writes none.
        wf.write("Model.geo", "earlier\n");
        EXPECT_EQ(wf.run("gridform"), 1);
        EXPECT_FALSE(wf.exists("Model.geo"));
        EXPECT_EQ(wf.stderr_text(), c.error);
    }
    WorkFolder wf;
    wf.write("Model.msh", mesh);
    // A single path is refused: the program takes both or none. With position 0, rfind can match
    // at the start alone, so the check below asks whether the text begins with the usage line.
    EXPECT_EQ(wf.run("gridform", {"Model.msh"}), 1);
    EXPECT_FALSE(wf.exists("Model.geo"));
    EXPECT_EQ(wf.stderr_text().rfind("usage: gridform [mesh-file geometry-file]\n", 0), 0u);

    // A geometry file named like the mesh would replace it: refused before
    // a file is touched.
    std::filesystem::create_hard_link(wf.path() / "Model.msh", wf.path() / "link.msh");
    // The mesh is named in three ways: by the same text, by another spelling of the path and by a
    // hard link. The link has a name of its own, so comparing the paths as text would not be
    // enough to refuse it.
    for (const char* geo : {"Model.msh", "./Model.msh", "link.msh"}) {
        SCOPED_TRACE(geo);
        const auto before = wf.contents();
        EXPECT_EQ(wf.run("gridform", {"Model.msh", geo}), 1);
        const std::string& err = wf.stderr_text();
        EXPECT_EQ(err.rfind("usage: gridform [mesh-file geometry-file]\n", 0), 0u) << err;
        // Starting the search at size - 2 skips the final line break, so substr gives the last
        // line together with its break.
        EXPECT_EQ(err.substr(err.rfind('\n', err.size() - 2) + 1),
                  std::string("gridform: the output ") + geo + " is also an input\n");
        EXPECT_EQ(wf.contents(), before);
    }
    EXPECT_EQ(wf.read("Model.msh"), mesh);

    // A long path is named whole, not cut at a buffer's end.
    std::string far;
    // Each piece has 25 characters, so 60 of them make 1500, and with the file name the path is
    // 1509 characters long.
    while (far.size() < 1500)
        far += "folder-that-is-not-there/";
    far += "Model.msh";
    EXPECT_EQ(wf.run("gridform", {far, "Model.geo"}), 1);
    EXPECT_EQ(wf.stderr_text(), "gridform: Error. " + selka_test::cant_open_line(far) + "\n");
}

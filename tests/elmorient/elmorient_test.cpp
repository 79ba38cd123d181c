// elmorient runs: clockwise, counter-clockwise and collinear triangles and
// quadrilaterals, head lines kept as written, a whole mesh in modelprep's
// layout, and the inputs it refuses.
#include <gtest/gtest.h>

#include "missing_file.hpp"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "model_writer.hpp"
#include "work_folder.hpp"

using selka_test::WorkFolder;

namespace {

// Builds one node line of at most 80 columns: the number right-aligned in 8, a 0, then x, y and a
// z fixed at 0. The blank flag in the format keeps a place for the sign, so node_line(2, 1e-3,
// 0.0) gives "       2 0  1.0000000E-03  0.0000000E+00  0.0000000E+00" and negative coordinates
// keep the columns aligned.
std::string node_line(int nog, double x, double y)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "%8d 0 % 1.7E % 1.7E % 1.7E\n", nog, x, y, 0.0);
    return buf;
}

// Closing line of a node file, "0 0 0.0E+00 0.0E+00 0.0E+00". It goes after the last node_line,
// since its node number is 0.
std::string node_end()
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d%2d %1.1E %1.1E %1.1E\n", 0, 0, 0.0, 0.0, 0.0);
    return buf;
}

// Turns LF text into CR LF text. The input must hold bare LF ends, because a CR that is already
// there would be doubled.
std::string with_crlf(const std::string& s)
{
    std::string out;
    for (char c : s) {
        // The CR goes in first and the LF itself is appended below, like every other character.
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

// All rows go into one element file, so the run also shows that elements keep their file order (9
// stands before 8) and that a turned element does not affect its neighbours. The copy is compared
// byte for byte.
TEST(Elmorient, OrientationOfTrianglesAndQuadrilaterals)
{
    // Coordinates in metres as modelprep writes them (millimetres / 1000).
    const std::string nodes = node_line(1, 0.0, 0.0) + node_line(2, 1e-3, 0.0) +
                              node_line(3, 0.0, 1e-3) + node_line(4, 1e-3, 1e-3) +
                              node_line(5, 2e-3, 0.0) + node_line(7, -2.5e-4, 1.2e-2) +
                              node_end();
    // head and nodes are free-format input, while out has its node numbers right-aligned in 8
    // columns whatever the input spacing was. out lacks its last newline, which the loop adds.
    struct Row {
        const char* head;    // as written
        const char* nodes;
        const char* out;     // the element's lines in the copy
    };
    // A clockwise element has its second and last nodes exchanged. Element 2 lists 1, 3, 2: the
    // cross product of its edges from node 1 is 0 * 0 - 1e-3 * 1e-3 = -1e-6, so it becomes 1, 2,
    // 3. Element 3 lies on y = 0, gives 0 and stays. In element 6 only the first three nodes are
    // collinear, and it stays too. Element 5 also loses the blanks at the end of its head line.
    const Row rows[] = {
        {"       1 203     1", "       1       2       3", "       1 203     1\n       1       2       3"},
        {"       2 203     1", "       1       3       2", "       2 203     1\n       1       2       3"},
        {"       3 203     1", "       1       2       5", "       3 203     1\n       1       2       5"},
        {"       4 204   102", "       1       2       4       3",
         "       4 204   102\n       1       2       4       3"},
        {"       5 204     1   ", "       1       3       4       2",
         "       5 204     1\n       1       2       4       3"},
        {"       6 204     1", "       1       2       5       4",
         "       6 204     1\n       1       2       5       4"},
        {"  7,203 ,  4", "3 7 1", "  7,203 ,  4\n       3       7       1"},
        // Tabs separate fields; the head line is copied with them.
        {"9\t203\t1", "\t1\t3\t2", "9\t203\t1\n       1       2       3"},
        {"       8 203     1", "       7       3       1", "       8 203     1\n       7       1       3"},
    };
    // Both passes share the same expected text: the copy has LF ends even when the input has CR
    // LF.
    for (const char* eol : {"\n", "\r\n"}) {
        SCOPED_TRACE(eol[0] == '\r' ? "CR LF" : "LF");
        std::string felm, want;
        // Input and expected copy grow in step, so the rows can be reordered or extended without
        // other changes.
        for (const Row& r : rows) {
            felm += std::string(r.head) + "\n" + r.nodes + "\n";
            want += std::string(r.out) + "\n";
        }
        felm += "0 0 0\n";
        want += "0 0 0\n";
        WorkFolder wf;
        wf.write("t-felm-data.txt", eol[0] == '\r' ? with_crlf(felm) : felm);
        wf.write("t-node-data.txt", eol[0] == '\r' ? with_crlf(nodes) : nodes);
        // A failed run ends the test here, since comparing the copy would then only add noise.
        ASSERT_EQ(wf.run("elmorient"), 0);
        EXPECT_EQ(wf.read("n-felm-data.txt"), want);
        EXPECT_EQ(wf.stdout_text(), "");
    }
}

TEST(Elmorient, EmptyElementFileGivesTheClosingLine)
{
    for (const char* felm : {"", "0 0 0\n"}) {
        WorkFolder wf;
        wf.write("t-felm-data.txt", felm);
        // One node is enough here, because no element refers to any.
        wf.write("t-node-data.txt", node_line(1, 0.0, 0.0) + node_end());
        // The old text is longer than the 6 bytes expected, so writing over it without truncating
        // would leave a tail and fail the comparison.
        wf.write("n-felm-data.txt", "an older copy, longer than the new one\n");
        ASSERT_EQ(wf.run("elmorient"), 0);
        EXPECT_EQ(wf.read("n-felm-data.txt"), "0 0 0\n");
    }
}

TEST(Elmorient, WholeMeshComesOutCounterClockwise)
{
    // A distorted mesh of both element shapes with every other element
    // turned clockwise; in the copy every element has a positive area.
    for (int type : {203, 204}) {
        SCOPED_TRACE(type);
        selka_test::Model m = selka_test::grid_model(type, 6, 5, 0.01, 0.06, 0.05, 0.2);
        // Elements at even indices are turned in m itself before it is written, so m.elems later
        // holds the input order of the nodes, not the expected one.
        for (std::size_t i = 0; i < m.elems.size(); i += 2) {
            auto& n = m.elems[i].nodes;
            // Exchanging the second and last nodes reverses the direction but keeps the starting
            // node: 1 2 3 becomes 1 3 2, and 1 2 4 3 becomes 1 3 4 2.
            std::swap(n[1], n[n.size() - 1]);
        }
        WorkFolder wf;
        selka_test::write_mesh(wf, m);
        ASSERT_EQ(wf.run("elmorient"), 0);
        std::istringstream in(wf.read("n-felm-data.txt"));
        std::size_t count = 0;
        int noe = 0, t = 0, nop = 0;
        // All three fields are read before noe is tested, so the closing line also sets t and nop
        // to 0.
        while (in >> noe >> t >> nop && noe != 0) {
            const int nn = t == 203 ? 3 : 4;
            std::vector<int> nodes(nn);
            for (int& g : nodes)
                in >> g;
            // The copy must keep the element order, as count is used to find the matching element
            // in m.
            ASSERT_EQ(noe, m.elems[count].noe);
            double area2 = 0.0;   // twice the signed area of the polygon
            for (int k = 0; k < nn; ++k) {
                // Node numbers start at 1 and the vector at 0; this relies on node g being stored
                // at index g - 1.
                const auto& p = m.nodes[nodes[k] - 1];
                const auto& q = m.nodes[nodes[(k + 1) % nn] - 1];
                // Shoelace sum over the edges, with the modulo above closing the polygon. For
                // (0,0), (1,0), (0,1) it gives 0 + 1 + 0 = 1, twice the area 0.5; the reverse
                // order gives -1.
                area2 += p.x * q.y - q.x * p.y;
            }
            EXPECT_GT(area2, 0.0) << "element " << noe;
            // Turning an element must not change the node it starts from.
            EXPECT_EQ(nodes[0], m.elems[count].nodes[0]);
            ++count;
        }
        EXPECT_EQ(count, m.elems.size());
        // Only a closing line that was read leaves 0 here; a copy that ends without it would leave
        // t at 203 or 204.
        EXPECT_EQ(t, 0);
    }
}

TEST(Elmorient, RefusedInputsWriteNothing)
{
    // This element file and the node file below form a valid pair. Rows replace one of them at a
    // time, so the message can come only from the replaced file.
    const std::string felm = "       1 203     1\n       1       2       3\n0 0 0\n";
    const std::string nodes = node_line(1, 0.0, 0.0) + node_line(2, 1e-3, 0.0) +
                              node_line(3, 0.0, 1e-3) + node_end();
    struct Row {
        const char* name;
        std::string felm;    // "-": the file is missing
        std::string nodes;
        std::string message; // the one line on standard error after "elmorient: "
    };
    // In the head line row, 12 columns and 67 blanks put the 1 of "10" in column 80 and its 0 in
    // column 81. A real is checked against the 32-bit real range before the integer range, so 1e39
    // and 1e10 as node numbers give different messages. In the last row each coordinate fits 32
    // bits, but 6e37 * 3e37 = 1.8e75 does not.
    const Row rows[] = {
        {"missing elements", "-", nodes, "Error. " + selka_test::cant_open_line("t-felm-data.txt")},
        {"missing nodes", felm, "-", "Error. " + selka_test::cant_open_line("t-node-data.txt")},
        {"node number above 1000000", felm, node_line(1000001, 0.0, 0.0) + node_end(),
         "Error. node no. over the limit at t-node-data.txt, line 1."},
        {"element node above 1000000", "       1 203     1\n       1 1000001       3\n0 0 0\n", nodes,
         "Error. node no. over the limit at t-felm-data.txt, line 2."},
        // Fields that are no numbers never read as 0, and none beyond its
        // type's range is copied as written.
        {"letters for a node number", "       1 203     1\n       1       x       3\n0 0 0\n", nodes,
         "Error. field 2 is no number at t-felm-data.txt, line 2."},
        {"element number inf", "     inf 203     1\n       1       2       3\n0 0 0\n", nodes,
         "Error. field 1 is no number at t-felm-data.txt, line 1."},
        {"property nan", "       1 203   nan\n       1       2       3\n0 0 0\n", nodes,
         "Error. field 3 is no number at t-felm-data.txt, line 1."},
        {"element number 1e309", "   1e309 203     1\n       1       2       3\n0 0 0\n", nodes,
         "Error. field 1 is beyond the 32-bit real range at t-felm-data.txt, line 1."},
        {"property 1e39", "       1 203  1e39\n       1       2       3\n0 0 0\n", nodes,
         "Error. field 3 is beyond the 32-bit real range at t-felm-data.txt, line 1."},
        {"element number 2147483648", "2147483648 203 1\n       1       2       3\n0 0 0\n", nodes,
         "Error. field 1 is beyond the 32-bit integer range at t-felm-data.txt, line 1."},
        {"property 2147483648", "       1 203 2147483648\n       1       2       3\n0 0 0\n",
         nodes, "Error. field 3 is beyond the 32-bit integer range at t-felm-data.txt, line 1."},
        {"type 203.5", "       1 203.5     1\n       1       2       3\n0 0 0\n", nodes,
         "Error. field 2 is no whole number at t-felm-data.txt, line 1."},
        // Near 0 it would read as the 0 that ends the list.
        {"element number 1e-50", "   1e-50 203     1\n       1       2       3\n0 0 0\n", nodes,
         "Error. field 1 is no whole number at t-felm-data.txt, line 1."},
        {"node number 1e10 in a node line", "       1 203     1\n       1    1e10       3\n0 0 0\n",
         nodes, "Error. field 2 is beyond the 32-bit integer range at t-felm-data.txt, line 2."},
        {"node number 1e39 in the node file", felm, "    1e39 0  0.0E+00  0.0E+00  0.0E+00\n" + node_end(),
         "Error. field 1 is beyond the 32-bit real range at t-node-data.txt, line 1."},
        {"z abc in the node file", felm, node_line(1, 0.0, 0.0) + "       2 0  1.0E-03  0.0E+00  abc\n" +
         node_line(3, 0.0, 1e-3) + node_end(),
         "Error. field 5 is no number at t-node-data.txt, line 2."},
        // Columns past 80 are not read: a number cut there is another one
        // (property 10 as 1, y 1.0E-03 as 1).
        {"head line past column 80", "       1 203" + std::string(67, ' ') + "10\n       1       2       3\n0 0 0\n",
         nodes, "Error. text past column 80 at t-felm-data.txt, line 1."},
        {"node line past column 80", felm, node_line(1, 0.0, 0.0) + node_line(2, 1e-3, 0.0) +
         "       3 0  0.0E+00" + std::string(60, ' ') + "1.0E-03\n" + node_end(),
         "Error. text past column 80 at t-node-data.txt, line 3."},
        {"quadrilateral with three nodes", "       1 204     1\n       1       2       3\n0 0 0\n", nodes,
         "Error. node line with too few node numbers at t-felm-data.txt, line 2."},
        {"head line without its property", "       1 203\n       1       2       3\n0 0 0\n", nodes,
         "Error. element line without its number, type and property at t-felm-data.txt, line 1."},
        {"file cut after a head line", "       1 203     1\n", nodes,
         "Error. the file ends before the node line at t-felm-data.txt, line 2."},
        {"node line without y", felm, "       1 0  0.0000000E+00\n" + node_end(),
         "Error. node line without its number and coordinates at t-node-data.txt, line 1."},
        {"coordinate beyond 32 bits", felm, "       1 0  1.0E+39  0.0E+00  0.0E+00\n" + node_end(),
         "Error. field 3 is beyond the 32-bit real range at t-node-data.txt, line 1."},
        // A node the node file lacks would be taken at the origin.
        {"triangle node missing", "       1 203     1\n       1       2       3\n"
         "       2 203     1\n       1       2       9\n0 0 0\n", nodes,
         "Error. element 2 names node 9, which is not in t-node-data.txt, at t-felm-data.txt, line 4."},
        {"fourth node missing", "       7 204     1\n       1       2       3       4\n0 0 0\n", nodes,
         "Error. element 7 names node 4, which is not in t-node-data.txt, at t-felm-data.txt, line 2."},
        {"node 0", "       1 203     1\n       0       2       3\n0 0 0\n", nodes,
         "Error. element 1 names node 0, which is not in t-node-data.txt, at t-felm-data.txt, line 2."},
        {"cross product beyond 32 bits", felm,
         node_line(1, -3e37, 0.0) + node_line(2, 3e37, 0.0) + node_line(3, 0.0, 3e37) + node_end(),
         "Error. the orientation of element 1 is not a finite 32-bit number (t-felm-data.txt)."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        WorkFolder wf;
        if (r.felm != "-")
            wf.write("t-felm-data.txt", r.felm);
        if (r.nodes != "-")
            wf.write("t-node-data.txt", r.nodes);
        // A copy of an earlier run must not pass for this one's.
        wf.write("n-felm-data.txt", "earlier copy\n");
        EXPECT_EQ(wf.run("elmorient"), 1);
        // The whole stream is compared, so a second message or a missing newline fails as well.
        EXPECT_EQ(wf.stderr_text(), std::string("elmorient: ") + r.message + "\n");
        EXPECT_EQ(wf.stdout_text(), "");
        EXPECT_FALSE(wf.exists("n-felm-data.txt"));
        EXPECT_EQ(wf.exists("t-felm-data.txt"), r.felm != "-");   // never created
        EXPECT_EQ(wf.exists("t-node-data.txt"), r.nodes != "-");
    }
}

TEST(Elmorient, ElementCountLimit)
{
    // The 1,000,001st element is refused at its head line (line 2,000,001),
    // so 1,000,000 pass; nothing is written.
    std::string felm;
    // Each element takes 14 bytes, 8 for "1 203 1" and 6 for "1 2 3" with their newlines; the 8
    // extra bytes hold the closing line.
    felm.reserve(1000001u * 14 + 8);
    for (int i = 0; i < 1000001; ++i)
        felm += "1 203 1\n1 2 3\n";
    felm += "0 0 0\n";
    WorkFolder wf;
    wf.write("t-felm-data.txt", felm);
    // Nodes 2 and 3 are left out on purpose of the node file: the expected message requires the
    // count limit to be reported ahead of missing nodes.
    wf.write("t-node-data.txt", node_line(1, 0.0, 0.0) + node_end());
    EXPECT_EQ(wf.run("elmorient"), 1);
    EXPECT_FALSE(wf.exists("n-felm-data.txt"));
    EXPECT_EQ(wf.stderr_text(),
              "elmorient: Error. more than 1000000 elements at t-felm-data.txt, line 2000001.\n");
}

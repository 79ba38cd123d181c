// probeheat end to end: linear temperatures on triangles and
// quadrilaterals, the diagonal of a quadrilateral, shared edges, points
// outside (warned of, status 2), the step and point order, and the refused
// inputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msh_fixture.hpp"
#include "probe_full_fixture.hpp"
#include "work_folder.hpp"

using namespace probe_full;
using selka_test::lines_of;
using selka_test::MshElem;
using selka_test::MshNode;
using selka_test::WorkFolder;

namespace {

// The order is the one the usage line names: control, output, geometry, post, log. The tests write
// the first, third and fourth under these names and read the other two back.
const std::vector<std::string> args = {"ctl.txt", "out.csv", "Model.msh", "Temp.pst", "heat.log"};

// "Temp.pst": nstep, then per node its temperatures at every step.
template <class T>
std::string temp_pst(const std::vector<MshNode>& nodes, int nstep, T temp)
{
    // Node ids are the position in `nodes` plus one, so the list must be the one given to msh_text
    // for ids and temperatures to match. The mesh holds millimetres and `temp` takes metres, hence
    // the factor 0.001. `temp` gets the step counted from 1.
    std::string s = "TEMP\n" + std::to_string(nstep) + "\nNODE\n";
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        s += std::to_string(i + 1) + "\n";
        // All steps of a node stand on one line: a comma follows each value but the last, which
        // ends the line. With nstep = 2 a node gives "10, 20".
        for (int k = 1; k <= nstep; ++k)
            s += num(temp(k, nodes[i].x * 0.001, nodes[i].y * 0.001)) + (k < nstep ? ", " : "\n");
    }
    return s + "   -1\n";
}

// Thirteen columns fit a sign, seven digits and the exponent: -273 fills them as "-2.730000E+02",
// while 5e-3 gets a leading blank. The expected lines therefore join fields with a bare comma.
std::string fmt13(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%13.6E", v);
    return buf;
}

} // namespace

// A field linear in x and y is reproduced by linear interpolation whichever triangle holds the
// point, so one formula serves both meshes. The factor s doubles the second step, which shows a
// mix-up of steps.
TEST(Probeheat, LinearTemperatureOnTrianglesAndQuadrilaterals)
{
    auto temp = [](int s, double x, double y) { return s * (10 + 100 * x + 50 * y); };
    // The same points, in metres, as in the control file below; the two lists must be changed
    // together.
    const double pts[3][2] = {{0.0123, 0.0071}, {0.005, 0.005}, {0.0177, 0.0161}};
    for (bool triangles : {true, false}) {
        std::vector<MshNode> nodes;
        std::vector<MshElem> elems;
        selka_test::msh_grid(2, 2, 10.0, triangles, [](int, int) { return 1; }, nodes, elems);
        WorkFolder w;
        w.write("Model.msh", selka_test::msh_text(nodes, elems));
        w.write("Temp.pst", temp_pst(nodes, 2, temp));
        // The first line separates its fields with commas and the others with blanks; both forms
        // must be read. The 0 ends the list.
        w.write("ctl.txt", "1, 0.0123, 0.0071\n2 0.005 0.005\n3 0.0177 0.0161\n0\n");
        ASSERT_EQ(w.run("probeheat", args), 0) << w.read("heat.log");
        const std::vector<std::string> out = lines_of(w.read("out.csv"));
        ASSERT_EQ(out.size(), 6u);
        for (int s = 1; s <= 2; ++s)
            for (int p = 0; p < 3; ++p) {
                // The output runs through all points of one step before the next step. Step 2,
                // point index 1 is line (2 - 1) * 3 + 1 = 4, counted from 0.
                const std::vector<double> v = numbers(out[static_cast<std::size_t>((s - 1) * 3 + p)]);
                ASSERT_EQ(v.size(), 4u);
                const double want = temp(s, pts[p][0], pts[p][1]);
                // Seven printed digits round by at most 5e-7 of the value, so a relative 1e-6
                // leaves room for that and little else.
                EXPECT_NEAR(v[3], want, 1e-6 * want) << triangles << " step " << s << " point " << p;
            }
        // Point 2 at step 1: 10 + 100 * 0.005 + 50 * 0.005 = 10.75. The whole line is compared, so
        // column widths and separators are fixed too.
        EXPECT_EQ(out[1], " 5.000000E-03, 5.000000E-03, 0.000000E+00, 1.075000E+01");
        const std::string log = w.read("heat.log");
        // rfind with position 0 matches at the start of the log only. The text stops at the equals
        // sign, which leaves the mesh bounds unchecked.
        EXPECT_EQ(log.rfind("\n===      probeheat Version 1.2 (090307)    === \n"
                            "============================================= \n\n"
                            "=== start rdgeo ===\n"
                            " maxe,maxg,gmin,gmax=",
                            0),
                  0u);
        // The number after ncon is the corner count of the element found, 3 or 4 with the mesh
        // type.
        EXPECT_NE(log.find("=== start rdpos ===\n === start rdpost at itstep ===           1\n"
                           "=== start inter ===\nstart new point\n"
                           "Search id,x,y,z=     1 1.230000E-02 7.100000E-03 0.000000E+00\n"
                           "=== start search ===\n ncon=           " +
                           std::string(triangles ? "3" : "4")),
                  std::string::npos)
            << log;
        // 21.5 is twice the 10.75 of step 1, so this line can only come from the second step. The
        // new point after it shows that the run went on to point 3.
        EXPECT_NE(log.find("Resul id,x,y,z,v=     2 5.000000E-03 5.000000E-03 0.000000E+00"
                           " 2.150000E+01\nstart new point\n"),
                  std::string::npos);
        const std::string end = "\n===      program end                      === \n";
        EXPECT_EQ(log.substr(log.size() - end.size()), end);
    }
}

// The values tell the possible splits apart. At (0.8, 0.7) this diagonal gives 0.8 + 0.7 - 1 =
// 0.5, the other one would give 0.7 and a bilinear form 0.56. At (0.2, 0.3) they give 0, 0.2 and
// 0.06.
TEST(Probeheat, QuadrilateralSplitsOnItsSecondToFourthDiagonal)
{
    // A 1 m square with T = x y at its corners: T = 0 on the triangle of
    // corners 1, 2, 4 and x + y - 1 on that of 2, 3, 4.
    WorkFolder w;
    const std::vector<MshNode> nodes = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    w.write("Model.msh", selka_test::msh_text(nodes, {{204, 1, {1, 2, 3, 4}}}));
    w.write("Temp.pst", temp_pst(nodes, 1, [](int, double x, double y) { return x * y; }));
    w.write("ctl.txt", "1 0.8 0.7\n2 0.2 0.3\n0\n");
    ASSERT_EQ(w.run("probeheat", args), 0) << w.read("heat.log");
    const std::vector<std::string> out = lines_of(w.read("out.csv"));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(numbers(out[0])[3], 0.5, 1e-6);
    // Exact equality holds here because the three corners used all have temperature 0, so no
    // rounding enters.
    EXPECT_EQ(numbers(out[1])[3], 0.0);
    // Each corner line holds the local number, x, y in metres and the temperature. The order is
    // that of the element's node list, on which the choice of diagonal rests.
    EXPECT_NE(w.read("heat.log").find(" ncon=           4\n"
                                      "        1 1.000000E+00 0.000000E+00 0.000000E+00\n"
                                      "        2 1.000000E+00 1.000000E+00 1.000000E+00\n"
                                      "        3 0.000000E+00 1.000000E+00 0.000000E+00\n"
                                      "        4 0.000000E+00 0.000000E+00 0.000000E+00\n"
                                      "=== start matrix ===\n"),
              std::string::npos)
        << w.read("heat.log");
}

TEST(Probeheat, SharedEdgesOutsidePointsAndClockwiseTriangles)
{
    // Triangles 1-2-3 and 1-3-4 share the edge 1-3; triangle 5 is
    // clockwise and holds nothing. T = 20 + 10 x (x in metres).
    WorkFolder w;
    // Nodes 5 to 7 lie one metre to the right of the square, so their triangle shares no edge or
    // corner with the other two.
    const std::vector<MshNode> nodes = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {2000, 0},
                                        {3000, 0}, {2000, 1000}};
    w.write("Model.msh", selka_test::msh_text(nodes, {{203, 1, {1, 2, 3}},
                                                      {203, 1, {1, 3, 4}},
                                                      {203, 1, {5, 7, 6}}}));
    // The step is ignored, so both steps must give the same values and the loop below can use one
    // set of numbers.
    w.write("Temp.pst", temp_pst(nodes, 2, [](int, double x, double) { return 20 + 10 * x; }));
    // Point 1 is the middle of the shared edge. Point 2 lies within the outline of the clockwise
    // triangle (0.2 + 0.3 < 1 from its corner at x = 2), so only the node order keeps it out.
    // Point 3 is left of the whole mesh.
    w.write("ctl.txt", "1 0.5 0.5\n2 2.2 0.3\n3 -1 0.5\n0\n");
    // -273 is no temperature: each point outside is warned of once.
    ASSERT_EQ(w.run("probeheat", args), 2) << w.read("heat.log");
    const std::string warnings =
        " Warning. point 2 (2.200000E+00, 3.000000E-01) lies in no element: its temperatures "
        "are written as -273.\n"
        " Warning. point 3 (-1.000000E+00, 5.000000E-01) lies in no element: its temperatures "
        "are written as -273.\n";
    // Equality, not a search: with two steps, a warning given per step would appear twice and fail
    // here.
    EXPECT_EQ(w.stderr_text(), warnings);
    EXPECT_NE(w.read("heat.log").find(warnings.substr(0, warnings.find('\n') + 1)),
              std::string::npos);
    const std::vector<std::string> out = lines_of(w.read("out.csv"));
    ASSERT_EQ(out.size(), 6u);
    // Points outside keep their line, so each step still takes three lines and 3 * s is the first
    // line of step s.
    for (int s = 0; s < 2; ++s) {
        EXPECT_NEAR(numbers(out[static_cast<std::size_t>(3 * s)])[3], 25.0, 1e-5);
        // The coordinates are expected as 32-bit reals; 2.2f and 2.2 agree in the seven digits
        // printed.
        EXPECT_EQ(out[static_cast<std::size_t>(3 * s + 1)],
                  fmt13(2.2f) + "," + fmt13(0.3f) + "," + fmt13(0.0) + "," + fmt13(-273.0));
        EXPECT_EQ(numbers(out[static_cast<std::size_t>(3 * s + 2)])[3], -273.0);
    }
    // On the shared edge the first triangle is taken: its corner 2 is (1, 0).
    EXPECT_NE(w.read("heat.log").find("Search id,x,y,z=     1 5.000000E-01 5.000000E-01 0.000000E+00\n"
                                      "=== start search ===\n ncon=           3\n"
                                      "        1 0.000000E+00 0.000000E+00 2.000000E+01\n"
                                      "        2 1.000000E+00 0.000000E+00 3.000000E+01\n"),
              std::string::npos);
}

// Most cases start from one good mesh and post file and spoil a single thing, so the refusal has
// one cause. The usual control file is a bare 0, which shows that the refusal needs no point to be
// looked up.
TEST(Probeheat, RefusedInputsEndWithTheirLine)
{
    std::vector<MshNode> nodes;
    std::vector<MshElem> elems;
    selka_test::msh_grid(1, 1, 10.0, true, [](int, int) { return 1; }, nodes, elems);
    const std::string msh = selka_test::msh_text(nodes, elems);
    auto flat = [](int, double, double) { return 5.0; };
    const std::string pst = temp_pst(nodes, 1, flat);
    // Meshes and post files past the tables' limits.
    std::vector<MshNode> many(30001, MshNode{0, 0});
    // Three nodes are enough for one proper triangle, so the cases built on them fail on their
    // elements and not on the nodes.
    std::vector<MshNode> three = {{0, 0}, {10, 0}, {0, 10}};
    std::vector<MshElem> tri(60001, MshElem{203, 1, {1, 2, 3}});
    // No -1 follows the records: the run must stop at the record over the limit, before it looks
    // for the end of the block.
    std::string big_pst = "TEMP\n1\nNODE\n";
    for (int i = 1; i <= 30001; ++i)
        big_pst += std::to_string(i) + "\n5\n";
    // The full node table, so that the post file's ids stay in step up to
    // its limit.
    std::vector<MshNode> full(30000, MshNode{0, 0});
    const std::string full_msh = selka_test::msh_text(full, {{203, 1, {1, 2, 3}}});
    std::string fewer = pst;
    fewer.erase(fewer.rfind("4\n"));
    fewer += "   -1\n";
    std::string far_node = msh;
    // "30001" replaces the five columns of "    4", so the line keeps its width and only the
    // number changes.
    far_node.replace(far_node.find("\n    4,") + 1, 5, "30001");
    // Node 1 on line 6, element 1 on line 12.
    std::string no_z = msh;
    // Two characters go, the comma and the 0; the line end stays, so the node's line is short but
    // not joined to the next.
    no_z.erase(no_z.find(",0\n"), 2);
    std::string no_one = msh;
    // The search starts at CONC so that no node line is hit. Six characters go and the line end
    // stays.
    no_one.erase(no_one.find(",    1\n", no_one.find("CONC")), 6);

    struct Case {
        const char* name;
        std::string msh, pst, ctl;   // empty: the file is missing
        std::string line;   // the log's last lines, before the form when given
        // A refused record or field in the one form: the log's last line
        // after `line`, and the error on standard error.
        std::string form = "";
    };
    const Case cases[] = {
        {"missing control", msh, pst, "", "** error,can't open input file : ctl.txt\n"},
        {"missing geometry", "", pst, "0\n", "** error,can't open input file : Model.msh\n"},
        {"missing post file", msh, "", "0\n", "** error,can't open input file : Temp.pst\n"},
        {"30001 nodes", selka_test::msh_text(many, {}), pst, "0\n",
         "** error,geom data over limit in rdgeo\n"},
        {"node number 30001", far_node, pst, "0\n", "** error,node number over limit in rdgeo\n"},
        {"60001 elements", selka_test::msh_text(three, tri), pst, "0\n",
         "** error,conc data over limit in rdgeo\n"},
        {"no element", selka_test::msh_text(three, {}), pst, "1 0.001 0.001\n0\n",
         "** error,no element data in rdgeo\n"},
        {"element node missing", selka_test::msh_text(three, {{203, 1, {1, 2, 4}}}), pst, "0\n",
         "** error,element node not in geometry in rdgeo\n"},
        {"1001 steps", msh, "TEMP\n1001\nNODE\n", "0\n",
         "** error,TimeStep data over limit in rdpos\n",
         "step count \"1001\" above 1000 at Temp.pst, line 2"},
        // Every point would have no line: an empty output passing for one.
        {"0 steps", msh, "TEMP\n0\nNODE\n1\n\n-1\n", "1 0.001 0.001\n0\n",
         "** error,TimeStep data zero in rdpos\n",
         "step count \"0\" below 1: the file holds no step at Temp.pst, line 2"},
        // Read as 2 and 5 the line would give every later step its
        // neighbour's temperature.
        {"a decimal comma among the temperatures", msh,
         "TEMP\n2\nNODE\n1\n2,5, 6.0\n-1\n", "0\n",
         "      Error. temperature 1 of node 1 \"2,5\" is no number: a decimal comma (the "
         "decimal mark is a point, 2.5; a comma separates fields, so this reads as 2 and 5) at "
         "Temp.pst, line 5.\n"},
        {"30001 post records", full_msh, big_pst, "0\n",
         "** error,post data over limit in rdpost\n"},
        {"one post record fewer", msh, fewer, "0\n",
         "** error,different number of geom vs post data\n",
         "the post file ends its node records after 3 of the 4 nodes of the geometry: a record "
         "left out, or a file of another model at Temp.pst, line 10"},
        // The second temperature would be read from the next line.
        {"temperatures cut short", msh, "TEMP\n2\nNODE\n1\n5\n", "0\n",
         "** error,the line of node 1 holds 1 of its 2 temperatures in rdpost at Temp.pst, "
         "line 5\n"},
        // z would be node 2's number and node 2 lost with the rest of its line.
        {"a node line without its z", no_z, pst, "0\n",
         "** error,the line of node 1 lacks its x, y, z in rdgeo at Model.msh, line 6\n"},
        {"a triangle line without its final 1", no_one, pst, "0\n",
         "** error,the line of element 1 lacks its type, region and four nodes in rdgeo at "
         "Model.msh, line 12\n"},
        {"a point that is not a number", msh, pst, "1 0.001 zero\n0\n",
         "ctl.txt, line 1: \"zero\" is not a number\n",
         "y (m) \"zero\" is no number at ctl.txt, line 1"},
    };
    // A new folder for every case keeps a file of the case before from standing in for one that
    // should be missing.
    for (const Case& c : cases) {
        WorkFolder w;
        if (!c.msh.empty())
            w.write("Model.msh", c.msh);
        if (!c.pst.empty())
            w.write("Temp.pst", c.pst);
        if (!c.ctl.empty())
            w.write("ctl.txt", c.ctl);
        EXPECT_EQ(w.run("probeheat", args), 1) << c.name;
        const std::string log = w.read("heat.log");
        // The form stands on its own indented line and ends with a full stop, which the table
        // leaves out.
        const std::string tail = c.form.empty() ? c.line
                                                : c.line + "             " + c.form + ".\n";
        // This must stop the test: with a log shorter than the tail the unsigned difference below
        // would wrap and substr would throw.
        ASSERT_GE(log.size(), tail.size()) << c.name;
        EXPECT_EQ(log.substr(log.size() - tail.size()), tail) << c.name << "\n" << log;
        if (!c.form.empty()) {
            EXPECT_NE(w.stderr_text().find("probeheat: Error. " + c.form + "."),
                      std::string::npos)
                << c.name << w.stderr_text();
        }
    }

    WorkFolder w;
    // The log argument is left out. Four arguments must give status 1 and a standard error that
    // opens with the usage line.
    EXPECT_EQ(w.run("probeheat", {"ctl.txt", "out.csv", "Model.msh", "Temp.pst"}), 1);
    EXPECT_EQ(w.stderr_text().rfind("usage: probeheat control output geometry post log\n", 0),
              0u)
        << w.stderr_text();
}

// The probe tools' post, point and mesh files taken only whole and in step
// with the mesh: a value line or an id line written twice, a wrong number,
// a block or a point list without its end line, a record whose line lacks
// its values, a cut element block, a number beyond the count line, a post
// file of another model and tables the count line cannot have each end the
// run with 1, the error with the file and line, and no output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../probe_full/probe_full_fixture.hpp"
#include "probe_files.hpp"
#include "work_folder.hpp"

using selka_test::bin_dir;

using namespace probe_files;
using selka_test::WorkFolder;

namespace {

using Inputs = GridInputs;

struct Case {
    const char* name;
    const Tool* tool;
    std::string msh, post;
    std::string error;   // the log's error line
    std::string where;   // the file and line on standard error
    std::string pin = "1 0.005 0.005\n0\n";
    // Run in an address space of 1 GB, where tables of a billion nodes
    // cannot be had whatever memory the machine has.
    bool capped = false;
};

void run_case(const Case& c)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer reserves more address space than the cap.
    if (c.capped)
        return;
#endif
    WorkFolder w;
    w.write("Model.msh", c.msh);
    w.write(c.tool->post, c.post);
    w.write("Model.pin", c.pin);
    w.write("out.field", "an earlier run's values\n");
    const std::string what = std::string(c.name) + " (" + c.tool->program + ")";
    std::vector<std::string> args = command(*c.tool);
    std::string program = c.tool->program;
    if (c.capped) {
        args.insert(args.begin(), {"--as=1000000000", (bin_dir() / program).string()});
        program = "/usr/bin/prlimit";
    }
    EXPECT_EQ(w.run(program, args), 1) << what;
    const std::string log = w.read("probe.log");
    EXPECT_NE(log.find(c.error), std::string::npos) << what << ":\n" << log;
    EXPECT_NE(w.stderr_text().find(c.where), std::string::npos) << what << ": "
                                                                 << w.stderr_text();
    EXPECT_FALSE(w.exists("out.field")) << what;
}

} // namespace

TEST(ProbeInputChecks, PostFilesOutOfStepWithTheMesh)
{
    const Inputs in;
    // Temp.pst: node k's number on line 2 k + 2, its value on 2 k + 3
    // (node 1: "10" on line 5), -1 on line 22. Model.pst: node k's number
    // on line 2 k, element j's on 2 j + 20, -1 on line 30.
    const std::string temp_doubled = doubled_line(in.temp, 5);
    const std::string temp_wrong_id = with_line(in.temp, 8, "2");
    const std::string temp_no_end = with_line(in.temp, 22, nullptr);
    const std::string illegal_node = "   Error. in rd_pst ... node-format is illegal. \n";
    const Case cases[] = {
        // The doubled "10" is read where node 2's number is due.
        {"value line doubled", &probeheat, in.msh, temp_doubled,
         "** error,post data id 10 at the place of geom node 2 in rdpost at Temp.pst, line 6\n",
         "Temp.pst, line 6"},
        {"value line doubled", &probeheat2, in.msh, temp_doubled, illegal_node,
         "node number \"10\" is beyond the 9 nodes of the mesh Model.msh: the post file holds "
         "nodes the mesh has not, so it belongs to another model, or a line is written twice "
         "or lost at Temp.pst, line 6."},
        {"value line doubled", &probeval2, in.msh, doubled_line(in.model, 3),
         "      Error. illegal integer parameter. ip = 1 \n",
         "node number \"1.000000\" is no integer: a decimal number where an integer is due at "
         "Model.pst, line 4."},
        {"node 3 numbered 2", &probeheat, in.msh, temp_wrong_id,
         "** error,post data id 2 at the place of geom node 3 in rdpost at Temp.pst, line 8\n",
         "Temp.pst, line 8"},
        {"node 3 numbered 2", &probeheat2, in.msh, temp_wrong_id, illegal_node,
         "node number \"2\" follows node 2: the numbers ascend, so a record is written twice or a "
         "value line is lost at Temp.pst, line 8."},
        {"node 3 numbered 2", &probeval2, in.msh, with_line(in.model, 6, "2"), illegal_node,
         "node number \"2\" follows node 2: the numbers ascend, so a record is written twice or a "
         "value line is lost at Model.pst, line 6."},
        // Nodes 3 to 6 passed over: the first has no record.
        {"node 3 numbered 7", &probeval2, in.msh, with_line(in.model, 6, "7"),
         "   Error. in rd_pst ... no record of node 3. \n", "at Model.pst, line 6: 7"},
        // A record left out would count as 0 in the fit or the averages.
        {"node 9 left out", &probeval2, in.msh,
         with_line(with_line(in.model, 19, nullptr), 18, nullptr),
         "   Error. in rd_pst ... no record of node 9. \n",
         "Error. the node records end at node 8, before node 9 of the 9 nodes of the mesh "
         "Model.msh: the post file belongs to a smaller model, or its last lines are lost, at "
         "Model.pst, line 18."},
        {"element 2 left out", &probeval2, in.msh,
         with_line(with_line(in.model, 25, nullptr), 24, nullptr),
         "   Error. in rd_pst ... no record of elem 2. \n", "at Model.pst, line 24: 3"},
        {"element 2 numbered 1", &probeval2, in.msh, with_line(in.model, 24, "1"),
         "   Error. in rd_pst ... elem-format is illegal. \n",
         "element number \"1\" follows element 1: the numbers ascend, so a record is written "
         "twice or a value line is lost at Model.pst, line 24."},
        {"no end line", &probeheat, in.msh, temp_no_end,
         "** error,end of file before the -1 ending the post data in rdpost at Temp.pst, "
         "line 22\n",
         "Temp.pst, line 22"},
        {"no end line", &probeheat2, in.msh, temp_no_end,
         "      Error. EOF found in data line. \n", "at Temp.pst, line 22."},
        {"no end line", &probeval2, in.msh, with_line(in.model, 30, nullptr),
         "      Error. EOF found in data line. \n", "at Model.pst, line 30."},
        // Node 2's number (line 6 of two steps) written twice: the values
        // would run on into the next line and pair with node 2 as 2 and
        // 20, the id check passing at node 3.
        {"id line doubled", &probeheat, in.msh, doubled_line(in.temp2, 6),
         "** error,the line of node 2 holds 1 of its 2 temperatures in rdpost at Temp.pst, "
         "line 7\n",
         "Temp.pst, line 7"},
        {"id line doubled", &probeheat2, in.msh, doubled_line(in.temp2, 6),
         "   Error. in rd_pst ... the line holds 1 of the 2 temperatures that the step count "
         "of line 2 asks. \n",
         "the line of node 2 holds 1 of the 2 temperatures that the step count of line 2 asks "
         "at Temp.pst, line 7."},
        // Element 1's number (line 22) written twice: B would be 1, 0.5, ...
        {"id line doubled", &probeval2, in.msh, doubled_line(in.model, 22),
         "      Error. ip<=0 or ip>naprm. \n",
         "By (T) \"\" is missing: the line holds 1 field at Model.pst, line 23."},
        {"id line doubled", &probeval, in.msh, doubled_line(in.model, 22),
         "      Error. 1 of 9 values on the line of element 1 in post file : Model.pst, line 23\n",
         "Model.pst, line 23"},
    };
    for (const Case& c : cases)
        run_case(c);
}

// A post file written for another model (a larger grid, or the same nodes
// with more elements) read with this model's mesh: it is named as such at
// the first record the mesh does not have.
TEST(ProbeInputChecks, APostFileOfAnotherModel)
{
    const Inputs in;
    std::vector<MshNode> nodes;
    std::vector<MshElem> elems;
    selka_test::msh_grid(3, 2, 10.0, false, [](int, int) { return 1; }, nodes, elems);
    const std::string larger_temp = temp_pst(nodes, 1);
    const std::string larger_model = model_pst(nodes, elems.size());
    const std::string more_elements = model_pst(in.nodes, in.elems.size() + 1);
    const std::string more_nodes =
        "the post file holds more nodes than the mesh, so it belongs to another model";
    const Case cases[] = {
        // Node 10's number: line 2 k + 2 of Temp.pst, 2 k of Model.pst.
        {"a larger grid", &probeheat2, in.msh, larger_temp,
         "   Error. in rd_pst ... node-format is illegal. \n",
         "node number \"10\" is beyond the 9 nodes of the mesh Model.msh: " + more_nodes +
             " at Temp.pst, line 22."},
        {"a larger grid", &probeval2, in.msh, larger_model,
         "   Error. in rd_pst ... node-format is illegal. \n",
         "node number \"10\" is beyond the 9 nodes of the mesh Model.msh: " + more_nodes +
             " at Model.pst, line 20."},
        {"a larger grid", &probeheat, in.msh, larger_temp,
         "** error,different number of geom vs post data\n",
         "the post file holds more node records than the 9 nodes of the geometry, so it "
         "belongs to another model at Temp.pst, line 22."},
        // Element 5's number on line 2 N + 2 j + 2.
        {"one element more", &probeval2, in.msh, more_elements,
         "   Error. in rd_pst ... elem-format is illegal. \n",
         "element number \"5\" is beyond the 4 elements of the mesh Model.msh: the post file "
         "holds more elements than the mesh, so it belongs to another model at Model.pst, "
         "line 30."},
    };
    for (const Case& c : cases)
        run_case(c);
}

TEST(ProbeInputChecks, MeshesCutOrBeyondTheirCountLine)
{
    const Inputs in;
    const std::string cut = first_lines(in.msh, 17);
    std::string far_node = in.msh;
    far_node.replace(far_node.find("\n    5,") + 1, 5, "999999999");
    std::string far_elem = in.msh;
    far_elem.replace(far_elem.find("\n    1,  204,") + 1, 5, "999999999");
    std::string far_count = with_line(far_node, 4, "    4,999999999,    1");
    const std::string far_place =
        "   Error. in rd_msh ... node number 999999999 is not its position 5 in the list: "
        "number the lines 1, 2, 3, ... in order. \n";
    const Case cases[] = {
        {"element block cut", &probeheat, cut, in.temp,
         "** error,end of file before the -1 ending the element data in rdgeo at Model.msh, "
         "line 18\n",
         "Model.msh, line 18"},
        {"element block cut", &probeheat2, cut, in.temp, "      Error. EOF found in data line. \n",
         "at Model.msh, line 18."},
        {"element block cut", &probeval2, cut, in.model, "      Error. EOF found in data line. \n",
         "at Model.msh, line 18."},
        // Refused at its line, before tables for a billion nodes are asked for.
        {"node 999999999", &probeheat2, far_node, in.temp,
         "   Error. in rd_msh ... node no. over the count line(9). \n",
         "at Model.msh, line 10: 999999999,"},
        {"node 999999999", &probeval2, far_node, in.model,
         "   Error. in rd_msh ... node no. over the count line(9). \n",
         "at Model.msh, line 10: 999999999,"},
        {"node 999999999", &probeheat, far_node, in.temp,
         "** error,node number over limit in rdgeo\n", "(Model.msh, line 10)"},
        {"element 999999999", &probeval2, far_elem, in.model,
         "   Error. in rd_msh ... felm no. over the count line(4). \n",
         "at Model.msh, line 17: 999999999,"},
        // A count line that admits the number: the number is not the
        // line's place, and no table is asked for it.
        {"count line and node 999999999", &probeheat2, far_count, in.temp, far_place,
         "at Model.msh, line 10: 999999999,", "1 0.005 0.005\n0\n", true},
        {"count line and node 999999999", &probeval2, far_count, in.model, far_place,
         "at Model.msh, line 10: 999999999,", "1 0.005 0.005\n0\n", true},
    };
    for (const Case& c : cases)
        run_case(c);
}

TEST(ProbeInputChecks, PointFilesCutOrShortOfTheirValues)
{
    const Inputs in;
    // Point 2's y of 0.0161 cut to 0.01, and the end line 0 lost: the cut
    // number was taken for the coordinate.
    const std::string cut_y = "1 0.005 0.005\n2 0.015 0.01";
    const std::string no_end = "1 0.005 0.005\n2 0.015 0.0161\n";
    // Point 1's y left out: its x would take the next point's number.
    const std::string no_y = "1 0.005\n2 0.015 0.0161\n0\n";
    const std::string eof = "      Error. EOF found in data line. \n";
    const std::string heat_eof =
        "** error,end of file before the 0 ending the point data in inter at Model.pin, line 3\n";
    const std::string no_field = "      Error. ip<=0 or ip>naprm. \n";
    const Case cases[] = {
        {"y cut", &probeheat, in.msh, in.temp, heat_eof, "Model.pin, line 3", cut_y},
        {"y cut", &probeval, in.msh, in.model, eof, "at Model.pin, line 2.", cut_y},
        {"y cut", &probeheat2, in.msh, in.temp, eof, "at Model.pin, line 2: 2 0.015 0.01", cut_y},
        {"y cut", &probeval2, in.msh, in.model, eof, "at Model.pin, line 2: 2 0.015 0.01", cut_y},
        {"end line lost", &probeheat, in.msh, in.temp, heat_eof, "Model.pin, line 3", no_end},
        {"end line lost", &probeval, in.msh, in.model, eof, "at Model.pin, line 3.", no_end},
        {"end line lost", &probeheat2, in.msh, in.temp, eof, "at Model.pin, line 3.", no_end},
        {"end line lost", &probeval2, in.msh, in.model, eof, "at Model.pin, line 3.", no_end},
        {"y left out", &probeheat, in.msh, in.temp,
         "** error,the line of point 1 lacks its x, y in inter at Model.pin, line 1\n",
         "Model.pin, line 1", no_y},
        {"y left out", &probeval, in.msh, in.model,
         "      Error. the line of point 1 lacks its x, y. \n", "at Model.pin, line 1", no_y},
        {"y left out", &probeheat2, in.msh, in.temp, no_field,
         "y (m) \"\" is missing: the line holds 2 fields at Model.pin, line 1.", no_y},
        {"y left out", &probeval2, in.msh, in.model, no_field,
         "y (m) \"\" is missing: the line holds 2 fields at Model.pin, line 1.", no_y},
    };
    for (const Case& c : cases)
        run_case(c);
}

TEST(ProbeInputChecks, PostFileWithGapsStillReads)
{
    // A node missing from the post file keeps 0 and the file is read: only
    // numbers out of order or of no node are refused. Node 1 (0, 0) mm is
    // dropped from Temp.pst: the point (5, 5) mm in element 1, over node 1,
    // is written as -273 with a warning (a fit over the 0 would read 11.25);
    // the point (15, 15) mm in element 4 reads the field, 10 + 15 + 7.5.
    const Inputs in;
    std::string gap = with_line(with_line(in.temp, 5, nullptr), 4, nullptr);
    WorkFolder w;
    w.write("Model.msh", in.msh);
    w.write("Temp.pst", gap);
    w.write("Model.pin", "1 0.005 0.005\n2 0.015 0.015\n0\n");
    ASSERT_EQ(w.run("probeheat2", command(probeheat2)), 2) << w.read("probe.log");
    EXPECT_NE(w.stderr_text().find("point 1 (5.000000e-03, 5.000000e-03) lies in element 1, "
                                   "whose node 1 has no record"),
              std::string::npos)
        << w.stderr_text();
    const std::vector<std::string> out = selka_test::lines_of(w.read("out.field"));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(probe_full::numbers(out[0])[3], -273.0);
    EXPECT_NEAR(probe_full::numbers(out[1])[3], 32.5, 1e-12);
}

// The boundary-element and g-element readers of inpsplit, run in process.
#include <string>
#include <vector>

#include "dt_readers.hpp"
#include "inpsplit_fixture.hpp"

using namespace inpsplit_test;

namespace {

ReaderRun run_belm(const cntl& c, const std::string& text, long budget = -1)
{
    return run_reader([&](FILE* in, FILE* out, FILE* log) { g_rd_belm_data(c, in, out, log); },
                      text, budget);
}

ReaderRun run_celm(const cntl& c, const std::string& text, long budget = -1)
{
    return run_reader([&](FILE* in, FILE* out, FILE* log) { g_rd_celm_data(c, in, out, log); },
                      text, budget);
}

// The case tables use 0 for a planar, 1 for an axisymmetric and 2 for a 3-D model. Each call
// returns a fresh record with maxbelm and maxcelm 10, so a test can lower a limit without touching
// another case.
cntl with_dim(int isw_dim)
{
    cntl c = reader_cntl();
    c.isw_dim = isw_dim;
    return c;
}

// Expected logs begin with these lines, and a run that succeeds logs nothing after them.
const std::string belm_head = reader_head("g_rd_belm_data", "g-belm-data.txt");
const std::string celm_head = reader_head("g_rd_celm_data", "g-celm-data.txt");

// A 44-byte boundary-element record: number, type, sides, nodes, zero slots.
std::string belm_rec(int nob, int type, int nside, const std::vector<int>& nodes)
{
    Bytes b;
    b.i32(nob).i32(type).i32(nside);
    for (int n : nodes)
        b.i32(n);
    // Eight node slots follow three integers. Two nodes leave 4 * 6 = 24 zero bytes, and 12 + 8 +
    // 24 = 44. More than eight nodes would wrap the unsigned difference.
    return b.zeros(4 * (8 - nodes.size())).s;
}

// A 92-byte element record: number, type, property, nodes, zero slots.
std::string celm_rec(int noce, int type, int nop, const std::vector<int>& nodes)
{
    Bytes b;
    b.i32(noce).i32(type).i32(nop);
    for (int n : nodes)
        b.i32(n);
    // Twenty slots here: four nodes leave 4 * 16 = 64 zero bytes, and 12 + 16 + 64 = 92. The list
    // must not exceed twenty nodes.
    return b.zeros(4 * (20 - nodes.size())).s;
}

// The echo of the header line a type error stops at.
std::string at(const std::string& header)
{
    return "             at line : " + header + "\n";
}

} // namespace

TEST(InpsplitBelm, RecordsOfEachDimension)
{
    struct Case {
        const char* what;
        int isw_dim;
        std::string text;
        std::string bytes;
    };
    const std::string end44(44, '\0');
    // The third header value chooses the sides, and the record holds the resulting count: 0 and 1
    // give 1, while 2 gives 2 for lines, 3 for types 203 and 206, and 4 for types 204 and 208.
    // Element numbers may have gaps, as 1, 2, 4 shows. The end header becomes an all-zero record
    // whatever its other values, so "0 7 2" leaves no trace of the 7 or the 2.
    const Case cases[] = {
        {"planar lines", 0, "1 102 2\n3 4\n2 103 0\n5 6 7\n4 102 1\n1 2\n0 0 0\n",
         belm_rec(1, 102, 2, {3, 4}) + belm_rec(2, 103, 1, {5, 6, 7}) +
             belm_rec(4, 102, 1, {1, 2}) + end44},
        {"axisymmetric", 1, "3 103 2\n1 2 3\n0 0 0\n", belm_rec(3, 103, 2, {1, 2, 3}) + end44},
        {"3-D faces, all sides", 2,
         "1 203 2\n1 2 3\n2 204 2\n1 2 3 4\n3 206 2\n1 2 3 4 5 6\n4 208 2\n1 2 3 4 5 6 7 8\n"
         "5 208 0\n8 7 6 5 4 3 2 1\n0 0 0\n",
         belm_rec(1, 203, 3, {1, 2, 3}) + belm_rec(2, 204, 4, {1, 2, 3, 4}) +
             belm_rec(3, 206, 3, {1, 2, 3, 4, 5, 6}) +
             belm_rec(4, 208, 4, {1, 2, 3, 4, 5, 6, 7, 8}) +
             belm_rec(5, 208, 1, {8, 7, 6, 5, 4, 3, 2, 1}) + end44},
        {"end header alone, its values still in bounds", 0, "0 7 2\n", end44},
    };
    for (const Case& c : cases) {
        ReaderRun r = run_belm(with_dim(c.isw_dim), c.text);
        EXPECT_EQ(r.outcome.status, 0) << c.what << "\n" << r.outcome.log;
        EXPECT_EQ(r.outcome.log, belm_head) << c.what;
        EXPECT_EQ(r.out, c.bytes) << c.what;
    }
}

namespace {

// The one form of a type the model's dimension does not allow; kind
// "boundary" or "g-".
std::string type_form(const std::string& kind, const std::string& type, int line)
{
    // Kind "g-" joins the next word directly, giving "g-element"; "boundary" needs the space.
    return props_test::form_line(kind + (kind == "g-" ? "" : " ") + "element type \"" + type +
                                     "\" is no type of the model's dimension",
                                 line);
}

} // namespace

TEST(InpsplitBelm, Errors)
{
    // Compared letter for letter with the reader's log, spelling included.
    const std::string illegal = "      Error. bounday element type no. is illegal.\n";
    struct Case {
        const char* what;
        int isw_dim;
        int maxbelm;
        std::string text;
        std::string log_tail;
        std::size_t bytes;
    };
    const Case cases[] = {
        {"quadrilateral face in a 2-D model", 0, 10, "1 102 0\n1 2\n5 204 0\n1 2 3 4\n0 0 0\n",
         illegal + "             nob = 5 .\n" + at("5 204 0") + type_form("boundary", "204", 3),
         44},
        {"line in a 3-D model", 2, 10, "2 102 0\n1 2\n",
         illegal + "             nob = 2 .\n" + at("2 102 0") + type_form("boundary", "102", 1),
         0},
        {"three nodes for a line", 0, 10, "1 102 0\n1 2 3\n",
         props_test::stop_log(props_test::count_msg, "1 2 3"), 0},
        {"node 0", 0, 10, "1 102 0\n1 0\n",
         props_test::stop_log(props_test::int_bound_msg(2), "1 0") +
             props_test::form_line("node no. \"0\" below 1", 2),
         0},
        {"third value 3", 0, 10, "1 102 3\n",
         props_test::stop_log(props_test::int_bound_msg(3), "1 102 3") +
             props_test::form_line("face sides \"3\" above 2", 1),
         0},
        {"number above maxbelm", 0, 3, "4 102 0\n",
         props_test::stop_log(props_test::int_bound_msg(1), "4 102 0") +
             props_test::form_line("boundary element no. nob \"4\" above 3", 1),
         0},
        {"maxbelm 3 admits two elements", 0, 3, "1 102 0\n1 2\n2 102 0\n2 3\n3 102 0\n3 4\n0 0 0\n",
         "      Error. in g-belm-data.txt(r).\n"
         "             There is no end-data(nob=0),\n"
         "             or, maxbelm is too small.\n",
         3 * 44},
    };
    for (const Case& c : cases) {
        cntl cn = with_dim(c.isw_dim);
        // The limit bounds the element number and also the count of headers, the end header
        // included. With 3, number 4 is refused, and three valid elements are written (3 * 44 =
        // 132 bytes) before the reader stops without having reached the end header.
        cn.maxbelm = c.maxbelm;
        ReaderRun r = run_belm(cn, c.text);
        EXPECT_EQ(r.outcome.status, 1) << c.what;
        EXPECT_EQ(r.outcome.log, belm_head + c.log_tail) << c.what;
        EXPECT_EQ(r.out.size(), c.bytes) << c.what;
    }
    // Element and end record need 88 bytes; 50 hold the first and run out inside the second. The
    // message names the reader's struct file, not the stream it was given.
    ReaderRun s = run_belm(with_dim(0), "1 102 0\n1 2\n0 0 0\n", 50);
    EXPECT_EQ(s.outcome.status, 1);
    EXPECT_EQ(s.outcome.log, belm_head + "      Error. in g-belms-struct.tmp(w).\n");
}

// Here the third header value is a property number and is stored as it stands, 0 included.
TEST(InpsplitCelm, RecordsAndErrors)
{
    const std::string end92(92, '\0');
    ReaderRun planar = run_celm(with_dim(0), "2 204 5\n1 2 3 4\n0 0 0\n");
    EXPECT_EQ(planar.outcome.status, 0) << planar.outcome.log;
    EXPECT_EQ(planar.outcome.log, celm_head);
    EXPECT_EQ(planar.out, celm_rec(2, 204, 5, {1, 2, 3, 4}) + end92);

    ReaderRun solid = run_celm(with_dim(2), "1 308 0\n1 2 3 4 5 6 7 8\n0 0 0\n");
    EXPECT_EQ(solid.outcome.status, 0) << solid.outcome.log;
    EXPECT_EQ(solid.out, celm_rec(1, 308, 0, {1, 2, 3, 4, 5, 6, 7, 8}) + end92);

    const std::string illegal = "      Error. coil element type no. is illegal.\n";
    struct Case {
        const char* what;
        int isw_dim;
        std::string text;
        std::string log_tail;
        std::size_t bytes;
    };
    // The axisymmetric model accepts type 204 like the planar one and refuses 308. Type 203, valid
    // as a 3-D boundary face above, is refused as a g-element of the planar model.
    const Case cases[] = {
        {"hexahedron in a 2-D model", 1, "1 204 0\n1 2 3 4\n2 308 0\n",
         illegal + "             noce = 2 .\n" + at("2 308 0") + type_form("g-", "308", 3), 92},
        {"quadrilateral in a 3-D model", 2, "2 204 0\n",
         illegal + "             noce = 2 .\n" + at("2 204 0") + type_form("g-", "204", 1), 0},
        {"a triangle", 0, "1 203 0\n",
         illegal + "             noce = 1 .\n" + at("1 203 0") + type_form("g-", "203", 1), 0},
        {"property above maxprp", 0, "1 204 11\n",
         props_test::stop_log(props_test::int_bound_msg(3), "1 204 11") +
             props_test::form_line("property no. nop \"11\" above 10", 1),
         0},
        {"no end header within maxcelm", 0, "1 204 0\n1 2 3 4\n2 204 0\n1 2 3 4\n",
         "      Error. in g-celm-data.txt(r).\n"
         "             There is no end-data(noce=0),\n"
         "             or, maxcelm is too small.\n",
         2 * 92},
    };
    for (const Case& c : cases) {
        cntl cn = with_dim(c.isw_dim);
        // With 2 the reader takes one element and the end header. The last case fills both places
        // with elements, so 184 bytes are written before the error.
        cn.maxcelm = 2;
        ReaderRun r = run_celm(cn, c.text);
        EXPECT_EQ(r.outcome.status, 1) << c.what;
        EXPECT_EQ(r.outcome.log, celm_head + c.log_tail) << c.what;
        EXPECT_EQ(r.out.size(), c.bytes) << c.what;
    }
    // One element and the end record take 2 * 92 = 184 bytes, so a budget of 100 fails in the end
    // record.
    ReaderRun s = run_celm(with_dim(0), "1 204 0\n1 2 3 4\n0 0 0\n", 100);
    EXPECT_EQ(s.outcome.status, 1);
    EXPECT_EQ(s.outcome.log, celm_head + "      Error. in g-celms-struct.tmp(w).\n");
}

// The probe tools' common routines in process: the line reader's fields and
// refusals, the mesh tables, location by search and walk, and interpolation
// that reproduces linear and bilinear fields exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "msh_fixture.hpp"
#include "pb_line.hpp"
#include "pb_mesh.hpp"
#include "work_folder.hpp"

using selka_test::MshElem;
using selka_test::MshNode;
using selka_test::WorkFolder;

namespace {

// A log in memory-backed temporary storage.
struct Log {
    FILE* fp = std::tmpfile();
    ~Log() { std::fclose(fp); }
    std::string text() const
    {
        std::fflush(fp);
        std::string s(static_cast<std::size_t>(std::ftell(fp)), '\0');
        std::rewind(fp);
        s.resize(std::fread(s.data(), 1, s.size(), fp));
        return s;
    }
};

FILE* text_file(std::string_view text)
{
    FILE* fp = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), fp);
    std::rewind(fp);
    return fp;
}

// Loads a mesh through the program's path; the file lives in w.
PbMesh load(WorkFolder& w, const std::string& msh, FILE* log)
{
    w.write("Model.msh", msh);
    PbMesh m;
    pb_load_mesh(w.file("Model.msh").c_str(), m, log);
    return m;
}

PbMesh grid(WorkFolder& w, int nx, int ny, double h, bool tri, FILE* log)
{
    std::vector<MshNode> nodes;
    std::vector<MshElem> elems;
    selka_test::msh_grid(nx, ny, h, tri, [](int, int) { return 1; }, nodes, elems);
    return load(w, selka_test::msh_text(nodes, elems), log);
}

} // namespace

TEST(ProbeLine, FieldsAndValues)
{
    Log log;
    PbLine ln;
    struct Case {
        const char* text;
        int fields;
        double second;  // field 2 as a double, NAN when not read
    };
    const Case cases[] = {
        {"1, 2.5,3.0\n", 3, 2.5},
        {"1 , ,2\n", 2, 2.0},
        {"# 1 2 3\n", 0, NAN},
        {"7 1.5e3\r\n", 2, 1500.0},
        {"\n", 0, NAN},
        // A tab separates as a blank does.
        {"1\t0.006\t0.007\n", 3, 0.006},
        {"a\t\tb c\n", 3, NAN},
    };
    for (const Case& c : cases) {
        FILE* fp = text_file(c.text);
        EXPECT_EQ(rd_line(fp, ln, log.fp), c.fields) << c.text;
        if (!std::isnan(c.second)) {
            EXPECT_DOUBLE_EQ(get_param_dbl(ln, 2, -1e300, 1e300, log.fp), c.second) << c.text;
        }
        std::fclose(fp);
    }
    FILE* fp = text_file("999999999 -1\n");
    rd_line(fp, ln, log.fp);
    EXPECT_EQ(get_param_int(ln, 1, 0, log.fp), 999999999);
    EXPECT_EQ(get_param_int(ln, 2, -1, log.fp), -1);
    std::fclose(fp);
    EXPECT_EQ(log.text(), "");
}

TEST(ProbeLine, RefusalsNameTheErrorAndTheLine)
{
    struct Case {
        std::string_view text;
        char kind;  // 'r' read only, 'd' field 1 as double, 'i' field 1 as int >= 0
        const char* message;
    };
    std::string many;
    for (int i = 0; i < 501; ++i)
        many += "1 ";
    many += "\n";
    // Appended, not joined: g++ 12 warns falsely on a joined temporary.
    std::string wide_field(28, '1');
    wide_field += '\n';
    std::string long_line(6001, 'x');
    long_line += '\n';
    const std::vector<Case> cases = {
        {"1.5x\n", 'd', "      Error. illegal double parameter. ip = 1 \n"},
        {"0x1p3\n", 'd', "      Error. illegal double parameter. ip = 1 \n"},
        {"nan\n", 'd', "      Error. illegal double parameter. ip = 1 \n"},
        {wide_field, 'd',
         "      Error. no. of character per a parameter too large. ip = 1 \n"},
        {"2e300\n", 'd', "      Error. double parameter over the limit. ip = 1 \n"},
        {"1000000000\n", 'i', "      Error. no. of character per a parameter too large. ip = 1 \n"},
        {"1.5\n", 'i', "      Error. illegal integer parameter. ip = 1 \n"},
        {"-2\n", 'i', "      Error. integer parameter over the limit. ip = 1 \n"},
        {"\n", 'i', "      Error. no. of parameter a line <= 0. \n"},
        {"12", 'r', "      Error. EOF found in data line. \n"},
        {long_line, 'r',
         "      Error. no. of character a line over the limit(6000). \n"},
        {many, 'r', "      Error. no. of parameter a line over the limit(500). \n"},
    };
    for (const Case& c : cases) {
        Log log;
        PbLine ln;
        FILE* fp = text_file(c.text);
        EXPECT_THROW(
            {
                rd_line(fp, ln, log.fp);
                if (c.kind == 'd')
                    get_param_dbl(ln, 1, -1e300, 1e300, log.fp);
                if (c.kind == 'i')
                    get_param_int(ln, 1, 0, log.fp);
            },
            PbStop)
            << c.text.substr(0, 20);
        std::string t = log.text();
        EXPECT_EQ(t.rfind(c.message, 0), 0u) << t.substr(0, 120);
        EXPECT_NE(t.find("             at line : "), std::string::npos);
        std::fclose(fp);
    }
}

TEST(ProbeMesh, TablesOfTwoTriangles)
{
    WorkFolder w;
    Log log;
    // One cell: element 1 = (1, 2, 4), element 2 = (1, 4, 3); they share 1-4.
    PbMesh m = grid(w, 1, 1, 10.0, true, log.fp);
    ASSERT_EQ(m.nnode, 4);
    ASSERT_EQ(m.nelem, 2);
    EXPECT_DOUBLE_EQ(m.nodes[3].x, 0.01);
    EXPECT_EQ(m.jnb, (std::vector<int>{2, 1, 1, 2}));
    // Edge (3,1) of element 1 goes to slot 1, edge (1,2) of element 2 to slot 2.
    EXPECT_EQ(m.jac[0], (std::array<int, 4>{0, 2, 0, 0}));
    EXPECT_EQ(m.jac[1], (std::array<int, 4>{0, 0, 1, 0}));
}

TEST(ProbeMesh, RefusedMeshes)
{
    struct Case {
        const char* name;
        std::vector<MshNode> nodes;
        std::vector<MshElem> elems;
        const char* message;
    };
    std::vector<MshNode> fan_nodes{{0, 0}};
    std::vector<MshElem> fan;
    for (int i = 0; i < 51; ++i) {
        double a = 2 * M_PI * i / 51;
        fan_nodes.push_back({std::cos(a), std::sin(a)});
        fan.push_back({203, 1, {1, 2 + i, 2 + (i + 1) % 51}});
    }
    const std::vector<Case> cases = {
        {"node above N", {{0, 0}, {1, 0}, {0, 1}}, {{203, 1, {1, 2, 4}}},
         "   Error. in rd_msh ... node of felm is not in grid. \n"},
        {"node in 51 elements", fan_nodes, fan,
         "   Error. in func list_nei ... node 1 in over 50 felms.\n"},
    };
    for (const Case& c : cases) {
        WorkFolder w;
        Log log;
        EXPECT_THROW(load(w, selka_test::msh_text(c.nodes, c.elems), log.fp), PbStop) << c.name;
        EXPECT_EQ(log.text().rfind(c.message, 0), 0u) << c.name << ": " << log.text();
    }
}

TEST(ProbeInterpolation, LinearAndBilinearFieldsAreExact)
{
    // T = 3 + 200 x - 50 y on triangles; quads add 1e4 x y (exact on their basis).
    for (bool tri : {true, false}) {
        WorkFolder w;
        Log log;
        PbMesh m = grid(w, 4, 3, 5.0, tri, log.fp);
        double q = tri ? 0.0 : 1e4;
        auto field = [q](double x, double y) { return 3 + 200 * x - 50 * y + q * x * y; };
        std::vector<double> vals;
        for (const PbNode& nd : m.nodes) {
            vals.push_back(-1.0);  // a column not asked for
            vals.push_back(field(nd.x, nd.y));
        }
        std::mt19937 gen(7);
        std::uniform_real_distribution<double> ux(0.0, 0.02), uy(0.0, 0.015);
        int cur = pb_first_elem(m);
        for (int i = 0; i < 50; ++i) {
            double x = ux(gen), y = uy(gen), v = 0.0;
            pb_locate(m, x, y, false, cur, log.fp);
            ASSERT_TRUE(pb_inside(m, m.elems[static_cast<std::size_t>(cur - 1)], x, y));
            pb_interpolate(m, cur, x, y, vals, 2, 1, 1, &v, log.fp);
            EXPECT_NEAR(v, field(x, y), 1e-11) << (tri ? "tri " : "quad ") << x << " " << y;
        }
        EXPECT_EQ(log.text(), "");
    }
}

TEST(ProbeInterpolation, UnitTriangleAndCollinearQuad)
{
    PbMesh m;
    m.nnode = 7;
    m.nelem = 2;
    m.nodes = {{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 0, 1, 0}, {4, 0, 0, 0},
               {5, 1, 0, 0}, {6, 2, 0, 0}, {7, 3, 0, 0}};
    m.elems = {{1, 203, 1, {1, 2, 3, 0}}, {2, 204, 1, {4, 5, 6, 7}}};
    std::vector<double> vals{0, 1, 2, 1, 2, 3, 6};
    Log log;
    double v = 0.0;
    pb_interpolate(m, 1, 0.25, 0.25, vals, 1, 0, 1, &v, log.fp);
    EXPECT_DOUBLE_EQ(v, 0.75);
    EXPECT_EQ(log.text(), "");
    pb_interpolate(m, 2, 5.0, 5.0, vals, 1, 0, 1, &v, log.fp);
    EXPECT_DOUBLE_EQ(v, 3.0);  // the mean of 1, 2, 3, 6
    EXPECT_EQ(log.text(), "det is 0.0\n   Warning. 逆行列が求められないので平均をとる\n");
}

TEST(ProbeLocation, WalkAndSearchAgreeOnInteriorPoints)
{
    for (bool tri : {true, false}) {
        WorkFolder w;
        Log log;
        PbMesh m = grid(w, 6, 5, 2.0, tri, log.fp);
        std::mt19937 gen(11);
        std::uniform_real_distribution<double> ux(0.0, 0.012), uy(0.0, 0.010);
        int by_search = pb_first_elem(m), by_walk = by_search;
        for (int i = 0; i < 100; ++i) {
            double x = ux(gen), y = uy(gen);
            pb_locate(m, x, y, false, by_search, log.fp);
            pb_locate(m, x, y, true, by_walk, log.fp);
            EXPECT_EQ(by_walk, by_search) << x << " " << y;
        }
    }
}

TEST(ProbeLocation, SharedEdgeAndOutsidePoints)
{
    WorkFolder w;
    Log log;
    PbMesh m = grid(w, 1, 1, 10.0, true, log.fp);
    // On the shared diagonal: the first element in element order.
    int cur = 2;
    pb_locate(m, 0.004, 0.004, false, cur, log.fp);
    EXPECT_EQ(cur, 1);
    EXPECT_TRUE(pb_locate(m, 0.004, 0.004, true, cur, log.fp));
    // Outside: in no element by either way, the element kept.
    for (bool walk : {false, true}) {
        cur = 2;
        EXPECT_FALSE(pb_locate(m, 0.005, -0.01, walk, cur, log.fp)) << walk;
        EXPECT_EQ(cur, 2) << walk;
    }
    EXPECT_EQ(log.text(), "");
}

TEST(ProbeLocation, OutlineWithinRounding)
{
    // The edge from (0, 10) to (10, 0) mm: (2.5, 7.5) mm misses it by the
    // exact test, a point 1e-14 m beyond it does not lie within rounding.
    WorkFolder w;
    Log log;
    PbMesh m = load(w, selka_test::msh_text({{0, 10}, {10, 0}, {10, 30}}, {{203, 1, {1, 2, 3}}}),
                    log.fp);
    ASSERT_LT(pb_edge_test(m.nodes[0], m.nodes[1], 0.0025, 0.0075), 0.0);
    for (bool walk : {false, true}) {
        int cur = 1;
        EXPECT_TRUE(pb_locate(m, 0.0025, 0.0075, walk, cur, log.fp)) << walk;
        EXPECT_FALSE(pb_locate(m, 0.0025 - 1e-14, 0.0075 - 1e-14, walk, cur, log.fp)) << walk;
    }
}

TEST(ProbeLocation, WalkPastAFreeEdgeOfAnLShape)
{
    // A 2 x 2 grid of 10 mm quadrilaterals without its top right cell:
    // from element 2 (bottom right) the walk leaves by its top edge, which
    // is free, yet the point lies in element 3 (top left).
    std::vector<MshNode> nodes;
    std::vector<MshElem> elems;
    selka_test::msh_grid(2, 2, 10.0, false, [](int, int) { return 1; }, nodes, elems);
    elems.pop_back();
    WorkFolder w;
    Log log;
    PbMesh m = load(w, selka_test::msh_text(nodes, elems), log.fp);
    int cur = 2;
    EXPECT_TRUE(pb_locate(m, 0.005, 0.015, true, cur, log.fp));
    EXPECT_EQ(cur, 3);
    cur = 2;
    EXPECT_FALSE(pb_locate(m, 0.015, 0.015, true, cur, log.fp));
    EXPECT_EQ(cur, 2);
    EXPECT_EQ(log.text(), "");
}

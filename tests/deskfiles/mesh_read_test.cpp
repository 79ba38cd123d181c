// Mesh reading: the node and element tables, extents, the property list,
// the node search, the dimension checks and the read errors; and the
// free-edge and free-face tables the read builds per property.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <utility>

#include "files_model.hpp"
#include "mesh_fixture.hpp"
#include "work_folder.hpp"

namespace {

using selka_test::WorkFolder;

// Writes small geometry files, reads them through ReadFilePM and compares the resulting node,
// element, property, edge and face tables with counts worked out by hand or by a second, simpler
// algorithm. geo() puts the text in the work folder, read() loads it into the shared model, and
// edges() and faces() then look at one property's row, so they mean something only after a read.
// Rows follow the property list, not the property numbers. Tests that need a second load mostly
// use a fresh model, so messages and tables of the first cannot leak into it.
struct MeshCase : ::testing::Test {
    WorkFolder dir;
    FilesModel m;
    std::string geo(const std::string& text)
    {
        // The same file name is used each time, so a second call replaces the text behind a path
        // returned earlier.
        dir.write("Model.geo", text);
        return dir.file("Model.geo").string();
    }
    int read(const std::vector<GeoNode>& n, const std::vector<GeoElement>& e, int mode = 0)
    {
        return m.ReadFilePM(mode, geo(GeoText(n, e)));
    }
    // Edges of property row as node-number pairs (smaller first) -> share.
    std::map<std::pair<int, int>, int> edges(int row)
    {
        std::map<std::pair<int, int>, int> out;
        const auto& t = m.m_FreeEdges[row];
        // last is the position of the last entry, not a count: an empty table has -1 and the loop
        // does not run.
        for (long p = 0; p <= t.last; ++p) {
            const EdgeEntry& e = t.table.at(p);
            int a = m.m_MeshNodes.at(e.first).number, b = m.m_MeshNodes.at(e.second).number;
            // minmax returns references to a and b, so both must be named variables that live as
            // long as key; passing the at() expressions directly could leave it dangling.
            auto key = std::minmax(a, b);
            // Checked before the insert, because the map would silently merge a repeated edge and
            // hide the error from the size checks.
            EXPECT_EQ(out.count(key), 0u) << "edge " << a << "-" << b << " twice";
            out[key] = e.share;
        }
        return out;
    }
    long faces(int row) { return m.m_FreeFaces[row].last + 1; }
};

const std::vector<GeoNode> kFour{{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 1, 1, 0}, {4, 0, 1, 0}};

TEST_F(MeshCase, EmptyNodeSectionGivesAnEmptyMesh)
{
    EXPECT_EQ(read({}, {}), 0);
    // -1 marks a table with no entry; an empty mesh is a successful read, with property count 0
    // rather than the -1 left by a failed one.
    EXPECT_EQ(m.m_NodeLast.i, -1);
    EXPECT_EQ(m.m_ElementLast.i, -1);
    EXPECT_EQ(m.m_PropertyCount, 0);
    EXPECT_TRUE(m.shown.empty());
}

TEST_F(MeshCase, TwoTrianglesShareOneEdge)
{
    ASSERT_EQ(read(kFour, {{1, 203, 1, {1, 2, 3}}, {2, 203, 1, {1, 3, 4}}}), 0);
    auto e = edges(0);
    // share counts the elements beyond the first, so only the diagonal 1-3, which both triangles
    // have, gets 1.
    std::map<std::pair<int, int>, int> want{{{1, 2}, 0}, {{2, 3}, 0}, {{1, 3}, 1},
                                            {{3, 4}, 0}, {{1, 4}, 0}};
    EXPECT_EQ(e, want);
    EXPECT_EQ(faces(0), 2);    // a planar element is its own face
    const FreeFaceEntry& f = m.m_FreeFaces[0].table.at(0L);
    EXPECT_EQ(f.element, 1);
    // The mean of the corners in thousandths: x is (0 + 1 + 1) / 3 * 1000 and y is (0 + 0 + 1) / 3
    // * 1000.
    EXPECT_NEAR(f.centre[0], 2000.0 / 3, 1e-9);
    EXPECT_NEAR(f.centre[1], 1000.0 / 3, 1e-9);
    // A triangle leaves the fourth node slot unused, marked by -1.
    EXPECT_EQ(f.nodes[3].i, -1);
    EXPECT_EQ(m.m_MeshMode, 3);
    EXPECT_EQ(m.m_MeshKind, 0);
}

TEST_F(MeshCase, ExtentsAreInThousandthsAndTheRadiusIsTheLargestHalfRange)
{
    ASSERT_EQ(read({{1, -0.5, 0, 0}, {2, 1.5, 0, 0}, {3, 1.5, 1, 0}},
                   {{1, 203, 1, {1, 2, 3}}}),
              0);
    EXPECT_DOUBLE_EQ(m.m_MeshMinX, -500);
    EXPECT_DOUBLE_EQ(m.m_MeshMaxX, 1500);
    EXPECT_DOUBLE_EQ(m.m_MeshMaxY, 1000);
    // The centre stays in the file's unit, (-0.5 + 1.5) / 2, while the extents and the radius are
    // scaled by 1000. The radius is the larger of the half ranges 1000 in x and 500 in y.
    EXPECT_DOUBLE_EQ(m.m_MeshCentreX, 0.5);
    EXPECT_DOUBLE_EQ(m.m_MeshRadius, 1000);
}

TEST_F(MeshCase, PropertiesInOrderOfFirstAppearance)
{
    std::vector<GeoElement> e{{1, 203, 5, {1, 2, 3}}, {2, 203, 3, {1, 3, 4}},
                              {3, 203, 5, {1, 2, 4}}, {4, 203, 7, {2, 3, 4}}};
    ASSERT_EQ(read(kFour, e), 0);
    EXPECT_EQ(m.m_PropertyCount, 3);
    EXPECT_EQ(m.m_PropertyList[0], 5);
    EXPECT_EQ(m.m_PropertyList[1], 3);
    EXPECT_EQ(m.m_PropertyList[2], 7);
    // -1 closes the list after the last property.
    EXPECT_EQ(m.m_PropertyList[3], -1);
    // Each property's table holds its own elements' edges only.
    EXPECT_EQ(edges(1).size(), 3u);
    EXPECT_EQ(edges(0).size(), 5u);
    // Elements 1 and 3 both have property 5 and edge 1-2, so their six edges become five. Edge 1-3
    // also belongs to element 2, but that one has property 3 and adds nothing to the share here.
    EXPECT_EQ(edges(0).at({1, 2}), 1);
}

TEST_F(MeshCase, NodeBlocksAndTheNodeSearch)
{
    std::vector<GeoNode> n;
    // Even numbers only, so a number differs from its position and odd numbers fall into gaps. A
    // block holds 1000 nodes: the 1001st, number 2002, opens block 1, and number 1000 is the
    // 500th, at index 499.
    for (int k = 1; k <= 1001; ++k)
        n.push_back({k * 2, k * 0.001, 0, 0});
    ASSERT_EQ(read(n, {}), 0);
    EXPECT_EQ(m.m_NodeLast.i, 0);
    EXPECT_EQ(m.m_NodeLast.j, 1);
    EXPECT_EQ(m.m_NodeLast.k, 0);
    m.NodeNumberSearch(2002);
    EXPECT_EQ(m.m_NodeFound.j, 1);
    EXPECT_EQ(m.m_NodeFound.k, 0);
    m.NodeNumberSearch(1000);
    EXPECT_EQ(m.m_NodeFound.j, 0);
    EXPECT_EQ(m.m_NodeFound.k, 499);
    // One number below the first node, one in a gap and one above the last; k = -1 reports each as
    // not found.
    for (int missing : {1, 1001, 5000}) {
        m.NodeNumberSearch(missing);
        EXPECT_EQ(m.m_NodeFound.k, -1) << missing;
    }
}

TEST_F(MeshCase, DimensionMismatchAndReadErrors)
{
    const std::vector<GeoNode> tet{{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 0, 1, 0}, {4, 0, 0, 1}};
    struct Case {
        const char* name;
        std::string text;
        int mode;
        std::string message;
    };
    std::string no_felm = GeoText(kFour, {});
    // Cut just before the element header, so the node section is still complete with its end
    // record.
    no_felm = no_felm.substr(0, no_felm.find("<t-felm"));
    // A type without a node count would read its node line as the next
    // element; the read stops with the read error instead.
    std::string unknown = GeoText(kFour, {{1, 206, 1, {1, 2, 3, 4, 1, 2}}, {2, 203, 1, {1, 2, 3}}});
    std::string short_node = "<t-node-data.txt>\n1 0 0.0 0.0\n";
    std::string hex_value = GeoText({{1, 0, 0, 0}}, {});
    // Replaces the x value of node 1. The C library's strtod would take 0x1p3 as 8, so this checks
    // that the reader accepts decimal notation only.
    hex_value.replace(hex_value.find(" 0.0000000E+00"), 14, " 0x1p3");
    const std::vector<Case> cases{
        {"3-D element in a 2-D read", GeoText(tet, {{1, 304, 1, {1, 2, 3, 4}}}), 0,
         "2D読込みで3D形状データが読込まれました"},
        {"2-D element in a 3-D read", GeoText(kFour, {{1, 203, 1, {1, 2, 3}}}), 1,
         "3D読込みで2D形状データが読込まれました"},
        {"no element section", no_felm, 0, ViewErrorText(18)},
        {"empty file", "", 0, ViewErrorText(18)},
        {"short node record", short_node, 0, ViewErrorText(18)},
        {"hex float", hex_value, 0, ViewErrorText(18)},
        {"unknown element type", unknown, 0, ViewErrorText(18)},
    };
    for (const Case& c : cases) {
        FilesModel fresh;
        dir.write("Bad.geo", c.text);
        EXPECT_EQ(fresh.ReadFilePM(c.mode, dir.file("Bad.geo").string()), 1) << c.name;
        // -1 sets a failed read apart from an empty mesh, which has 0.
        EXPECT_EQ(fresh.m_PropertyCount, -1) << c.name;
        ASSERT_EQ(fresh.shown.size(), 1u) << c.name;
        EXPECT_EQ(fresh.shown[0].text, c.message) << c.name;
    }
    // A file that cannot be opened has its own message, 17, where bad content gives 18.
    FilesModel fresh;
    EXPECT_EQ(fresh.ReadFilePM(0, dir.file("absent.geo").string()), 1);
    EXPECT_EQ(fresh.texts(), std::vector<std::string>{ViewErrorText(17)});
}

TEST_F(MeshCase, CrLfLinesAndAByteOrderMarkReadAlike)
{
    const std::string crlf = GeoText(kFour, {{1, 204, 2, {1, 2, 3, 4}}}, "\r\n");
    // A file that opens with the node header, which a mark would hide.
    const std::string nodes_first = crlf.substr(crlf.find("<t-node-data.txt>"));
    const std::pair<const char*, std::string> cases[] = {
        {"CR LF", crlf}, {"the node header first", nodes_first},
        {"a byte-order mark before the node header", "\xEF\xBB\xBF" + nodes_first}};
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        FilesModel f;
        dir.write("Model.geo", text);
        ASSERT_EQ(f.ReadFilePM(0, dir.file("Model.geo").string()), 0);
        EXPECT_EQ(f.m_FreeEdges[0].last + 1, 4);
        EXPECT_EQ(f.m_FreeFaces[0].last + 1, 1);
    }
}

TEST_F(MeshCase, HexahedraShareTheirCommonFaceAndEdges)
{
    // Twelve nodes for two unit cubes side by side in x, numbered x first, then y, then z: id(2,
    // 1, 1) = 6 + 3 + 2 + 1 = 12.
    std::vector<GeoNode> n;
    for (int z = 0; z <= 1; ++z)
        for (int y = 0; y <= 1; ++y)
            for (int x = 0; x <= 2; ++x)
                n.push_back({z * 6 + y * 3 + x + 1, x * 1.0, y * 1.0, z * 1.0});
    auto id = [](int x, int y, int z) { return z * 6 + y * 3 + x + 1; };
    // The corners go round the lower face and then round the upper one in the same sense, so
    // corner k + 4 lies above corner k.
    auto hex = [&](int num, int x) {
        return GeoElement{num, 308, 1, {id(x, 0, 0), id(x + 1, 0, 0), id(x + 1, 1, 0),
                                        id(x, 1, 0), id(x, 0, 1), id(x + 1, 0, 1),
                                        id(x + 1, 1, 1), id(x, 1, 1)}};
    };
    // Only the first cube is read here, so four of the nodes belong to no element and must not
    // disturb the tables.
    ASSERT_EQ(read(n, {hex(1, 0)}, 1), 0);
    EXPECT_EQ(edges(0).size(), 12u);
    EXPECT_EQ(faces(0), 6);

    FilesModel two;
    dir.write("Two.geo", GeoText(n, {hex(1, 0), hex(2, 1)}));
    ASSERT_EQ(two.ReadFilePM(1, dir.file("Two.geo").string()), 0);
    // Two cubes have 12 faces; the common one occurs twice and both copies go, leaving 10. Their
    // 24 edges keep the four common ones once each, leaving 20.
    EXPECT_EQ(two.m_FreeFaces[0].last + 1, 10);
    int shared = 0;
    for (long p = 0; p <= two.m_FreeEdges[0].last; ++p)
        shared += two.m_FreeEdges[0].table.at(p).share;
    EXPECT_EQ(two.m_FreeEdges[0].last + 1, 20);
    EXPECT_EQ(shared, 4);    // the four edges of the common face
}

TEST_F(MeshCase, BlocksOfHexahedraKeepOnlyTheOuterFaces)
{
    const int k = 3;
    std::vector<GeoNode> n;
    auto id = [&](int x, int y, int z) { return (z * (k + 1) + y) * (k + 1) + x + 1; };
    for (int z = 0; z <= k; ++z)
        for (int y = 0; y <= k; ++y)
            for (int x = 0; x <= k; ++x)
                n.push_back({id(x, y, z), x * 1.0, y * 1.0, z * 1.0});
    std::vector<GeoElement> e;
    int num = 1;
    for (int z = 0; z < k; ++z)
        for (int y = 0; y < k; ++y)
            for (int x = 0; x < k; ++x)
                e.push_back({num++, 308, 1, {id(x, y, z), id(x + 1, y, z), id(x + 1, y + 1, z),
                                             id(x, y + 1, z), id(x, y, z + 1), id(x + 1, y, z + 1),
                                             id(x + 1, y + 1, z + 1), id(x, y + 1, z + 1)}});
    ASSERT_EQ(read(n, e, 1), 0);
    // Each of the six sides shows 3 * 3 faces, 54 in all; the faces between neighbours cancel.
    EXPECT_EQ(faces(0), 6 * k * k);
    // In each of three directions, (k + 1) * (k + 1) lines of k edges: 3 * 3 * 16 = 144.
    EXPECT_EQ(edges(0).size(), 3u * k * (k + 1) * (k + 1));
}

TEST_F(MeshCase, GridAcrossTableBlocks)
{
    // 3280 edges fill four blocks of the edge table.
    std::vector<GeoNode> n;
    std::vector<GeoElement> e;
    GeoGrid(40, 40, false, n, e);
    ASSERT_EQ(read(n, e), 0);
    auto t = edges(0);
    EXPECT_EQ(t.size(), 3280u);
    long shared = 0;
    for (const auto& [key, share] : t)
        shared += share;
    // The 39 inner grid lines in each direction have 40 edges shared by two squares, 3120 in all;
    // the 160 edges on the border have share 0.
    EXPECT_EQ(shared, 2 * 40 * 39);
    EXPECT_EQ(faces(0), 1600);
    // The rebuild after an undone load gives the same tables.
    auto before = t;
    // Success is 1 here, unlike the file reads, which return 0.
    ASSERT_EQ(m.MeshTableRebuild(), 1);
    EXPECT_EQ(edges(0), before);
}

TEST_F(MeshCase, NodeWithSixtyEdgesFindsEveryOne)
{
    // A fan of 60 triangles about node 1: more edges at one node than a
    // short per-node list of entries would hold.
    std::vector<GeoNode> n{{1, 0, 0, 0}};
    for (int r = 0; r < 60; ++r)
        n.push_back({r + 2, std::cos(r * 6 * 3.14159265358979323846 / 180), std::sin(r * 6 * 3.14159265358979323846 / 180), 0});
    std::vector<GeoElement> e;
    for (int r = 0; r < 60; ++r)
        e.push_back({r + 1, 203, 1, {1, r + 2, (r + 1) % 60 + 2}});
    ASSERT_EQ(read(n, e), 0);
    auto t = edges(0);
    // Sixty spokes and sixty rim edges.
    EXPECT_EQ(t.size(), 120u);
    for (int r = 0; r < 60; ++r)
        EXPECT_EQ(t.at({1, r + 2}), 1) << "spoke " << r;
}

// The tables against their definition, worked out here without the
// builders: edges in the order elements first give them, oriented as that
// element gives them, share = elements having the edge - 1; free faces the
// faces of exactly one element, in element and face order. The meshes mix
// properties, shuffle element order and node order, and put elements
// between two nodes that each start more than 51 edges or faces.
struct Expected {
    std::vector<std::pair<std::pair<int, int>, int>> edges;    // (first, second) node numbers, share
    std::vector<std::pair<int, std::set<int>>> faces;          // element, node numbers
};

// Works in two passes over the elements of one property. Whether a face is free is known only once
// all of them have been counted, so the first pass gathers edges and face counts and the second
// picks the faces in element order. Types other than the three in the maps make at() throw.
Expected expected_tables(const std::vector<GeoElement>& elements, int property)
{
    // Local corner indices. The order of the edges and their direction both count, since the
    // tables are compared entry by entry with first and second kept apart; the corners within a
    // face are compared as a set.
    static const std::map<int, std::vector<std::vector<int>>> kEdges{
        {203, {{0, 1}, {1, 2}, {2, 0}}},
        {204, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}},
        {304, {{0, 1}, {1, 2}, {2, 0}, {3, 0}, {3, 1}, {3, 2}}}};
    static const std::map<int, std::vector<std::vector<int>>> kFaces{
        {203, {{0, 1, 2}}}, {204, {{0, 1, 2, 3}}},
        {304, {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}}}};
    Expected want;
    // Maps an edge, regardless of direction, to its position in want.edges, so a later element
    // finds the entry while the first one's direction stays stored.
    std::map<std::pair<int, int>, std::size_t> at;
    std::map<std::set<int>, int> face_count;
    for (const GeoElement& e : elements) {
        if (e.property != property)
            continue;
        for (const auto& k : kEdges.at(e.type)) {
            int a = e.nodes[k[0]], b = e.nodes[k[1]];
            auto key = std::minmax(a, b);
            if (at.count(key)) {
                ++want.edges[at[key]].second;
            } else {
                // The size before the push is the index the new entry will have.
                at[key] = want.edges.size();
                want.edges.push_back({{a, b}, 0});
            }
        }
        for (const auto& f : kFaces.at(e.type)) {
            std::set<int> key;
            for (int s : f)
                key.insert(e.nodes[s]);
            ++face_count[key];
        }
    }
    for (const GeoElement& e : elements) {
        if (e.property != property)
            continue;
        for (const auto& f : kFaces.at(e.type)) {
            std::set<int> key;
            for (int s : f)
                key.insert(e.nodes[s]);
            // Planar elements are listed without regard to the count; a solid's face only if no
            // other element of the property has the same nodes.
            if (e.type == 203 || e.type == 204 || face_count[key] == 1)
                want.faces.push_back({e.number, key});
        }
    }
    return want;
}

TEST_F(MeshCase, TablesFollowTheirDefinitionOnShuffledMeshes)
{
    // A fixed seed, so a failure comes back with the same meshes on the next run with the same
    // standard library.
    std::mt19937 rng(7);
    auto shuffled = [&](std::vector<GeoElement> e) {
        std::shuffle(e.begin(), e.end(), rng);
        for (std::size_t k = 0; k < e.size(); ++k) {
            // Numbered after the shuffle, so the numbers follow file order; the 0 given when the
            // elements are built is only a filler.
            e[k].number = static_cast<int>(k) + 1;
            // Rotating changes the starting corner but keeps the loop of a planar element: {a, b,
            // c, d} may become {b, c, d, a}, with the same edges in the same directions. It moves
            // the hubs away from the first corner in some elements.
            std::rotate(e[k].nodes.begin(), e[k].nodes.begin() + rng() % e[k].nodes.size(),
                        e[k].nodes.end());
        }
        return e;
    };
    const int ring = 60;
    // Planar: a grid of triangles and quadrilaterals in two properties, and
    // two hubs 1 and 2 of 60 triangles each joined by two triangles.
    std::vector<GeoNode> flat{{1, 0, 0, 0}, {2, 3, 0, 0}};
    std::vector<GeoElement> flat_e;
    for (int r = 0; r < ring; ++r) {
        double t = 2 * std::acos(-1.0) * r / ring;
        // The rim of hub 1 gets numbers 3 to 62 and that of hub 2 gets 63 to 122, so the two fans
        // share no node until the joining triangles are added.
        flat.push_back({3 + r, std::cos(t), std::sin(t), 0});
        flat.push_back({3 + ring + r, 3 + std::cos(t), std::sin(t), 0});
    }
    for (int r = 0; r < ring; ++r) {
        flat_e.push_back({0, 203, 4, {1, 3 + r, 3 + (r + 1) % ring}});
        flat_e.push_back({0, 203, 4, {2, 3 + ring + r, 3 + ring + (r + 1) % ring}});
    }
    // Both joining triangles contain edge 1-2, so the builder has to find it again among the many
    // edges of either hub.
    flat_e.push_back({0, 203, 4, {1, 2, 3}});
    flat_e.push_back({0, 203, 4, {2, 1, 3 + ring}});
    // Clear of the fans' numbers, which end at 122.
    const int base = 1000;
    for (int j = 0; j <= 6; ++j)
        for (int i = 0; i <= 6; ++i)
            flat.push_back({base + j * 7 + i, 10.0 + i, 1.0 * j, 0});
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i) {
            // The three left columns get property 4, like the fans, and the others 9. Edges on the
            // line between them appear in both tables, without counting as shared.
            int a = base + j * 7 + i, b = a + 1, c = b + 7, d = a + 7, p = i < 3 ? 4 : 9;
            if ((i + j) % 3 == 0) {
                flat_e.push_back({0, 204, p, {a, b, c, d}});
            } else {
                flat_e.push_back({0, 203, p, {a, b, c}});
                flat_e.push_back({0, 203, p, {a, c, d}});
            }
        }
    // The two rims were added alternately, 3, 63, 4, 64; sorting gives the rising node numbers the
    // other meshes here have.
    std::sort(flat.begin(), flat.end(), [](const GeoNode& a, const GeoNode& b) { return a.number < b.number; });
    // Solid: tetrahedra fanned about two hubs 1 and 2 on an axis, each hub
    // the first node of more than 51 faces, and tetrahedra holding both.
    std::vector<GeoNode> solid{{1, 0, 0, 1}, {2, 0, 0, -1}};
    std::vector<GeoElement> solid_e;
    for (int r = 0; r < ring; ++r) {
        double t = 2 * std::acos(-1.0) * r / ring;
        solid.push_back({3 + r, std::cos(t), std::sin(t), 0});
    }
    solid.push_back({3 + ring, 0, 0, 0});
    for (int r = 0; r < ring; ++r) {
        int a = 3 + r, b = 3 + (r + 1) % ring;
        // The tetrahedra above and below a rim edge share the face a, b, 63, and neighbours in the
        // ring share a face through the axis, so the fan alone leaves only its 120 outer faces
        // free.
        solid_e.push_back({0, 304, 2, {1, a, b, 3 + ring}});
        solid_e.push_back({0, 304, 2, {2, a, b, 3 + ring}});
    }
    // These two share face 1, 2, 4 and also cover four outer faces of the fan, such as 1, 3, 4.
    // Only 1, 2, 3 and 1, 2, 5 are new free faces, so 120 - 4 + 2 = 118 remain. The solids overlap
    // in space, which does not matter, as faces match by node numbers.
    solid_e.push_back({0, 304, 2, {1, 2, 3, 4}});
    solid_e.push_back({0, 304, 2, {2, 1, 4, 5}});

    const struct {
        std::vector<GeoNode> nodes;
        std::vector<GeoElement> elements;
        int mode;
    } meshes[] = {{flat, shuffled(flat_e), 0}, {solid, shuffled(solid_e), 1}};
    for (const auto& mesh : meshes) {
        FilesModel v;
        ASSERT_EQ(v.ReadFilePM(mesh.mode, geo(GeoText(mesh.nodes, mesh.elements))), 0);
        for (int row = 0; row < v.m_PropertyCount; ++row) {
            // The row order depends on the shuffle, so the property number is looked up instead of
            // assumed.
            Expected want = expected_tables(mesh.elements, v.m_PropertyList[row]);
            const auto& t = v.m_FreeEdges[row];
            // Asserted, because the loop below indexes want.edges by the table's positions.
            ASSERT_EQ(t.last + 1, static_cast<long>(want.edges.size())) << mesh.mode << " " << row;
            for (long p = 0; p <= t.last; ++p) {
                const EdgeEntry& e = t.table.at(p);
                std::pair<int, int> got{v.m_MeshNodes.at(e.first).number, v.m_MeshNodes.at(e.second).number};
                // Compares direction too, which the edges() helper drops by sorting each pair.
                EXPECT_EQ(got, want.edges[p].first) << "edge " << p;
                EXPECT_EQ(e.share, want.edges[p].second) << "edge " << p;
            }
            const auto& f = v.m_FreeFaces[row];
            ASSERT_EQ(f.last + 1, static_cast<long>(want.faces.size())) << mesh.mode << " " << row;
            for (long p = 0; p <= f.last; ++p) {
                const FreeFaceEntry& e = f.table.at(p);
                std::set<int> got;
                // Unused slots, as in a triangle's fourth, have a negative index and are left out
                // of the set.
                for (const MeshPos& n : e.nodes)
                    if (MeshPosIndex(n) >= 0)
                        got.insert(v.m_MeshNodes.at(n).number);
                EXPECT_EQ(e.element, want.faces[p].first) << "face " << p;
                EXPECT_EQ(got, want.faces[p].second) << "face " << p;
            }
        }
    }
}

TEST_F(MeshCase, ResultsFlagSelectsTheResultDisplay)
{
    // Set before the read, which uses it to choose mode -2 over the 3 of a mesh without results.
    m.frame.m_MeshLoaded[1] = 1;
    ASSERT_EQ(m.SetupMeshRead(2, geo(GeoText(kFour, {{1, 204, 1, {1, 2, 3, 4}}}))), 0);
    EXPECT_EQ(m.m_MeshMode, -2);
    EXPECT_EQ(m.m_Loading, 1);    // the result read takes it down
    FilesModel bad;
    EXPECT_NE(bad.SetupMeshRead(2, dir.file("absent.geo").string()), 0);
    // A failed mesh read must not leave the flag up, as no result read follows to clear it.
    EXPECT_EQ(bad.m_Loading, 0);
}

}  // namespace

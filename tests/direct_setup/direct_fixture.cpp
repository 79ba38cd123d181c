// Matrices, graphs and the log capture of the set-up tests.
#include "direct_fixture.hpp"

#include <algorithm>
#include <numeric>
#include <random>

#include "orx_log.hpp"
#include "orx_util.hpp"
#include "orxdat.hpp"

namespace direct_test {

// Entries are stored just as given: nothing is sorted, merged or dropped, so repeated columns and
// stored zeros reach the checks under test. diag and rows must have the same length, which is not
// checked. Row starts count from 1 and end with one extra: rows of 2, 0 and 1 entries give iptr 1,
// 3, 3, 4.
ns22 from_rows(const std::vector<double>& diag, const std::vector<std::vector<entry>>& rows)
{
    ns22 m;
    m.nd = static_cast<int>(diag.size());
    m.ad = diag;
    m.iptr.push_back(1);
    for (const auto& row : rows) {
        for (const auto& [col, value] : row) {
            m.lnt.push_back(col);
            m.alu.push_back(value);
        }
        m.lnd.push_back(static_cast<int>(row.size()));
        m.iptr.push_back(m.iptr.back() + static_cast<int>(row.size()));
    }
    return m;
}

// Needs n * n values. A zero on the diagonal is kept, since each row has a place for its diagonal;
// columns are stored from 1, hence j + 1.
ns22 from_dense(const std::vector<double>& dense, int n)
{
    std::vector<double> diag;
    std::vector<std::vector<entry>> rows(n);
    for (int i = 0; i < n; ++i) {
        diag.push_back(dense[i * n + i]);
        for (int j = 0; j < n; ++j)
            if (j != i && dense[i * n + j] != 0.0)
                rows[i].push_back({j + 1, dense[i * n + j]});
    }
    return from_rows(diag, rows);
}

// Each edge is entered at both ends, so callers name it once, and naming it twice does no harm.
// Vertices must lie in 1..n, as they index adj directly. For n = 3 with edges 1-2 and 2-3, ja is
// 2, 1, 3, 2 and ia is 1, 2, 4, 5.
graph from_edges(int n, const std::vector<std::pair<int, int>>& edges)
{
    std::vector<std::vector<int>> adj(n + 1);
    for (auto [u, v] : edges) {
        adj[u].push_back(v);
        adj[v].push_back(u);
    }
    graph g;
    g.n = n;
    g.ia.push_back(1);
    for (int v = 1; v <= n; ++v) {
        // unique removes only neighbouring repeats, so the list has to be sorted first.
        std::sort(adj[v].begin(), adj[v].end());
        adj[v].erase(std::unique(adj[v].begin(), adj[v].end()), adj[v].end());
        g.ja.insert(g.ja.end(), adj[v].begin(), adj[v].end());
        g.ia.push_back(static_cast<int>(g.ja.size()) + 1);
    }
    return g;
}

// Each vertex names only its right and upper neighbour; from_edges adds the way back. Numbers run
// along x first: with nx = 3, the point (0, 1) is vertex 4.
graph grid_graph(int nx, int ny)
{
    std::vector<std::pair<int, int>> edges;
    auto id = [nx](int x, int y) { return y * nx + x + 1; };
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
            if (x + 1 < nx)
                edges.push_back({id(x, y), id(x + 1, y)});
            if (y + 1 < ny)
                edges.push_back({id(x, y), id(x, y + 1)});
        }
    return from_edges(nx * ny, edges);
}

graph path_graph(int n)
{
    std::vector<std::pair<int, int>> edges;
    for (int v = 1; v < n; ++v)
        edges.push_back({v, v + 1});
    return from_edges(n, edges);
}

// Vertex 1 is the centre, joined to all others.
graph star_graph(int n)
{
    std::vector<std::pair<int, int>> edges;
    for (int v = 2; v <= n; ++v)
        edges.push_back({1, v});
    return from_edges(n, edges);
}

graph complete_graph(int n)
{
    std::vector<std::pair<int, int>> edges;
    for (int u = 1; u <= n; ++u)
        for (int v = u + 1; v <= n; ++v)
            edges.push_back({u, v});
    return from_edges(n, edges);
}

// Tries every pair, so the time grows with n squared. The same seed repeats the graph with one
// standard library, but another may draw other points, since the standard does not fix how
// uniform_real_distribution computes its values.
graph random_geometric(int n, double radius, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
        x[i] = unit(gen);
        y[i] = unit(gen);
    }
    std::vector<std::pair<int, int>> edges;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if ((x[i] - x[j]) * (x[i] - x[j]) + (y[i] - y[j]) * (y[i] - y[j]) < radius * radius)
                edges.push_back({i + 1, j + 1});
    return from_edges(n, edges);
}

// label maps old numbers to new ones; vertex v of b uses the place a.n + v - 1, behind those of a.
// Each edge is met from both ends and pushed twice, which from_edges merges.
graph disjoint_union(const graph& a, const graph& b, unsigned seed)
{
    int n = a.n + b.n;
    std::vector<int> label(n);
    std::iota(label.begin(), label.end(), 1);
    std::mt19937 gen(seed);
    std::shuffle(label.begin(), label.end(), gen);
    std::vector<std::pair<int, int>> edges;
    for (int v = 1; v <= a.n; ++v)
        for (int e = a.ia[v - 1]; e < a.ia[v]; ++e)
            edges.push_back({label[v - 1], label[a.ja[e - 1] - 1]});
    for (int v = 1; v <= b.n; ++v)
        for (int e = b.ia[v - 1]; e < b.ia[v]; ++e)
            edges.push_back({label[a.n + v - 1], label[a.n + b.ja[e - 1] - 1]});
    return from_edges(n, edges);
}

// Rows are built in the order of id, y outside and x inside, so row and column numbers agree.
// Interior rows still refer to boundary columns. A 7 by 6 grid has 42 rows, 5 * 4 = 20 of them
// interior; with nx or ny below 3 all are boundary.
ns22 grid_laplacian(int nx, int ny)
{
    std::vector<double> diag;
    std::vector<std::vector<entry>> rows;
    auto id = [nx](int x, int y) { return y * nx + x + 1; };
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
            std::vector<entry> row;
            bool boundary = x == 0 || y == 0 || x == nx - 1 || y == ny - 1;
            if (boundary) {
                diag.push_back(1.0);
            } else {
                diag.push_back(4.0);
                // Stored in an order that is not sorted by column.
                row = {{id(x, y + 1), -1.0}, {id(x - 1, y), -1.0}, {id(x + 1, y), -1.0},
                       {id(x, y - 1), -1.0}};
            }
            rows.push_back(row);
        }
    return from_rows(diag, rows);
}

// Any log still open is closed before the name changes, so that later lines go to the new folder.
log_capture::log_capture()
{
    ORX_LOGCLOSE();
    orx_copy_cut(ORXDAT.LOGFILE, sizeof ORXDAT.LOGFILE, folder_.file("orx.log").c_str());
}

// The body runs before folder_ is destroyed, so the file is closed while its folder still exists.
// The name is cleared so that it does not go on pointing there.
log_capture::~log_capture()
{
    ORX_LOGCLOSE();
    ORXDAT.LOGFILE[0] = '\0';
}

// Closing first puts all written text into the file before it is read. No file means that nothing
// was logged, which gives an empty list.
std::vector<std::string> log_capture::lines()
{
    ORX_LOGCLOSE();
    if (!folder_.exists("orx.log"))
        return {};
    return selka_test::lines_of(folder_.read("orx.log"));
}

} // namespace direct_test

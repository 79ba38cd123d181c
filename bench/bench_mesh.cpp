/*
 * Writes the node and element record files of a generated rectangle model and fills the control
 * record that goes with them. t_bench_cells_for turns a wanted number of unknowns into cells per
 * side, t_bench_write_model picks the record types and the material filler, and write_model lays
 * down the nodes before the elements, which need the node coordinates. The sizes it returns feed
 * t_bench_cntl, so the model is written first. File names are fixed, so a later model replaces
 * files of the same name.
 */
#include "bench_mesh.hpp"

#include <cmath>
#include <complex>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "felm_struct.hpp"
#include "model/felms_record.hpp"
#include "node_struct.hpp"

namespace {

constexpr double mu0 = 4.0e-7 * 3.14159265358979323846;
constexpr double omega = 2.0 * 3.14159265358979323846 * 50.0;

// Deterministic displacement in [-1, 1] of node (i, j), component k.
double jitter(int i, int j, int k)
{
    // Unsigned products wrap by definition, so the same node gets the same shift in each run. With
    // k + 1, component 0 still adds a term of its own.
    std::uint64_t h = static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(j) * 0xC2B2AE3D27D4EB4Full ^
                      static_cast<std::uint64_t>(k + 1) * 0x165667B19E3779F9ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    // The shift leaves 53 bits, which a double holds exactly; over 2^52 that is [0, 2), so the
    // result lies in [-1, 1).
    return static_cast<double>(h >> 11) / static_cast<double>(1ull << 52) - 1.0;
}

struct grid {
    int nx, ny;
    double x0, w, h;   // origin in x (r), width and height
    // Numbers start at 1 and run along x first: with nx = 4, node(4, 0) is 5 and node(0, 1) is 6.
    int node(int i, int j) const { return j * (nx + 1) + i + 1; }
};

// Region of an element by its centre: 0 air, 1 source, 2 iron.
int region(double xc, double yc, const grid& g)
{
    // Fractions of the rectangle, so the shifted origin of the axisymmetric model does not move
    // the regions.
    const double u = (xc - g.x0) / g.w;
    const double v = yc / g.h;
    if (u < 0.4 && v < 0.4)
        return 1;
    if (u > 0.6 && v > 0.6)
        return 2;
    return 0;
}

FILE* open_out(const char* name)
{
    FILE* fp = std::fopen(name, "wb");
    if (fp == nullptr)
        throw std::runtime_error(std::string("cannot create ") + name);
    return fp;
}

template <class Node, class Felm, class Fill>
t_bench_mesh_info write_model(const t_bench_model& m, int cells, const char* node_file,
                              const char* felm_file, Fill fill)
{
    // The axisymmetric rectangle starts at r = 0.05, which keeps the axis r = 0 out of the mesh.
    grid g{cells, cells, m.axisym ? 0.05 : 0.0, 1.0, 1.0};
    const int nnode = (g.nx + 1) * (g.ny + 1);
    // Indexed by node number, so slot 0 stays unused.
    std::vector<double> x(nnode + 1), y(nnode + 1);
    std::vector<std::int32_t> nufai(nnode + 1);
    int ndim = 0;
    FILE* fn = open_out(node_file);
    for (int j = 0; j <= g.ny; ++j) {
        for (int i = 0; i <= g.nx; ++i) {
            const int k = g.node(i, j);
            // Only inner nodes move; the outline, with its fixed edges, stays straight.
            const bool inner = i > 0 && i < g.nx && j > 0 && j < g.ny;
            const double dx = g.w / g.nx, dy = g.h / g.ny;
            // Bounds that no element can turn over at, whatever the signs:
            // a quadrilateral's corner Jacobian stays positive below 1/4 of
            // the cell, the two triangles of a cell below 1/8.
            const double amp = m.triangles ? 0.1 : 0.2;
            x[k] = g.x0 + i * dx + (m.distorted && inner ? amp * dx * jitter(i, j, 0) : 0.0);
            y[k] = j * dy + (m.distorted && inner ? amp * dy * jitter(i, j, 1) : 0.0);
            Node r{};
            r.nog = k;
            r.x = x[k];
            r.y = y[k];
            // The left and right columns take no unknown. For 4 cells a side that leaves 3 x 5 =
            // 15 unknowns, with the top and bottom rows between the edges free.
            if (i == 0 || i == g.nx) {
                r.nufai = -1;
                if (i == g.nx) {
                    if constexpr (std::is_same_v<Node, as_node>)
                        r.fai0 = {1.0e-3, 0.0};
                    else
                        r.fai0 = 1.0;
                }
            } else {
                r.nufai = ++ndim;
                r.acoef = 1.0;
            }
            nufai[k] = r.nufai;
            t_write_rec(fn, r);
        }
    }
    // A blank record closes the file, after the nnode real ones.
    t_write_rec(fn, Node{});
    std::fclose(fn);

    FILE* fl = open_out("t-felms-struct.tmp");
    FILE* fe = open_out(felm_file);
    int noe = 0;
    // Writes one element to both files under the same number, so the two stay in step. The mean of
    // the corners picks the region, triangle by triangle: with 4 straight cells, cell (1, 0) has
    // centres at x = 0.333 and 0.417, so one triangle is source and the other air.
    auto emit = [&](int type, std::initializer_list<int> nodes) {
        t_felms l{};
        Felm e{};
        l.noe = e.noe = ++noe;
        l.type = e.itype = type;
        l.nop = e.nop = 1;
        double xc = 0.0, yc = 0.0;
        int t = 0;
        for (int k : nodes) {
            l.node[t] = e.nodes[t] = k;
            xc += x[k] / static_cast<double>(nodes.size());
            yc += y[k] / static_cast<double>(nodes.size());
            ++t;
        }
        fill(e, region(xc, yc, g));
        t_write_rec(fl, l);
        t_write_rec(fe, e);
    };
    for (int j = 0; j < g.ny; ++j) {
        for (int i = 0; i < g.nx; ++i) {
            // a is the lower left corner and the rest follow counter-clockwise, a sense that the
            // triangles below keep too.
            const int a = g.node(i, j), b = g.node(i + 1, j);
            const int c = g.node(i + 1, j + 1), d = g.node(i, j + 1);
            if (!m.triangles) {
                emit(204, {a, b, c, d});
            } else if ((i + j) % 2 == 0) {
                // The diagonal alternates like a chessboard, a-c in even cells and b-d in odd
                // ones, so the mesh has no single slant.
                emit(203, {a, b, c});
                emit(203, {a, c, d});
            } else {
                emit(203, {a, b, d});
                emit(203, {b, c, d});
            }
        }
    }
    t_write_rec(fl, t_felms{});
    t_write_rec(fe, Felm{});
    std::fclose(fl);
    std::fclose(fe);
    return {g.nx, g.ny, nnode, noe, ndim};
}

} // namespace

int t_bench_cells_for(std::int64_t unknowns)
{
    // A square of n cells has (n - 1)(n + 1) unknowns, hence the root plus one: 400 gives 21 cells
    // and 440 unknowns. At least 4 cells are kept, so tiny requests still give 15.
    return std::max(4, static_cast<int>(std::lround(std::sqrt(static_cast<double>(unknowns)))) + 1);
}

t_bench_mesh_info t_bench_write_model(const t_bench_model& m, int cells)
{
    if (m.harmonic)
        return write_model<as_node, as_felm>(
            m, cells, "as-node-struct.tmp", "as-felm-struct.tmp", [](as_felm& e, int reg) {
                const double nu = reg == 2 ? 1.0 / (1000.0 * mu0) : 1.0 / mu0;
                // Iron lowers only the first two diagonal terms; the third stays at the air value
                // in all regions.
                for (int k = 0; k < 3; ++k)
                    e.nu[k][k] = {k < 2 ? nu : 1.0 / mu0, 0.0};
                e.sigma = reg == 2 ? 1.0e6 : 0.0;
                e.j0[2] = {reg == 1 ? 1.0e6 : 0.0, 0.0};
            });
    return write_model<sc_node, sc_felm>(
        m, cells, "sc-node-struct.tmp", "sc-felm-struct.tmp", [](sc_felm& e, int reg) {
            // The scalar road takes mu itself, where the curl road above takes its inverse.
            const double mu = reg == 2 ? 1000.0 * mu0 : mu0;
            e.tens[0][0] = e.tens[1][1] = mu;
            e.q = reg == 1 ? 1.0 : 0.0;
        });
}

cntl t_bench_cntl(const t_bench_model& m, const t_bench_mesh_info& info)
{
    cntl c;
    c.isw_analysis = m.harmonic ? 2 : 0;
    c.isw_dim = m.axisym ? 1 : 0;
    // One more than the nodes, as many as the records written with the closing blank one; the
    // element limit follows the same rule.
    c.maxnog = info.nnode + 1;
    c.maxfelm = info.nfelm + 1;
    c.maxbelm = 0;
    c.maxprp = 10;
    c.maxndim = info.ndim;
    c.maxnzero = 64;
    c.omega = m.harmonic ? omega : 0.0;
    c.pi = t_cntl_pi;
    c.rad = t_cntl_rad;
    c.eps_zero = t_cntl_eps_zero_default;
    return c;
}

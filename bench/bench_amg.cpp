/*
 * Builds generated edge meshes of growing size, times amgsetup_dns2 on each and prints a table row
 * with the time per unknown against that of a base size. t_bench_amg_rows picks the models and
 * forks a child for each size; the child builds the mesh, repeats the set-up and hands its figures
 * back in a t_bench_result. That struct has no fields for the level count or the two complexities,
 * so they travel in residual, spread_s and solve_s and are unpacked by the parent. Both sides of
 * that mapping have to change together.
 */
#include "bench_amg.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>

#include "../tests/solverlib/amg_edge_input.hpp"
#include "../tests/solverlib/amg_mesh.hpp"
#include "amg_param.hpp"
#include "amg_setup.hpp"
#include "bench_child.hpp"

namespace {

enum class amg_shape { quads, triangles, hexahedra };

struct amg_model {
    const char* name;
    amg_shape shape;
};

const amg_model amg_models[] = {
    {"amg-2d-quad", amg_shape::quads},
    {"amg-2d-tri", amg_shape::triangles},
    {"amg-3d-hex", amg_shape::hexahedra},
};

// Closed-form edge count for k cells per side. With k = 1 it gives 4 for quads, 5 for triangles
// (the quad edges plus one diagonal per cell) and 12 for hexahedra. The arithmetic is in long long
// because the cubic product soon leaves the range of int.
long long edges_of(amg_shape shape, long long k)
{
    switch (shape) {
    case amg_shape::quads:
        return 2 * k * (k + 1);
    case amg_shape::triangles:
        return 3 * k * k + 2 * k;
    case amg_shape::hexahedra:
        return 3 * k * (k + 1) * (k + 1);
    }
    return 0;
}

// The mesh with the fewest cells per side that has at least target edges;
// orientations reversed at random, as a mesh generator leaves them.
amg_test::edge_mesh amg_mesh_for(amg_shape shape, long long target)
{
    int k = 1;
    // For 10000 quad edges, k = 70 gives 9940 and k = 71 gives 10224, so the loop stops at 71. A
    // target of zero or less gives the single-cell mesh.
    while (edges_of(shape, k) < target)
        ++k;
    // The constant seed gives the same random sequence in every run, so timings of one size stay
    // comparable.
    std::mt19937 rng(1);
    if (shape == amg_shape::hexahedra)
        return amg_test::hex_mesh(k, k, k, &rng);
    return amg_test::plane_mesh(k, k, shape == amg_shape::triangles, &rng);
}

struct amg_row {
    double setup_s = 0.0;
    int nlev = 0;
    int ierr = 0;
    long long nnz = 0;   // stored entries of the fine system, diagonal included
    double grid = 0.0, op = 0.0;
};

// The fastest of reps set-ups of one system; the hierarchy of the last.
amg_row amg_measure(const amg_test::edge_mesh& mesh, int reps)
{
    // The matrix and the node graph are built once, outside the loop and the timed span.
    const amg_test::rows<double> a = amg_test::edge_system(mesh, 0.0);
    const amg_test::node_graph graph = amg_test::make_node_graph(mesh);
    amg_row row;
    for (int k = 0; k < reps; ++k) {
        // Parameters, set-up object and input are made afresh for each repetition, before the
        // clock starts, so no repetition sees what the previous one left behind.
        std::array<double, amg_nparam> param{};
        amg_default_param(param.data(), 100, 3, 1, 1, 0.2, 1.0, 0.0);
        amg_setup s;
        amg_test::edge_input(s, mesh, a, graph, param.data());
        const double t0 = t_bench_now();
        amgsetup_dns2(s);
        const double t = t_bench_now() - t0;
        // The first time is taken as it is: a minimum against the initial 0.0 would stay zero.
        row.setup_s = k == 0 ? t : std::min(row.setup_s, t);
        row.nlev = s.store.NLEV;
        row.ierr = s.IERR;
        row.nnz = static_cast<long long>(s.ND) + s.NS;
        const double nd = s.ND, nnz = static_cast<double>(row.nnz);
        // Both ratios count the fine system as 1: ND 10000 with NDSUM 2500 gives 1.25. The second
        // one adds NDSUM as well as NSSUM because nnz counts the diagonal too.
        row.grid = (nd + s.store.NDSUM) / nd;
        row.op = (nnz + s.store.NDSUM + static_cast<double>(s.store.NSSUM)) / nnz;
    }
    return row;
}

bool wanted(const std::vector<std::string>& models, const char* name)
{
    return models.empty() || std::find(models.begin(), models.end(), name) != models.end();
}

} // namespace

int t_bench_amg_rows(const std::vector<double>& sizes, const std::vector<std::string>& models,
                     bool smoke)
{
    int failed = 0;
    bool header = false;
    for (const amg_model& m : amg_models) {
        if (!wanted(models, m.name))
            continue;
        if (!header) {
            std::printf("\n== multigrid edge set-up (curl-curl edge systems, one thread) ==\n");
            std::printf("ratio: s/unknown over the one at about 1e4 unknowns (the smallest size "
                        "when 1e4 is not run); goal within 1.5\n");
            std::printf("%-12s %8s %9s %8s %10s %6s %7s %7s %7s %6s\n", "model", "unknowns", "nnz",
                        "setup_s", "s/unknown", "ratio", "levels", "grid_c", "oper_c", "ierr");
            header = true;
        }
        // Each model has its own base. When 1e4 is among the sizes, rows before it show "-";
        // otherwise the first size that reports back becomes the base.
        double base = 0.0;
        const bool has_1e4 = std::find(sizes.begin(), sizes.end(), 1e4) != sizes.end();
        for (double size : sizes) {
            const auto target = static_cast<long long>(size);
            // In a child: the meshes' many small blocks would stay in this
            // process and count in the peak of every later child.
            const t_bench_result c = t_bench_in_child([&](t_bench_result& out) {
                const amg_test::edge_mesh mesh = amg_mesh_for(m.shape, target);
                const int n = mesh.nd();
                // Small systems get more repetitions, since a short time is more easily disturbed;
                // a smoke run does one.
                const int reps = smoke ? 1 : n <= 20000 ? 5 : n <= 200000 ? 3 : 1;
                const amg_row row = amg_measure(mesh, reps);
                out.iters = n;
                out.setup_s = row.setup_s;
                out.code = row.ierr;
                out.factor_nnz = row.nnz;
                out.spread_s = row.grid;
                out.solve_s = row.op;
                out.residual = row.nlev;
            });
            // This catches a child that did not report back. A set-up that ended with an error
            // code still reports, and is judged by ierr further down.
            if (c.ok == 0) {
                std::printf("%-12s set-up of about %lld unknowns failed\n", m.name, target);
                ++failed;
                continue;
            }
            amg_row r;
            r.setup_s = c.setup_s;
            r.nlev = static_cast<int>(c.residual);
            r.ierr = c.code;
            r.nnz = c.factor_nnz;
            r.grid = c.spread_s;
            r.op = c.solve_s;
            const int nd = c.iters;
            const double per = r.setup_s / nd;
            if ((base == 0.0 && !has_1e4) || target == 10000)
                base = per;
            // Codes of 10000 and more are failures; below are warnings
            // (the level slots ran out) and the hierarchy stands.
            if (r.ierr >= 10000 || r.nlev < 1)
                ++failed;
            char ratio[16] = "-";
            if (base > 0.0)
                std::snprintf(ratio, sizeof ratio, "%.2f", per / base);
            std::printf("%-12s %8d %9lld %8.3f %10.3e %6s %7d %7.3f %7.3f %6d\n", m.name, nd,
                        r.nnz, r.setup_s, per, ratio, r.nlev, r.grid, r.op, r.ierr);
            std::fflush(stdout);
        }
    }
    return failed;
}

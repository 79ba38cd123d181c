#include "solve_steps.hpp"

#include "insolv/mtsolv_iccg.hpp"
#include "insolv/mtsolv_seidel.hpp"
#include "insolv/mtsolv_skylin.hpp"
#include "insolv/zero_rhs.hpp"
#include "log_lines.hpp"
#include "written_files.hpp"
#include "solver_frame.hpp"

namespace {

bool complex_road(t_solve_road road)
{
    return road == t_solve_road::harmonic_library || road == t_solve_road::harmonic_console;
}

using solver_fn = t_solver_fn;

solver_fn library_cg_solver = nullptr;
solver_fn library_amg_solver = nullptr;

// The skyline entries of the complex twin take whether ndim is limited.
void cmplx_skylin1(cntl c, FILE* i, FILE* m, FILE* v, FILE* s, FILE* log)
{
    t_cmplx_mtsolv_skylin1(c, i, m, v, s, log, true);
}
void cmplx_skylin2(cntl c, FILE* i, FILE* m, FILE* v, FILE* s, FILE* log)
{
    t_cmplx_mtsolv_skylin2(c, i, m, v, s, log, true);
}

// The iterative or library solver of one solve, or nullptr for a choice
// that runs none (skyline is handled by the caller).
solver_fn choose(const cntl& c, t_solve_road road)
{
    const bool cplx = complex_road(road);
    switch (c.isw_solv) {
    case 1:
        return cplx ? t_cmplx_mtsolv_iccg : t_real_mtsolv_iccg;
    case 2:
        return cplx ? nullptr : t_real_mtsolv_seidel;
    case 3:
        // The library build of harmsolv and transolv link no library.
        if (c.iopt_solv == 1 && (road == t_solve_road::harmonic_console || road == t_solve_road::scalar))
            return library_cg_solver;
        if (c.iopt_solv == 0 && road == t_solve_road::scalar)
            return library_amg_solver;
        return nullptr;
    default:
        return nullptr;
    }
}

} // namespace

void t_set_library_cg_solver(t_solver_fn solve)
{
    library_cg_solver = solve;
}

void t_set_library_amg_solver(t_solver_fn solve)
{
    library_amg_solver = solve;
}

void t_run_solve(const cntl& c, t_solve_road road, t_solve_pass pass, const char* vector,
                 const char* solution, FILE* log)
{
    const char* matrix = complex_road(road) ? "t-femc-matrix.tmp" : "t-femr-matrix.tmp";
    FILE* fi = t_open_or_fail("t-matrix-index.tmp", "rb", log);
    FILE* fm = t_open_or_fail(matrix, "rb", log);
    FILE* fv = t_open_or_fail(vector, "rb", log);
    FILE* fs = t_open_result(solution, "wb", log);
    // The main solve of a coupled road has the circuit's part of the right
    // side still to come.
    t_zero_rhs_begin(pass == t_solve_pass::main && c.maxvlt > 0);
    if (c.isw_solv == 0) {
        // Option 0 decomposes in the main solve; the unit-source solves and
        // option 1 substitute with the work files of that decomposition.
        const bool cplx = complex_road(road);
        if (pass == t_solve_pass::main && c.iopt_solv == 0)
            (cplx ? cmplx_skylin1 : t_real_mtsolv_skylin1)(c, fi, fm, fv, fs, log);
        (cplx ? cmplx_skylin2 : t_real_mtsolv_skylin2)(c, fi, fm, fv, fs, log);
    } else if (solver_fn solve = choose(c, road)) {
        solve(c, fi, fm, fv, fs, log);
    }
    t_close_file(fi, log);
    t_close_file(fm, log);
    t_close_file(fv, log);
    t_close_file(fs, log);
}

void t_run_main_solve(const cntl& c, t_solve_road road, FILE* log)
{
    const bool cplx = complex_road(road);
    t_log_solver_start(log);
    t_log_func(log, cplx ? "t_cmplx_mtsolv_****" : "t_real_mtsolv_****");
    t_run_solve(c, road, t_solve_pass::main, cplx ? "t-femc-vector.tmp" : "t-femr-vector.tmp",
                cplx ? "t-femc-solution.tmp" : "t-femr-solution.tmp", log);
    t_log_solver_end(log);
}

void t_run_unit_source_solves(const cntl& c, t_solve_road road, int nvolte, FILE* log)
{
    if (nvolte <= 0)
        return;
    const bool cplx = complex_road(road);
    t_log_func(log, cplx ? "t_cmplx_mtsolv_**** for edge part" : "t_real_mtsolv_**** for edge part");
    const char* kind = cplx ? "femc" : "femr";
    for (int i = 1; i <= nvolte; ++i) {
        std::fprintf(log, "        edge no. i === %d\n", i);
        t_log_solver_start(log);
        // Large enough for any int32 step number.
        char vector[64];
        char solution[64];
        std::snprintf(vector, sizeof vector, "t-%s-vector-%05d.tmp", kind, i);
        std::snprintf(solution, sizeof solution, "t-%s-solution-%05d.tmp", kind, i);
        t_run_solve(c, road, t_solve_pass::unit_source, vector, solution, log);
        t_log_solver_end(log);
    }
}

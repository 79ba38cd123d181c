/*
 * Times the steps of the suite on the files of the current folder, which carry all data from one
 * step to the next. The index step writes the file that the assembly reads, and the solvers read
 * what both have written, so the system must be built before a solver runs. Each measurement fills
 * its t_bench_result inside a child process, with the clock around the library calls. After a
 * solver run, the residual is computed afresh from the written solution and the iteration count
 * comes from the solver's log, so both depend on which call wrote those files last.
 */
#include "bench_suite.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "bench_system.hpp"
#include "calc_fem_matrix.hpp"
#include "insolv/mtsolv_iccg.hpp"
#include "insolv/mtsolv_seidel.hpp"
#include "insolv/mtsolv_skylin.hpp"
#include "numbering_steps.hpp"

namespace {

// Opens a file of the current folder; the benchmark's own files must open.
struct bench_file {
    FILE* fp;
    bench_file(const char* name, const char* mode) : fp(std::fopen(name, mode))
    {
        // A throw from the constructor means the destructor does not run, so fclose is not given a
        // null pointer.
        if (fp == nullptr)
            throw std::runtime_error(std::string("cannot open ") + name);
    }
    ~bench_file() { std::fclose(fp); }
    // A copy would hold the same FILE* and close it a second time.
    bench_file(const bench_file&) = delete;
    bench_file& operator=(const bench_file&) = delete;
};

// The last "iter = %d" of a solver log, plus one (iterations from 0).
int count_iters(const char* log_name)
{
    // Gives -1 when the log cannot be opened and 0 when it has no matching line, because last
    // starts at -1. With "iter = 0" to "iter = 41" in the log, the last match wins and the result
    // is 42. The 7 added to p skips the length of "iter = ".
    FILE* fp = std::fopen(log_name, "r");
    if (fp == nullptr)
        return -1;
    char line[512];
    int last = -1;
    while (std::fgets(line, sizeof line, fp) != nullptr)
        if (const char* p = std::strstr(line, "iter = "))
            last = std::atoi(p + 7);
    std::fclose(fp);
    return last + 1;
}

// The four streams of a solver call on the folder's system files.
struct solver_files {
    bench_file index, matrix, vector, solution;
    // Opening the solution with "wb" empties the previous one, so after a call the file holds what
    // that call wrote. The harmonic flag picks the femc or the femr names, and the same choice
    // must be made wherever these files are written or read back.
    explicit solver_files(const t_bench_model& m)
        : index("t-matrix-index.tmp", "rb"),
          matrix(m.harmonic ? "t-femc-matrix.tmp" : "t-femr-matrix.tmp", "rb"),
          vector(m.harmonic ? "t-femc-vector.tmp" : "t-femr-vector.tmp", "rb"),
          solution(m.harmonic ? "t-femc-solution.tmp" : "t-femr-solution.tmp", "wb")
    {
    }
};

// One call of the solver's entries.
void call_solver(const t_bench_model& m, const cntl& c, t_bench_solver s, FILE* log)
{
    // The streams are opened anew for each call, so reading starts at the beginning of every file.
    // They close on return, which flushes the solution before true_residual reads it and puts the
    // opening and closing inside the caller's timing.
    solver_files f(m);
    if (s == t_bench_solver::seidel)
        t_real_mtsolv_seidel(c, f.index.fp, f.matrix.fp, f.vector.fp, f.solution.fp, log);
    else if (m.harmonic)
        t_cmplx_mtsolv_iccg(c, f.index.fp, f.matrix.fp, f.vector.fp, f.solution.fp, log);
    else
        t_real_mtsolv_iccg(c, f.index.fp, f.matrix.fp, f.vector.fp, f.solution.fp, log);
}

// The decomposition or the substitution of the skyline solver.
void call_skyline(const t_bench_model& m, const cntl& c, bool decompose, FILE* log)
{
    // The two phases open their own streams, so the substitution reads the system files from the
    // start again and empties whatever the decomposition left in the solution file.
    solver_files f(m);
    FILE* const fi = f.index.fp;
    FILE* const fm = f.matrix.fp;
    FILE* const fv = f.vector.fp;
    FILE* const fs = f.solution.fp;
    if (decompose && m.harmonic)
        t_cmplx_mtsolv_skylin1(c, fi, fm, fv, fs, log);
    else if (decompose)
        t_real_mtsolv_skylin1(c, fi, fm, fv, fs, log);
    else if (m.harmonic)
        t_cmplx_mtsolv_skylin2(c, fi, fm, fv, fs, log);
    else
        t_real_mtsolv_skylin2(c, fi, fm, fv, fs, log);
}

// Blocks of `capacity` values, up to 64 work files.
void write_skylin_txt(cntl& c, int capacity)
{
    // Sets the values in the caller's cntl as well as in the file, so that both state the same
    // capacity and file count.
    c.iskylin = capacity;
    c.max_matdiv = 64;
    bench_file fp("t-skylin.txt", "w");
    std::fprintf(fp.fp, "%d %d 80\n", c.iskylin, c.max_matdiv);
    for (int k = 1; k <= c.max_matdiv; ++k)
        std::fprintf(fp.fp, "t-skylin-%d.tmp\n", k);
}

// Works from the files rather than from anything the solver reports. A solution whose length does
// not match the system gives -1.
template <class V>
double true_residual()
{
    const t_bench_system<V> sys = t_bench_rd_system<V>();
    const std::vector<V> x = t_bench_rd_solution<V>();
    return t_bench_residual<V>(sys, x);
}

} // namespace

// The "?" after the switch covers a value outside the enumerators.
const char* t_bench_solver_name(t_bench_solver s)
{
    switch (s) {
    case t_bench_solver::cg: return "suite CG";
    case t_bench_solver::iccg: return "suite ICCG";
    case t_bench_solver::scg: return "suite SCG";
    case t_bench_solver::seidel: return "suite GS";
    case t_bench_solver::skyline: return "suite skyline";
    }
    return "?";
}

void t_bench_build_system(const t_bench_model& m, const cntl& c, t_bench_result& index,
                          t_bench_result& assembly)
{
    // The files are opened before the clock starts, so the time covers the index step and the
    // flush of its output.
    index = t_bench_in_child([&](t_bench_result& r) {
        bench_file log("t-bench-index.log", "w");
        bench_file nodes(m.harmonic ? "as-node-struct.tmp" : "sc-node-struct.tmp", "rb");
        bench_file felms("t-felms-struct.tmp", "rb");
        bench_file out("t-matrix-index.tmp", "wb");
        const double t0 = t_bench_now();
        if (m.harmonic)
            eas_set_matrix_index(c, nodes.fp, felms.fp, out.fp, log.fp);
        else
            esc_set_matrix_index(c, nodes.fp, felms.fp, out.fp, log.fp);
        // Flushing before the clock is read charges the step for handing over its buffered output,
        // which would otherwise happen in the destructor, untimed.
        std::fflush(out.fp);
        r.total_s = t_bench_now() - t0;
        r.peak_mb = t_bench_peak_mb();
    });
    // Must follow the index child, whose streams are closed when its lambda returns: this one
    // reads the finished "t-matrix-index.tmp".
    assembly = t_bench_in_child([&](t_bench_result& r) {
        bench_file log("t-bench-assembly.log", "w");
        bench_file node(m.harmonic ? "as-node-struct.tmp" : "sc-node-struct.tmp", "rb");
        bench_file felm(m.harmonic ? "as-felm-struct.tmp" : "sc-felm-struct.tmp", "rb");
        bench_file index_in("t-matrix-index.tmp", "rb");
        bench_file matrix(m.harmonic ? "t-femc-matrix.tmp" : "t-femr-matrix.tmp", "wb");
        bench_file vector(m.harmonic ? "t-femc-vector.tmp" : "t-femr-vector.tmp", "wb");
        bench_file vole("t-felm-vole.tmp", "wb");
        const double t0 = t_bench_now();
        if (m.harmonic)
            eas_calc_fem_matrix(c, node.fp, felm.fp, nullptr, nullptr, nullptr, nullptr,
                                index_in.fp, matrix.fp, vector.fp, vole.fp, nullptr,
                                nullptr, nullptr, nullptr, nullptr, 0, log.fp);
        else
            esc_calc_fem_matrix(c, node.fp, felm.fp, nullptr, nullptr, nullptr, nullptr,
                                index_in.fp, matrix.fp, vector.fp, vole.fp, log.fp);
        std::fflush(matrix.fp);
        std::fflush(vector.fp);
        r.total_s = t_bench_now() - t0;
        r.peak_mb = t_bench_peak_mb();
    });
}

t_bench_result t_bench_run_suite(const t_bench_model& m, cntl c, t_bench_solver s, double eps,
                                 int itmax, int skyline_capacity)
{
    // The two switches together select the solver: iccg gives 1 and 1, scg 1 and 2, cg 1 and 0,
    // while skyline and seidel are told apart by isw_solv alone, 0 and 2. c is a copy, so the
    // caller's settings stay as they were.
    c.isw_solv = s == t_bench_solver::skyline ? 0 : s == t_bench_solver::seidel ? 2 : 1;
    c.iopt_solv = s == t_bench_solver::cg ? 0 : s == t_bench_solver::scg ? 2 : 1;
    c.acc_solv = 1.0;
    c.eps_solv = eps;
    c.itmax_solv = itmax;
    if (s == t_bench_solver::skyline) {
        // Has to come before the child starts, which then sees both the written file and the
        // changed c.
        write_skylin_txt(c, skyline_capacity);
        return t_bench_in_child([&](t_bench_result& r) {
            t_bench_reset_peak();
            bench_file log("t-bench-solver.log", "w");
            const double t0 = t_bench_now();
            call_skyline(m, c, true, log.fp);
            const double t1 = t_bench_now();
            call_skyline(m, c, false, log.fp);
            // total_s includes the set-up: a decomposition of 3 s and a substitution of 0.5 s give
            // 3 and 3.5. Time and peak are taken before the residual, whose own reading of the
            // system must not count.
            r.setup_s = t1 - t0;
            r.total_s = t_bench_now() - t0;
            r.peak_mb = t_bench_peak_mb();
            r.residual = m.harmonic ? true_residual<t_cplx>() : true_residual<double>();
        });
    }
    // Both phases in one child on the same warm files, alternately: the call
    // without iterations (reading, scaling, factorisation, writing) and the
    // whole call, the fastest of each, after one untimed warm-up call. Small
    // systems repeat up to 7 times (half a second); the spread of the
    // set-up calls bounds what the difference can tell.
    return t_bench_in_child([&](t_bench_result& r) {
        cntl c0 = c;
        c0.itmax_solv = 0;
        // Each call reopens the log with "w", so it keeps the last call's lines alone. The log
        // closes when the lambda returns, which lets count_iters read it complete.
        auto timed = [&](const cntl& cc) {
            bench_file log("t-bench-solver.log", "w");
            const double t0 = t_bench_now();
            call_solver(m, cc, s, log.fp);
            return t_bench_now() - t0;
        };
        timed(c0);
        t_bench_reset_peak();
        double setup_max = 0.0;
        const double start = t_bench_now();
        // The first round runs whatever it costs, and a further one starts while less than half a
        // second has passed. Rounds of 0.2 s start at 0, 0.2 and 0.4, so three are run; a round of
        // 2 s is run once.
        for (int k = 0; k < 7 && (k == 0 || t_bench_now() - start < 0.5); ++k) {
            const double ts = timed(c0);
            // The whole call must come second in the round: the log and the solution file it
            // leaves are the ones read after the loop.
            const double tt = timed(c);
            r.setup_s = k == 0 ? ts : std::min(r.setup_s, ts);
            r.total_s = k == 0 ? tt : std::min(r.total_s, tt);
            setup_max = std::max(setup_max, ts);
            // Taken after one call of each kind, so the peak does not depend on how many rounds
            // the time allowed.
            if (k == 0)
                r.peak_mb = t_bench_peak_mb();
        }
        // Slowest less fastest set-up call: 0.10, 0.12 and 0.11 s give 0.02. A single round gives
        // 0.
        r.spread_s = setup_max - r.setup_s;
        r.iters = count_iters("t-bench-solver.log");
        r.residual = m.harmonic ? true_residual<t_cplx>() : true_residual<double>();
    });
}

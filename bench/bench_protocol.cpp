/*
 * Gives the benchmarks their common measuring rules: which CPUs they may use, how repeated runs
 * become one result, what memory bandwidth the machine reaches and how a row is printed. Repeats
 * run in child processes or in turns between variants, and t_bench_median cuts a list of them down
 * to one. Row printing and t_bench_per_iter share one test for times too short to trust, so that a
 * table and the ratios made from it agree on when a step time exists.
 */
#include "bench_protocol.hpp"

#include <omp.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/iccg_team.hpp"

// The ICCG libraries cap their threads by the same count.
int t_bench_allowed_cpus()
{
    // A count of 0 or less means the affinity is not known; all online CPUs are assumed then.
    const int n = iccg_process_cpus();
    return n > 0 ? n : t_bench_online_cpus();
}

int t_bench_online_cpus()
{
    // sysconf gives -1 on failure, and callers need at least one CPU.
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

namespace {

// "0-3,6" from the affinity mask (the places' CPUs with binding on).
std::string cpu_list()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // With binding on, the calling thread may itself be tied to one place, and its own mask would
    // then show only that place. The places of the OpenMP runtime give the full set.
    if (omp_get_proc_bind() != omp_proc_bind_false && omp_get_num_places() > 0) {
        for (int p = 0; p < omp_get_num_places(); ++p) {
            std::vector<int> ids(static_cast<std::size_t>(omp_get_place_num_procs(p)));
            omp_get_place_proc_ids(p, ids.data());
            // CPU numbers outside the fixed-size set are left out, as it has no bit for them.
            for (int id : ids)
                if (id >= 0 && id < CPU_SETSIZE)
                    CPU_SET(id, &set);
        }
    } else if (sched_getaffinity(0, sizeof set, &set) != 0) {
        return "?";
    }
    std::string out;
    for (int c = 0; c < CPU_SETSIZE; ++c) {
        if (!CPU_ISSET(c, &set))
            continue;
        // Stretches the run as far as the next CPUs are set too. For CPUs 0 to 3 and 6, c = 0
        // reaches last = 3 and writes "0-3"; the loop goes on at 4 and adds ",6".
        int last = c;
        while (last + 1 < CPU_SETSIZE && CPU_ISSET(last + 1, &set))
            ++last;
        if (!out.empty())
            out += ',';
        out += std::to_string(c);
        if (last > c)
            out += '-' + std::to_string(last);
        c = last;
    }
    return out;
}

const char* env_or(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    // A variable that is set but empty comes back as an empty text, not as the fallback.
    return v != nullptr ? v : fallback;
}

} // namespace

std::string t_bench_pinning_line()
{
    const int allowed = t_bench_allowed_cpus();
    const int online = t_bench_online_cpus();
    char line[256];
    // Fewer allowed than online CPUs counts as pinned. snprintf cuts a very long CPU list to fit
    // the buffer.
    std::snprintf(line, sizeof line,
                  "CPUs %s (%d of %d)%s; OMP_PROC_BIND=%s OMP_WAIT_POLICY=%s; load average %.2f",
                  cpu_list().c_str(), allowed, online,
                  allowed < online ? ", pinned" : ", NOT pinned: rerun under taskset for ratios",
                  env_or("OMP_PROC_BIND", "(unset)"), env_or("OMP_WAIT_POLICY", "(unset)"),
                  t_bench_load_average());
    return line;
}

t_bench_result t_bench_median(const std::vector<t_bench_result>& runs)
{
    if (runs.empty())
        return {};
    std::vector<t_bench_result> sorted = runs;
    // Good runs come first, by total time, and failed ones last, so a look at the last element
    // tells whether any repeat failed.
    std::sort(sorted.begin(), sorted.end(), [](const t_bench_result& a, const t_bench_result& b) {
        if (a.ok != b.ok)
            return a.ok > b.ok;
        return a.total_s < b.total_s;
    });
    // A whole run is taken, so its times, steps and memory belong together. For an even number it
    // is the lower middle: index 1 of 4, as of 3.
    t_bench_result mid = sorted[(sorted.size() - 1) / 2];
    // A failed repeat fails the row.
    if (!sorted.back().ok)
        mid.ok = 0;
    return mid;
}

t_bench_result t_bench_median_in_children(int reps,
                                          const std::function<void(t_bench_result&)>& fn)
{
    // A count of 0 or less still makes one run.
    return t_bench_median_of(std::max(reps, 1), [&] { return t_bench_in_child(fn); });
}

std::vector<t_bench_result> t_bench_interleaved_medians(
    int reps, const std::vector<std::function<t_bench_result()>>& runs)
{
    std::vector<std::vector<t_bench_result>> all(runs.size());
    // One run of each variant per round, A B A B and not A A B B, so a slow change in machine load
    // touches the variants alike. A variant whose last run failed is not started again, and that
    // failure marks its median.
    for (int k = 0; k < reps; ++k)
        for (std::size_t v = 0; v < runs.size(); ++v)
            if (all[v].empty() || all[v].back().ok)
                all[v].push_back(runs[v]());
    std::vector<t_bench_result> out;
    for (const auto& r : all)
        out.push_back(t_bench_median(r));
    return out;
}

double t_bench_triad_bytes_per_s(int threads, double bytes)
{
    // In a child, so that the thread count set here and the arrays do not stay with the caller.
    const t_bench_result r = t_bench_in_child([&](t_bench_result& out) {
        // bytes is the total of the three arrays, 24 per index. The lower bound of 3.0e6 gives
        // 125000 values per array.
        const auto n = static_cast<long long>(std::max(bytes, 3.0e6) / 24.0);
        std::unique_ptr<double[]> a(new double[n]), b(new double[n]), c(new double[n]);
        double* pa = a.get();
        double* pb = b.get();
        double* pc = c.get();
        omp_set_num_threads(threads);
#pragma omp parallel for schedule(static)
        // new leaves the doubles unset, so this loop touches the pages first. With the same static
        // schedule as the timed loop, each thread first writes the part it later works on.
        for (long long i = 0; i < n; ++i) {
            pa[i] = 0.0;
            pb[i] = 1.0;
            pc[i] = 2.0;
        }
        std::vector<double> secs;
        for (int pass = 0; pass < 11; ++pass) {
            const double s = 0.5 + pass;
            const double t0 = t_bench_now();
#pragma omp parallel for schedule(static)
            for (long long i = 0; i < n; ++i)
                pa[i] = pb[i] + s * pc[i];
            const double t = t_bench_now() - t0;
            // Pass 0 only warms up; the best of the ten others counts, as disturbances can only
            // make a pass slower.
            if (pass > 0)
                secs.push_back(t);
        }
        out.total_s = *std::min_element(secs.begin(), secs.end());
        // Keeps the stores from being dropped.
        out.residual = pa[n / 2];
        out.solve_s = static_cast<double>(n);
    });
    // A failed child or a time of zero gives 0, which callers must take as no measurement.
    if (!r.ok || r.total_s <= 0.0)
        return 0.0;
    // solve_s carries the array length here. Each index moves two loads and one store of 8 bytes:
    // 125000 values in 1e-4 s are 3e10 bytes per second.
    return 24.0 * r.solve_s / r.total_s;
}

std::string t_bench_load_suffix()
{
    char s[32];
    std::snprintf(s, sizeof s, " load %.2f", t_bench_load_average());
    return s;
}

void t_bench_print_header()
{
    std::printf("%-12s %-20s %8s %9s %6s %10s %8s %9s %9s %8s  %s\n", "model", "solver",
                "unknowns", "nnz", "iters", "s/iter", "setup_s", "total_s", "true_res",
                "peak_MB", "ratios (suite total / baseline total; s/iter vs Eigen PCG)");
}

namespace {

bool below_resolution(const t_bench_result& r)
{
    // The time of all steps together must exceed both four clock steps and the spread of the
    // repeats; below that a time per step would be noise.
    return r.total_s - r.setup_s <= std::max(4.0 * t_bench_resolution(), r.spread_s);
}

} // namespace

double t_bench_per_iter(const t_bench_result& r)
{
    // 0 stands for no usable value, so test for it before dividing by the result.
    return r.iters > 0 && !below_resolution(r) ? (r.total_s - r.setup_s) / r.iters : 0.0;
}

bool t_bench_print_row(const std::string& model, const char* solver, int n, long long nnz,
                       const t_bench_result& r, const std::string& ratios)
{
    const std::string load = t_bench_load_suffix();
    if (!r.ok) {
        std::printf("%-12s %-20s %8d %9lld %6s %10s %8s %9s %9s %8s  failed%s\n", model.c_str(),
                    solver, n, nnz, "-", "-", "-", "-", "-", "-", load.c_str());
        std::fflush(stdout);
        return false;
    }
    char it[16] = "-", spi[16] = "-";
    // A negative count means the solver has no steps and prints "-", while 0 is printed as a
    // number.
    if (r.iters >= 0)
        std::snprintf(it, sizeof it, "%d", r.iters);
    // Same test as in t_bench_per_iter: where that returns 0 for a run with steps, the row shows
    // "<res".
    if (r.iters > 0 && below_resolution(r))
        std::snprintf(spi, sizeof spi, "<res");
    else if (r.iters > 0)
        std::snprintf(spi, sizeof spi, "%.3e", (r.total_s - r.setup_s) / r.iters);
    char res[16] = "-";
    // A negative residual leaves "-", and so does NaN, because the comparison is false for it.
    if (r.residual >= 0.0)
        std::snprintf(res, sizeof res, "%.2e", r.residual);
    std::printf("%-12s %-20s %8d %9lld %6s %10s %8.3f %9.3f %9s %8.1f  %s%s\n", model.c_str(),
                solver, n, nnz, it, spi, r.setup_s, r.total_s, res, r.peak_mb, ratios.c_str(),
                load.c_str());
    std::fflush(stdout);
    return true;
}

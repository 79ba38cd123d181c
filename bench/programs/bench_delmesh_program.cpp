// The delmesh program run whole on its largest inputs: reading, the checks
// of the drawing, meshing and writing, as a user's run costs. Each run is a
// child process of its own (its peak is its own), its output in a scratch
// folder; a second program (an earlier build) runs the same inputs in turn
// with it, so that both meet the same drift of the machine's load.
#include "bench_child.hpp"
#include "bench_delmesh.hpp"
#include "bench_load.hpp"

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

namespace {

struct Case {
    std::string name;
    std::string what;
    int nodes;        // of the mesh
    std::string text;
};

std::string text_of(const std::vector<std::vector<int>>& loops,
                    const std::vector<std::array<double, 2>>& points, int ntotal)
{
    std::string s = "bench\n" + std::to_string(loops.size()) + " " + std::to_string(ntotal) + "\n";
    for (const auto& l : loops)
        s += std::to_string(l.size()) + " ";
    s += "\n";
    for (const auto& l : loops) {
        for (int n : l)
            s += std::to_string(n) + " ";
        s += "\n";
    }
    s += std::to_string(points.size()) + "\n";
    char line[96];
    for (std::size_t i = 0; i < points.size(); ++i) {
        std::snprintf(line, sizeof line, "%zu %.10g %.10g\n", i + 1, points[i][0], points[i][1]);
        s += line;
    }
    for (std::size_t i = 0; i < loops.size(); ++i)
        s += "1 ";
    return s + "\n";
}

// The square of the meshing rows at the node limit, 100 mm a side.
Case square(int ntotal)
{
    const BmShape s = bm_square(50010);
    std::vector<std::array<double, 2>> p;
    std::vector<int> loop;
    for (const auto& b : s.boundary) {
        p.push_back({100 * b[0], 100 * b[1]});
        loop.push_back(static_cast<int>(p.size()));
    }
    const int nodes = std::max(ntotal, static_cast<int>(p.size()));
    return {ntotal ? "square" : "square-b", "one loop of " + std::to_string(p.size()) + " points",
            nodes, text_of({loop}, p, ntotal)};
}

// The loop limit: 40 x 25 squares of 10 mm, each its own loop.
Case grid(int ntotal)
{
    const int nx = 40, ny = 25;
    std::vector<std::array<double, 2>> p;
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            p.push_back({10.0 * i, 10.0 * j});
    auto at = [&](int i, int j) { return j * (nx + 1) + i + 1; };
    std::vector<std::vector<int>> loops;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            loops.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
    const int nodes = std::max(ntotal, static_cast<int>(p.size()));
    return {ntotal ? "grid" : "grid-b", "1000 loops of 4 points", nodes, text_of(loops, p, ntotal)};
}

// Points turned by `degrees` about the origin: a straight run slanted.
std::vector<std::array<double, 2>> turned(std::vector<std::array<double, 2>> p, double degrees)
{
    const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
    for (auto& q : p)
        q = {c * q[0] - s * q[1], s * q[0] + c * q[1]};
    return p;
}

std::string slant_name(const char* name, double degrees)
{
    return degrees == 0 ? name : std::string(name) + "/";
}

// A comb of 12500 teeth 1 wide and 1000 high, one loop of 50000 points:
// every tooth's top lies on one line, every side on another.
Case comb(double degrees)
{
    const int teeth = 12500;
    std::vector<std::array<double, 2>> p = {{0, 0}, {2.0 * teeth - 1, 0}};
    for (int t = teeth - 1; t >= 0; --t) {
        p.push_back({2.0 * t + 1, 1000});
        p.push_back({2.0 * t, 1000});
        if (t > 0) {
            p.push_back({2.0 * t, 1});
            p.push_back({2.0 * t - 1, 1});
        }
    }
    std::vector<int> loop(p.size());
    std::iota(loop.begin(), loop.end(), 1);
    return {slant_name("comb", degrees), "a comb loop of 50000 points", static_cast<int>(p.size()),
            text_of({loop}, turned(p, degrees), 0)};
}

// A star of 25000 spikes, one loop of 50000 points.
Case star()
{
    const int n = 50000;
    std::vector<std::array<double, 2>> p;
    for (int i = 0; i < n; ++i) {
        const double r = i % 2 ? 20 : 100, a = 2 * M_PI * i / n;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    std::vector<int> loop(p.size());
    std::iota(loop.begin(), loop.end(), 1);
    return {"star", "a star loop of 50000 points", n, text_of({loop}, p, 0)};
}

// Two squares of 100 mm sharing a side of 24000 points.
Case shared_side(double degrees)
{
    const int m = 24000;
    std::vector<std::array<double, 2>> p = {{0, 0}, {100, 0}, {200, 0}, {200, 100}, {100, 100},
                                            {0, 100}};
    std::vector<int> left = {1, 2}, right = {2, 3, 4, 5};
    std::vector<int> side;
    for (int k = 1; k < m - 1; ++k) {
        p.push_back({100, 100.0 * k / (m - 1)});
        side.push_back(static_cast<int>(p.size()));
    }
    left.insert(left.end(), side.begin(), side.end());
    left.insert(left.end(), {5, 6});
    right.insert(right.end(), side.rbegin(), side.rend());
    return {slant_name("squares2", degrees), "two squares, a side of 24000",
            static_cast<int>(p.size()), text_of({left, right}, turned(p, degrees), 0)};
}

struct Run {
    bool ok = false;
    double seconds = 0;
    double peak_mb = 0;
    double cpu = 0;      // user and system seconds
    double spread = 0;   // of the repeats: slowest less fastest, over the median
};

// One run of `program` on in.txt of `folder`, its output to /dev/null.
Run run_once(const std::string& program, const std::string& folder)
{
    Run r;
    const double t0 = t_bench_now();
    const pid_t pid = fork();
    if (pid < 0)
        return r;
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(program.c_str(), program.c_str(), "dm.log", "in.txt", "mesh.txt", "val.txt",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage use{};
    if (wait4(pid, &status, 0, &use) != pid)
        return r;
    r.seconds = t_bench_now() - t0;
    r.peak_mb = use.ru_maxrss / 1024.0;
    r.cpu = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
            1e-6 * static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec);
    // A stop (1: the comb and the star overflow the polygon tables) is
    // timed too: the checks before it are what those rows measure.
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) <= 1;
    return r;
}

Run median(std::vector<Run> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        return a.ok != b.ok ? a.ok > b.ok : a.seconds < b.seconds;
    });
    Run m = runs[runs.size() / 2];
    if (m.ok && runs.back().ok)
        m.spread = (runs.back().seconds - runs.front().seconds) / m.seconds;
    return m;
}

void row(const Case& c, const char* program, const Run& r, double ref_seconds)
{
    if (!r.ok) {
        std::printf("%-9s %-7s %-29s failed\n", c.name.c_str(), program, c.what.c_str());
        return;
    }
    std::printf("%-9s %-7s %-29s %6d %9.4f %8.4f %7.1f%% %8.2f %8.1f %7.3f %6.2f\n",
                c.name.c_str(), program, c.what.c_str(), c.nodes, r.seconds, r.cpu, 100 * r.spread,
                1e6 * r.seconds / c.nodes, r.peak_mb,
                ref_seconds > 0 ? r.seconds / ref_seconds : 0.0, t_bench_load_average());
    std::fflush(stdout);
}

} // namespace

void bm_program_rows(const std::string& program_path, const std::string& against_path, int repeats)
{
    // Each run starts in the scratch folder.
    const std::string program = std::filesystem::absolute(program_path).string();
    const std::string against =
        against_path.empty() ? "" : std::filesystem::absolute(against_path).string();
    std::printf("\nthe delmesh program on its largest inputs (reading, checks, meshing, writing):\n"
                "seconds of the run (median of %d) and the spread of the runs (slowest less\n"
                "fastest, over the median), microseconds per node of the mesh, peak MB of the\n"
                "process; cpu_s: user and system seconds of that run%s; load: one-minute load average after the row\n",
                repeats, against.empty() ? "" : "; ratio: seconds over the first program's");
    std::printf("%-9s %-7s %-29s %6s %9s %8s %8s %8s %8s %7s %6s\n", "input", "program", "",
                "nodes", "seconds", "cpu_s", "spread", "us/node", "peak_MB", "ratio", "load");
    char dir_template[] = "/tmp/bench-delmesh-XXXXXX";
    const char* dir = mkdtemp(dir_template);
    if (dir == nullptr) {
        std::printf("no scratch folder: the program rows are skipped\n");
        return;
    }
    const std::string folder = dir;
    // Then the checks of the drawing on long straight runs, axis-parallel and
    // turned by 30 degrees ("/"), boundary only.
    for (const Case& c : {square(50010), square(0), grid(50010), grid(0), comb(0), comb(30), star(),
                          shared_side(0), shared_side(30)}) {
        if (FILE* fp = std::fopen((folder + "/in.txt").c_str(), "w")) {
            std::fwrite(c.text.data(), 1, c.text.size(), fp);
            std::fclose(fp);
        }
        std::vector<Run> mine, theirs;
        // In turn, so that both meet the same load.
        for (int k = 0; k < repeats; ++k) {
            mine.push_back(run_once(program, folder));
            if (!against.empty())
                theirs.push_back(run_once(against, folder));
        }
        const Run m = median(mine);
        row(c, "this", m, against.empty() ? 0 : m.seconds);
        if (!against.empty())
            row(c, "other", median(theirs), m.ok ? m.seconds : 0);
    }
    std::filesystem::remove_all(folder);
}

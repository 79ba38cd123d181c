// Timing of the desktop program's mesh read: ReadFilePM with its free-edge
// and free-face tables on a grid of triangles, against a std::sort count of
// the same triangles' distinct edges, three times in one run; the median
// ratio, the load average beside it and the peak RSS.
// Usage: selka_bench_meshread [triangles] (default 1000000).
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "view_model.hpp"

namespace {

// Odd, so that the sorted ratios have a true middle element.
constexpr int kRepeats = 3;

double seconds_since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::string load_average()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

}  // namespace

int main(int argc, char** argv)
{
    long wanted = argc > 1 ? std::atol(argv[1]) : 1000000;
    // Each grid cell gives two triangles, so the total is rounded down to a full square: 1000000
    // gives side 707 and 999698 triangles. An argument that is no number reads as 0 and still
    // gives one cell.
    int side = std::max(1, static_cast<int>(std::sqrt(wanted / 2.0)));
    auto path = std::filesystem::temp_directory_path() / "selka_bench_meshread.geo";
    std::vector<std::array<int, 3>> tri;
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            return 1;
        std::fprintf(f, "<t-node-data.txt>\n");
        for (int j = 0; j <= side; ++j)
            for (int i = 0; i <= side; ++i)
                std::fprintf(f, "%8d 0 % 1.7E % 1.7E % 1.7E\n", j * (side + 1) + i + 1, i * 1e-3,
                             j * 1e-3, 0.0);
        std::fprintf(f, "       0 0 0 0 0\n<t-felm-data.txt>\n");
        int e = 1;
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i) {
                // Corners counterclockwise from the lower left, in the row-by-row numbering of the
                // nodes above; with side 707 the first cell is 1, 2, 710, 709. Both triangles
                // share the diagonal a-c.
                int a = j * (side + 1) + i + 1, b = a + 1, c = b + side + 1, d = a + side + 1;
                for (auto t : {std::array<int, 3>{a, b, c}, std::array<int, 3>{a, c, d}}) {
                    std::fprintf(f, "%8d 203     1\n%8d%8d%8d\n", e++, t[0], t[1], t[2]);
                    // Kept in memory too, so that the sort counts exactly the triangles written to
                    // the file.
                    tri.push_back(t);
                }
            }
        std::fprintf(f, "0 0 0\n");
        std::fclose(f);
    }

    std::printf("# selka_bench_meshread: %zu triangles, load average %s\n", tri.size(),
                load_average().c_str());
    std::printf("%7s %10s %10s %13s %8s\n", "repeat", "read_s", "sort_s", "read/sort", "edges");
    std::vector<double> ratios;
    bool same = true;
    int rc = 0;
    for (int r = 0; r < kRepeats; ++r) {
        long table_edges = 0;
        double read_s = 0;
        {
            // A new model for each repeat, so no read meets the tables of the last one; the block
            // ends before the sort is timed, which keeps its destruction out of both times.
            ViewModel view;
            auto t0 = std::chrono::steady_clock::now();
            rc |= view.ReadFilePM(0, path.string());
            read_s = seconds_since(t0);
            // last is an index, hence the 1 added to get a count.
            table_edges = view.m_FreeEdges[0].last + 1;
        }
        auto t0 = std::chrono::steady_clock::now();
        std::vector<std::pair<int, int>> edges;
        edges.reserve(tri.size() * 3);
        // The smaller node goes first, so an edge met from its two triangles in opposite
        // directions gives equal pairs. Filling the vector is part of the sort's time.
        for (const auto& t : tri)
            for (int k = 0; k < 3; ++k)
                edges.push_back(std::minmax(t[k], t[(k + 1) % 3]));
        // unique drops only neighbouring equals and so needs the sorted order. One cell gives 6
        // pairs and 5 distinct edges.
        std::sort(edges.begin(), edges.end());
        long sorted_edges = std::unique(edges.begin(), edges.end()) - edges.begin();
        double sort_s = seconds_since(t0);
        same = same && table_edges == sorted_edges;
        ratios.push_back(read_s / sort_s);
        std::printf("%7d %10.3f %10.3f %13.2f %8ld\n", r + 1, read_s, sort_s, ratios.back(),
                    table_edges);
    }
    std::sort(ratios.begin(), ratios.end());
    // The peak covers the whole process, the triangle list and the sort's pairs included; Linux
    // reports it in KiB.
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    std::printf("median read/sort %.2f  load average %s  peak RSS %ld MiB  edges %s\n",
                ratios[kRepeats / 2], load_average().c_str(), use.ru_maxrss / 1024,
                same ? "equal to the sort count" : "DIFFER from the sort count");
    std::filesystem::remove(path);
    // Success needs every read to return 0 and every repeat's edge counts to agree; the timings do
    // not affect it.
    return rc == 0 && same ? 0 : 1;
}

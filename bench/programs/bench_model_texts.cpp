// selka_bench_model: writes the text inputs and the control file of a square
// planar model of cells x cells four-node quadrilaterals for one whole
// solver run, into the current folder.
//   selka_bench_model harm <cells>     harmonic: a conductor with a source
//                                      current at 50 Hz, A = 0 on the edge
//   selka_bench_model scalar <cells>   heat conduction with a source, T = 0
//                                      on the edge
// Both take the ICCG solver at a relative tolerance of 1e-8.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_out.hpp"

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "harm") != 0 && std::strcmp(argv[1], "scalar") != 0)) {
        std::fprintf(stderr, "usage: selka_bench_model harm|scalar <cells>[x<rows>]\n");
        return 2;
    }
    const bool harm = std::strcmp(argv[1], "harm") == 0;
    // A square of cells by cells, or a strip of cells by rows.
    char* end = nullptr;
    const long cells = std::strtol(argv[2], &end, 10);
    const long rows = *end == 'x' ? std::strtol(end + 1, nullptr, 10) : cells;
    if (cells < 1 || cells > 4000 || rows < 1 || rows > cells) {
        std::fprintf(stderr, "selka_bench_model: cells must lie in 1..4000, rows in 1..cells\n");
        return 2;
    }
    const int n = static_cast<int>(cells) + 1;   // nodes along x
    const int ny = static_cast<int>(rows) + 1;   // nodes along y
    const int maxnog = n * ny + 1, maxfelm = static_cast<int>(cells * rows) + 1;
    const double h = 1.0 / static_cast<double>(cells);
    auto node = [n](int i, int j) { return j * n + i + 1; };

    FILE* fp = bench_open_out("t-lcs-data.txt");
    std::fputs("0 0 0\n", fp);
    bench_close_out(fp, "selka_bench_model", "t-lcs-data.txt");

    fp = bench_open_out("t-node-data.txt");
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < n; ++i)
            std::fprintf(fp, "%8d 0 % 1.7E % 1.7E % 1.7E\n", node(i, j), i * h, j * h, 0.0);
    std::fputs("0 0 0 0 0\n", fp);
    bench_close_out(fp, "selka_bench_model", "t-node-data.txt");

    fp = bench_open_out("t-felm-data.txt");
    int noe = 0;
    for (int j = 0; j + 1 < ny; ++j)
        for (int i = 0; i + 1 < n; ++i)
            std::fprintf(fp, "%8d%4d%6d\n%8d%8d%8d%8d\n", ++noe, 204, 1, node(i, j),
                         node(i + 1, j), node(i + 1, j + 1), node(i, j + 1));
    std::fputs("0 0 0\n", fp);
    bench_close_out(fp, "selka_bench_model", "t-felm-data.txt");

    const char* prefix = harm ? "as" : "sc";
    const std::string prop = std::string(prefix) + "-prop-data.txt";
    fp = bench_open_out(prop.c_str());
    if (harm)
        std::fputs("1 0 0 0 0 0\n1.2566370e-06 5.0000000e+06 0 0\n0 0 0 1 0 0\n0 0 0 1 0 0\n"
                   "0 0 0 1 1.0000000e+06 0\n0 0 0 0 0 0\n", fp);
    else
        std::fputs("1 0\n1.0 1.0e+03 0.0\n0 0 0 1 0\n0 0 0 1 0\n0 0\n", fp);
    bench_close_out(fp, "selka_bench_model", prop.c_str());

    const std::string fixc = std::string(prefix) + "-fixc-data.txt";
    fp = bench_open_out(fixc.c_str());
    if (harm)
        std::fputs("0 0 0 0 0 0 0\n", fp);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < n; ++i)
            if (i == 0 || i == n - 1 || (ny > 2 && (j == 0 || j == ny - 1)))
                std::fprintf(fp, harm ? "%d 0.0 0.0 0 1.0\n" : "%d 0.0 0 1.0\n", node(i, j));
    std::fputs(harm ? "0 0 0 0 0\n" : "0 0 0 0\n", fp);
    bench_close_out(fp, "selka_bench_model", fixc.c_str());

    const std::string cntl = std::string(prefix) + "-cntl-data.txt";
    fp = bench_open_out(cntl.c_str());
    if (harm)
        std::fprintf(fp, "%d %d 0 2 %d 40 2\n1 1 0 0 0 0 0\n0 0 50\n", maxnog, maxfelm, maxnog);
    else
        std::fprintf(fp, "%d %d 0 2 %d 40\n1 1 0 0 0 0\n0 0\n", maxnog, maxfelm, maxnog);
    std::fputs("1 1\n20000 1e-8 1.0\n0 0\n", fp);
    bench_close_out(fp, "selka_bench_model", cntl.c_str());

    fp = bench_open_out("t-dimension-data.txt");
    std::fputs("0\n", fp);
    bench_close_out(fp, "selka_bench_model", "t-dimension-data.txt");
    return 0;
}

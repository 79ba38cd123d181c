// selka_bench_model: writes the text inputs and the control file of a square
// planar model of cells x cells four-node quadrilaterals for one whole
// solver run, into the current folder.
//   selka_bench_model harm <cells>     harmonic: a conductor with a source
//                                      current at 50 Hz, A = 0 on the edge
//   selka_bench_model trans <cells>    transient: the same conductor and
//                                      source, one step of 1 ms from rest
//   selka_bench_model scalar <cells>   heat conduction with a source, T = 0
//                                      on the edge
//   selka_bench_model split-harm <cells>  the harmonic model as inpsplit's
//                                      master input (t-cntl-data.txt ...)
//   selka_bench_model split-heat <cells>  the scalar model as inpsplit's
//                                      master input, two steps of 5 s
// All take the ICCG solver at a relative tolerance of 1e-8.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_out.hpp"

namespace {

enum class kind { harm, trans, scalar, split_harm, split_heat };

struct kind_name {
    const char* word;
    kind k;
};
const kind_name kinds[] = {{"harm", kind::harm},
                           {"trans", kind::trans},
                           {"scalar", kind::scalar},
                           {"split-harm", kind::split_harm},
                           {"split-heat", kind::split_heat}};

FILE* open_text(const std::string& name)
{
    return bench_open_out(name.c_str());
}

void close_text(FILE* fp, const std::string& name)
{
    bench_close_out(fp, "selka_bench_model", name.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const kind_name* named = nullptr;
    for (const kind_name& k : kinds)
        if (argc == 3 && std::strcmp(argv[1], k.word) == 0)
            named = &k;
    if (named == nullptr) {
        std::fprintf(stderr, "usage: selka_bench_model harm|trans|scalar|split-harm|split-heat "
                             "<cells>[x<rows>]\n");
        return 2;
    }
    const kind k = named->k;
    const bool split = k == kind::split_harm || k == kind::split_heat;
    // The eddy-current models: a conductor with a source current.
    const bool eddy = k == kind::harm || k == kind::trans || k == kind::split_harm;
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

    FILE* fp = open_text("t-lcs-data.txt");
    std::fputs("0 0 0\n", fp);
    close_text(fp, "t-lcs-data.txt");

    fp = open_text("t-node-data.txt");
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < n; ++i)
            std::fprintf(fp, "%8d 0 % 1.7E % 1.7E % 1.7E\n", node(i, j), i * h, j * h, 0.0);
    std::fputs("0 0 0 0 0\n", fp);
    close_text(fp, "t-node-data.txt");

    fp = open_text("t-felm-data.txt");
    int noe = 0;
    for (int j = 0; j + 1 < ny; ++j)
        for (int i = 0; i + 1 < n; ++i)
            std::fprintf(fp, "%8d%4d%6d\n%8d%8d%8d%8d\n", ++noe, 204, 1, node(i, j),
                         node(i + 1, j), node(i + 1, j + 1), node(i, j + 1));
    std::fputs("0 0 0\n", fp);
    close_text(fp, "t-felm-data.txt");

    // The master input's texts are the kinds' own with a phase and a local
    // system in every block line and every fixed node.
    const std::string prefix = split ? "t" : k == kind::harm ? "as" : k == kind::trans ? "at" : "sc";
    const std::string prop = prefix + "-prop-data.txt";
    fp = open_text(prop);
    if (split)
        std::fputs(eddy ? "1 0 0 0 0 0\n1.2566370e-06 5.0000000e+06 0 0\n0 0 0 1 0 0\n"
                          "0 0 0 1 0 0\n0 0 0 1 1.0000000e+06 0\n0 0 0 0 0 0\n"
                        : "1 0 0 0 0 0\n1.0 1.0e+03 0.0 0\n0 0 0 1 0 0\n0 0 0 1 0 0\n"
                          "0 0 0 1 0 0\n0 0 0 0 0 0\n",
                   fp);
    else if (k == kind::harm)
        std::fputs("1 0 0 0 0 0\n1.2566370e-06 5.0000000e+06 0 0\n0 0 0 1 0 0\n0 0 0 1 0 0\n"
                   "0 0 0 1 1.0000000e+06 0\n0 0 0 0 0 0\n", fp);
    else if (k == kind::trans)
        std::fputs("1 0 0 0\n1.2566370e-06 5.0000000e+06\n0 0 0 1 0\n0 0 0 1 0\n"
                   "0 0 0 1 1.0000000e+06\n0 0 0 0\n", fp);
    else
        std::fputs("1 0\n1.0 1.0e+03 0.0\n0 0 0 1 0\n0 0 0 1 0\n0 0\n", fp);
    close_text(fp, prop);

    const std::string fixc = prefix + "-fixc-data.txt";
    // The fixed node's line: the value 0 (with its phase where the text has
    // one), no master node, coefficient 1.
    const char* fixed = split || k == kind::harm ? "%d 0.0 0.0 0 1.0\n" : "%d 0.0 0 1.0\n";
    fp = open_text(fixc);
    if (split || k == kind::harm)
        std::fputs("0 0 0 0 0 0 0\n", fp);
    else if (k == kind::trans)
        std::fputs("0 0 0 0 0 0\n", fp);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < n; ++i)
            if (i == 0 || i == n - 1 || (ny > 2 && (j == 0 || j == ny - 1)))
                std::fprintf(fp, fixed, node(i, j));
    std::fputs(split || k == kind::harm ? "0 0 0 0 0\n" : "0 0 0 0\n", fp);
    close_text(fp, fixc);

    const std::string cntl = prefix + "-cntl-data.txt";
    fp = open_text(cntl);
    if (split) {
        // Kind and dimension; limits; unknowns, row non-zeros, edges and
        // numbering; every conversion but the boundary and g-elements.
        std::fprintf(fp, "%s 0\n%d %d 0 0 2 0\n%d 40 2 1\n1 1 1 0 0 1 1\n0 0 0 0 0 0 0\n",
                     eddy ? "2" : "0", maxnog, maxfelm, maxnog);
        std::fputs("1 1\n1000 2\n20000 1e-8 1.0 1 1 0.5\n0 0\n0 1e-3 1 0\n", fp);
        std::fputs(eddy ? "0 0 0 0\n50\n" : "2 5.0 0 0.0\n0\n", fp);
    } else if (k == kind::harm) {
        std::fprintf(fp, "%d %d 0 2 %d 40 2\n1 1 0 0 0 0 0\n0 0 50\n", maxnog, maxfelm, maxnog);
    } else if (k == kind::trans) {
        std::fprintf(fp, "%d %d 0 2 %d 40 2\n1 1 0 0 0 0 0\n0 1e-3\n", maxnog, maxfelm, maxnog);
    } else {
        std::fprintf(fp, "%d %d 0 2 %d 40\n1 1 0 0 0 0\n0 0\n", maxnog, maxfelm, maxnog);
    }
    if (!split)
        std::fputs("1 1\n20000 1e-8 1.0\n0 0\n", fp);
    close_text(fp, cntl);

    if (!split) {
        fp = open_text("t-dimension-data.txt");
        std::fputs("0\n", fp);
        close_text(fp, "t-dimension-data.txt");
    }
    return 0;
}

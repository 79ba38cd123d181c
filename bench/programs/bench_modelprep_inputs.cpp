// selka_bench_msh: writes the front-end files of modelprep for a square
// planar mesh of about <elements> triangles into the current folder:
// "Ana.csv" (a coil region on the left half, a thermal billet on the
// right), "Prop.csv" (two materials of <columns> temperature columns, 3 by
// default, and as many B-H rows, at most 100 each: B-H curves from the
// origin in oersted and gauss), "Model.msh" and a power file
// "pw-eresl-struct.tmp" for every element.
//   selka_bench_msh <elements> [columns]
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bench_out.hpp"
#include "mt_fields.hpp"

int main(int argc, char** argv)
{
    double want = argc == 2 || argc == 3 ? std::atof(argv[1]) : 0.0;
    const int ncol = argc == 3 ? std::atoi(argv[2]) : 3;
    if (want < 2.0 || want > 2.0e7 || ncol < 1 || ncol > 100) {
        std::fprintf(stderr, "usage: selka_bench_msh <elements> [columns]\n");
        return 2;
    }
    int n = static_cast<int>(std::sqrt(want / 2.0) + 0.5);
    int nnode = (n + 1) * (n + 1), nelem = 2 * n * n;

    FILE* fp = bench_open_out("Ana.csv", "w");
    std::fprintf(fp, "bench\n2DIM\n2\n1,COIL,1,1,1,0\n2,BILL,2,2,0,1\n1,1\n1,1,100.0,50.0\n"
                     "50.0\n1\n10,1.0,0,1\n20.0,20.0\n0,0.8\n0\n1.0,100.0\n0.0\n");
    bench_close_out(fp, "selka_bench_msh", "Ana.csv");
    fp = bench_open_out("Prop.csv", "w");
    std::fprintf(fp, "2\n");
    for (int m = 1; m <= 2; ++m) {
        std::fprintf(fp, "%d,M%d,%d,%d,x\n", m, m, ncol, ncol);
        for (int c = 0; c < ncol; ++c)
            std::fprintf(fp, "%d,%d.0,%g,%g,%g\n", c + 1, 20 + 100 * c, 5e7 / (m + c),
                         50.0 - 0.1 * c, 3.8e6 + 1e5 * c);
        // B = mu_r H from the origin, mu_r from 20 down to 10.1 across the columns.
        for (int i = 0; i < ncol; ++i) {
            std::fprintf(fp, "%d,%d.0", i + 1, 100 * i);
            for (int c = 0; c < ncol; ++c)
                std::fprintf(fp, ",%g", (20.0 - 0.1 * c) * 100 * i);
            std::fputc('\n', fp);
        }
    }
    bench_close_out(fp, "selka_bench_msh", "Prop.csv");

    fp = bench_open_out("Model.msh", "w");
    mt_wr_keyword(fp, "TITL");
    mt_wr_title(fp, "bench");
    mt_wr_keyword(fp, "MSIZ");
    mt_wr_mesh_counts(fp, nelem, nnode, 1);
    mt_wr_keyword(fp, "GRID");
    double h = 100.0 / n;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            mt_wr_node_line(fp, j * (n + 1) + i + 1, i * h, j * h);
    mt_wr_section_end(fp);
    mt_wr_keyword(fp, "CONC");
    int noe = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            int a = j * (n + 1) + i + 1, b = a + 1, c = a + n + 2, d = a + n + 1;
            int region = i < n / 2 ? 1 : 2;
            const std::array<int, 3> t1 = {a, b, c}, t2 = {a, c, d};
            mt_wr_elem_line(fp, ++noe, 203, region, t1);
            mt_wr_elem_line(fp, ++noe, 203, region, t2);
        }
    mt_wr_section_end(fp);
    std::fputc('\n', fp);
    bench_close_out(fp, "selka_bench_msh", "Model.msh");

    // The power record: element number, type, property, a reserved word,
    // then em, pm, pe, pj, p0.
    fp = bench_open_out("pw-eresl-struct.tmp", "wb");
    for (int e = 1; e <= nelem + 1; ++e) {
        int head[4] = {e <= nelem ? e : 0, e <= nelem ? 203 : 0, 1, 0};
        double pj = e <= nelem ? 1.0e6 : 0.0;
        std::fwrite(head, sizeof head, 1, fp);
        double vals[5] = {0.0, 0.0, 0.0, pj, 0.0};
        std::fwrite(vals, sizeof vals, 1, fp);
    }
    bench_close_out(fp, "selka_bench_msh", "pw-eresl-struct.tmp");
    std::printf("%d %d\n", nelem, nnode);
    return 0;
}

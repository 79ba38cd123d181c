/*
 * Writes a triangle mesh as two texts, section by section, leaving the line forms to the mt_wr_
 * functions. Index i becomes number i + 1 in both texts, so a number means the same node or
 * element in each.
 */
#include "mt_data.hpp"

#include "mt_fields.hpp"

void data(FILE* log, FILE* mesh, FILE* val, int nloop, int nnode, int nelem,
          std::span<const std::array<int, 3>> elm, std::span<const int> region,
          std::span<const double> x, std::span<const double> y, const std::string& title)
{
    std::fprintf(log, " ===start data routine\n");

    mt_wr_keyword(mesh, "TITL");
    mt_wr_title(mesh, title);
    mt_wr_keyword(mesh, "MSIZ");
    // Elements come first here, the reverse of the order in data's own parameters; all three are
    // ints, so a swap would still compile.
    mt_wr_mesh_counts(mesh, nelem, nnode, nloop);
    mt_wr_keyword(mesh, "GRID");
    for (int i = 0; i < nnode; ++i)
        mt_wr_node_line(mesh, i + 1, x[i], y[i]);
    mt_wr_section_end(mesh);
    mt_wr_keyword(mesh, "CONC");
    for (int i = 0; i < nelem; ++i)
        mt_wr_elem_line(mesh, i + 1, 203, region[i], elm[i]);
    mt_wr_section_end(mesh);
    std::fputc('\n', mesh);

    mt_wr_keyword(val, "GVAL");
    for (int i = 0; i < nnode; ++i) {
        std::fprintf(val, "%s\n", mt_int_field(i + 1).c_str());
        mt_wr_value_line(val, x[i], y[i], 0.0, 0.0);
    }
    mt_wr_section_end(val);
    mt_wr_keyword(val, "EVAL");
    for (int i = 0; i < nelem; ++i) {
        std::fprintf(val, "%s\n", mt_int_field(i + 1).c_str());
        mt_wr_value_line(val, 0.0, 0.0, 0.0, 0.0);
    }
    mt_wr_section_end(val);
    std::fputc('\n', val);
}

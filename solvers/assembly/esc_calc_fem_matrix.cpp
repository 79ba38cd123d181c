// The scalar-potential assembly: gradient elements, capacity over dt,
// convection and flux on boundary lines.
#include <cstdint>
#include <vector>

#include "assembly_nodes.hpp"
#include "calc_fem_matrix.hpp"
#include "checked_size.hpp"
#include "felm_override.hpp"
#include "felm_struct.hpp"
#include "global_system.hpp"
#include "scalar_element.hpp"

namespace {

// Compares exactly with 0 and without a tolerance: a very small coefficient still counts as a
// material, and one nonzero entry is enough.
bool zero_tensor(const double t[3][3])
{
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            if (t[a][b] != 0.0)
                return false;
    return true;
}

// zero_nop: per unknown, the property of the first element around it whose
// material coefficient is 0 (0 when none).
void element_loop(const cntl& c, const t_asm_nodes<double>& nodes, FILE* fp_felm,
                  FILE* fp_propsc, FILE* fp_h0vect, FILE* fp_vole,
                  t_global_system<double>& sys, std::vector<std::int32_t>& zero_nop,
                  FILE* log)
{
    const t_list_spec spec{"sc-felm-struct.tmp", "noe", "maxfelm",
                           "      Error. finite element no. over the limit.\n", c.maxfelm};
    t_rd_list(fp_felm, spec, &sc_felm::noe, log, [&](const sc_felm& f) {
        const int n = t_felm_nodes(f.itype);
        if (n == 0)
            t_fail(log, "      Error. finite element type no. is illegal.\n"
                        "             noe = %d \n", f.noe);
        esc_element e;
        e.type = f.itype;
        // The element's single source value is spread over all four points first, so an element
        // without an applying record integrates a constant source.
        for (int g = 0; g < 4; ++g)
            e.q[g] = f.q;
        e.cap = f.cap;
        if (fp_propsc != nullptr) {
            sc_propsc r;
            if (t_rd_felm_override(fp_propsc, "sc-propsc-struct.tmp", f.noe, r, log)) {
                // The record replaces source and capacity together. Its points count from 0, so g
                // is used unshifted, unlike the field record below, where point g is entry g + 1.
                for (int g = 0; g < 4; ++g)
                    e.q[g] = r.q[g];
                e.cap = r.cap;
            }
        }
        if (fp_h0vect != nullptr) {
            sc_h0vect r;
            if (t_rd_felm_override(fp_h0vect, "sc-h0vect-struct.tmp", f.noe, r, log))
                for (int g = 0; g < 4; ++g)
                    for (int k = 0; k < 3; ++k)
                        e.h0_gp[g][k] = r.h[k][g + 1];
        }
        for (int a = 0; a < 3; ++a) {
            e.b0[a] = f.b0[a];
            e.h0[a] = f.h0[a];
            for (int b = 0; b < 3; ++b)
                e.t[a][b] = f.tens[a][b];
        }
        t_elem_nodes<double> en;
        t_gather_elem_nodes(c, nodes, f.nodes, n, en, log);
        for (int j = 0; j < n; ++j) {
            for (int k = 0; k < 3; ++k)
                e.coord[j][k] = en.coord[j][k];
            e.prev[j] = en.prev[j];
        }

        double Ke[20][20];
        double Fe[20];
        double area = 0.0;
        // As on failure the local arrays cannot be relied on, this comes before the additions to
        // sys and before the element's area is written.
        if (!esc_felm_matrix(e, c.isw_dim == 1, c.eps_zero, c.delta_t, Ke, Fe, area))
            t_fail_jacobian(log, f.noe, e.type, e.coord);
        // Marks candidates only: a node may also touch elements with a nonzero coefficient, which
        // check_zero_rows sorts out later. Nodes without an equation have a negative eq and are
        // skipped, and a mark already set is kept, so the first property found is the one
        // reported.
        if (zero_tensor(e.t))
            for (int j = 0; j < n; ++j)
                if (en.eq[j] >= 0 && zero_nop[en.eq[j]] == 0)
                    zero_nop[en.eq[j]] = f.nop;
        t_add_felm_matrix(Ke, Fe, en.aval0, en.acoef, en.eq, n, sys);
        t_wr_felm_vole(fp_vole, f.noe, area, log);
    });
    t_wr_felm_vole_end(fp_vole, log);
}

// Runs after the elements and may add to the matrix as well as to the right-hand side, because
// convection depends on the unknown itself.
void boundary_loop(const cntl& c, const t_asm_nodes<double>& nodes, FILE* fp_belm,
                   t_global_system<double>& sys, FILE* log)
{
    const t_list_spec spec{"sc-belm-struct.tmp", "nob", "maxbelm",
                           "      Error. boundary element no. over the limit.\n", c.maxbelm};
    t_rd_list(fp_belm, spec, &sc_belm::nob, log, [&](const sc_belm& b) {
        const int n = t_belm_nodes(b.itype);
        if (n == 0)
            t_fail(log, "      Error. boundary element type no. is illegal.\n"
                        "             nob = %d \n", b.nob);
        t_elem_nodes<double> en;
        t_gather_elem_nodes(c, nodes, b.nodes, n, en, log);
        double qx[2], qy[2];
        for (int g = 0; g < 2; ++g) {
            // One value serves both points unless nval is 2. For example, nval = 1 gives qx[0] =
            // qx[1] = b.qx[0].
            const int k = b.nval == 2 ? g : 0;
            qx[g] = b.qx[k];
            qy[g] = b.qy[k];
        }
        double Ke[20][20];
        double Fe[20];
        esc_belm_matrix(b.itype, en.coord, b.h, b.t_inf, qx, qy, c.isw_dim == 1, c.eps_zero,
                        Ke, Fe);
        t_add_felm_matrix(Ke, Fe, en.aval0, en.acoef, en.eq, n, sys);
    });
}

// A row left empty by elements that all have the coefficient 0 (no time
// or convection term reaching it either) makes the matrix singular: say
// so with the property, before a solver stops on it at its first pivot.
void check_zero_rows(const t_global_system<double>& sys,
                     const std::vector<std::int32_t>& zero_nop, FILE* log)
{
    // Both conditions are needed. The mark alone also appears where a neighbouring element, the
    // capacity or convection has filled the row, and a zero entry without a mark has another cause
    // than the material. Only the first stored entry of the row is tested, and the first row found
    // ends the run.
    for (int r = 0; r < sys.ndim; ++r)
        if (zero_nop[r] != 0 && sys.vals[sys.row_start[r]] == 0.0)
            t_fail(log,
                   "      Error. The global matrix is singular.\n"
                   "             unknown no. = %d \n"
                   "             the material coefficient of property no. %d is 0 on every element"
                   " around it.\n",
                   r, zero_nop[r]);
}

} // namespace

// Follows the order of the curl assembly: ndim, nodes, previous values, rows, elements, boundary
// lines, then output. Each reading step is checked against what the earlier ones stored.
void esc_calc_fem_matrix(cntl c, FILE* node, FILE* felm, FILE* propsc, FILE* h0vect,
                         FILE* belm, FILE* npresl, FILE* index, FILE* matrix, FILE* vector,
                         FILE* vole, FILE* log)
{
    t_log_in_func(log, "esc_calc_fem_matrix");
    // Positions are those t_alloc_asm_nodes expects, with the previous-step name fourth and nufai
    // last; they serve its error messages only.
    static const char* const names[5] = {"ggg", "fai0", "acoef", "faipre", "nufai"};
    t_asm_nodes<double> nodes;
    t_alloc_asm_nodes(c, nodes, names, log);

    const int ndim = t_rd_assembly_ndim(c, index, "      Error. ndim over the limit.\n", log);
    t_rd_asm_nodes<sc_node>(c, node, "sc-node-struct.tmp", ndim, nodes, log);
    // The previous values are compared with the nodes recorded by t_rd_asm_nodes, so this cannot
    // move above that call. Without the switch, prev stays 0.
    if (c.iswtrans == 1) {
        if (c.delta_t < c.eps_zero)
            t_fail(log, "      Error. time step(cntl.delta_t) is zero.\n");
        t_rd_asm_npresl(c, npresl, "sc-npresl-struct.tmp", nodes, log);
    }
    t_global_system<double> sys;
    t_rd_assembly_rows(c, index, ndim, sys, log);

    // One entry per equation, indexed by the 0-based eq; the value 0 means not marked.
    std::vector<std::int32_t> zero_nop;
    t_alloc_or_fail(zero_nop, ndim, "zero_nop", log);
    element_loop(c, nodes, felm, propsc, h0vect, vole, sys, zero_nop, log);
    if (belm != nullptr && c.maxbelm > 0)
        boundary_loop(c, nodes, belm, sys, log);
    // Waits for the boundary lines, since a convection term may still fill a row that the elements
    // left at 0, and comes before the output so that a singular system found here is not written.
    check_zero_rows(sys, zero_nop, log);

    t_wr_global_system(sys, matrix, "t-femr-matrix.tmp", vector, "t-femr-vector.tmp", log);
}

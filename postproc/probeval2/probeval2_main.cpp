// probeval2: the potential and the nodal averages of B, |B| and pj
// interpolated at the points of "Model.pin" into "Model.field".
#include <cmath>
#include <cstdio>
#include <vector>

#include "checked_size.hpp"
#include "pb_line.hpp"
#include "pb_mesh.hpp"
#include "pb_run.hpp"
#include "warning.hpp"

namespace {

// Row stride of nval: node nog owns the six values from index (nog - 1) * 6. rd_pst fills the
// first column and calc_nresl the other five, so both must have run before a point is
// interpolated.
constexpr std::size_t node_cols = 6;  // potential, Bx, By, Bz, |B|, pj
// Row stride of eval, in the order of the fields on an element's line of the post file. The centre
// and the volume columns are read and checked like the rest, but no average uses them.
constexpr std::size_t elem_cols = 9;  // Bx, By, Bz, |B|, cx, cy, cz, volume, pj

// Fills the potential column of nval and all of eval, the node block first and the element block
// after it, with one line read ahead of each. Both vectors must already have their full size,
// since the values are stored by index.
void rd_pst(const char* path, const PbMesh& m, std::vector<double>& nval,
            std::vector<double>& eval, FILE* log)
{
    FILE* fp = pb_open(path, "r", "Model.pst", log);
    PbLine ln;
    ln.file = path;
    // fp is a bare FILE*, so a refusal thrown from inside a block has to pass through the catch
    // below to close it before going on to the caller.
    try {
        auto node = [&](int nog) { return pb_has_node(m, nog); };
        auto elem = [&](int noe) { return pb_has_elem(m, noe); };
        // A node an element uses, and every element, must have its record:
        // one left out would count as 0 in the fit and the nodal averages.
        auto used = [&](int nog) {
            // The mesh test stands first because jnb may only be indexed by a node number the mesh
            // has. A node with no elements may lack its record.
            return pb_has_node(m, nog) && m.jnb[static_cast<std::size_t>(nog - 1)] > 0;
        };
        rd_line(fp, ln, log);
        const t_field_name potential{"potential", "Wb/m"};
        // The lambda works on the line held in ln. Node 3, for example, puts its potential at
        // nval[(3 - 1) * 6] = nval[12].
        pb_rd_records(fp, ln, m.nnode, "node", log, node, [&](int nog) {
            pb_refuse_joined(ln, 1, [&](int) { return potential; }, log);
            nval[static_cast<std::size_t>(nog - 1) * node_cols] =
                get_param_dbl(ln, 1, -1e300, 1e300, log, potential);
        }, used, m.path.c_str());
        rd_line(fp, ln, log);
        static const t_field_name value[elem_cols] = {
            {"Bx", "T"},      {"By", "T"},      {"Bz", "T"},          {"|B|", "T"},
            {"centre x", "m"}, {"centre y", "m"}, {"centre z", "m"}, {"area", "m2"},
            {"pj", "W/m3"}};
        pb_rd_records(fp, ln, m.nelem, "elem", log, elem, [&](int noe) {
            pb_refuse_joined(ln, static_cast<int>(elem_cols),
                             [&](int k) { return value[k]; }, log);
            // Column c comes from field c + 1: for element 2, pj is field 9 and goes to eval[1 * 9
            // + 8] = eval[17].
            for (std::size_t c = 0; c < elem_cols; ++c)
                eval[static_cast<std::size_t>(noe - 1) * elem_cols + c] =
                    get_param_dbl(ln, static_cast<int>(c) + 1, -1e300, 1e300, log, value[c]);
        }, elem, m.path.c_str());
    } catch (...) {
        std::fclose(fp);
        throw;
    }
    std::fclose(fp);
}

// Averages of Bx, By, Bz, |B| and pj over each node's elements; a node in
// no element keeps 0.
void calc_nresl(const PbMesh& m, std::vector<double>& nval, const std::vector<double>& eval,
                FILE* log)
{
    // Element columns to average, in the order of nodal columns 1 to 5. Entry 4 takes pj from
    // element column 8 to nodal column 5, passing over centre and volume.
    static constexpr std::size_t from[5] = {0, 1, 2, 3, 8};
    for (const PbNode& nd : m.nodes) {
        // A slot numbered 0 holds no node; without the skip, number - 1 would turn into a huge
        // unsigned index.
        if (nd.number == 0)
            continue;
        std::size_t g = static_cast<std::size_t>(nd.number - 1);
        int n = m.jnb[g];
        for (std::size_t c = 0; c < 5; ++c) {
            double s = 0.0;
            for (int i = 0; i < n; ++i) {
                // nei gives each node pb_nei_limit slots, of which the first jnb[g] count. A 0
                // among those means that count and list disagree, and e - 1 would index far
                // outside eval.
                int e = m.nei[g * pb_nei_limit + static_cast<std::size_t>(i)];
                if (e == 0)
                    pb_fail(log, "   Error. in func calc_nresl.\n");
                s += eval[static_cast<std::size_t>(e - 1) * elem_cols + from[c]];
            }
            // A plain mean, not weighted by element size. |B| is averaged on its own: two elements
            // with Bx 1 and -1 and |B| 1 give the node Bx 0 but |B| 1.
            nval[g * node_cols + 1 + c] = n > 0 ? s / n : 0.0;
        }
    }
}

// Mesh, post file and averages are finished before pb_with_files is called, so a fault in the mesh
// or post file stops the run before any point is handled.
void probeval2(char** argv, PbRun& run)
{
    FILE* log = run.log;
    PbMesh m;
    pb_load_mesh(argv[3], m, log);
    std::vector<double> nval, eval;
    std::int64_t nsize = 0, esize = 0;
    // The product is checked for overflow before it is used as a size; the || keeps t_try_alloc
    // from seeing a product that failed.
    if (!t_size_mul(m.nnode, node_cols, nsize) || !t_try_alloc(nval, nsize))
        pb_mesh_alloc_fail(m, "nodes", log);
    if (!t_size_mul(m.nelem, elem_cols, esize) || !t_try_alloc(eval, esize))
        pb_mesh_alloc_fail(m, "elems", log);
    rd_pst(argv[4], m, nval, eval, log);
    calc_nresl(m, nval, eval, log);

    pb_with_files(argv[1], argv[2], "Model.field", log, [&](FILE* pin, FILE* out) {
        PbLine ln;
        ln.file = argv[1];
        // Declared outside the loop so that the element left by one point is handed to pb_locate
        // with the next.
        int cur = pb_first_elem(m);
        bool unit_noted = false;
        for (;;) {
            rd_line(pin, ln, log);
            pb_refuse_split_comma(ln, pb_point_fields, 3, log);
            const int no = get_param_int(ln, 1, 0, log, pb_point_fields[0]);
            // The end line needs only its 0: the coordinates are read after this test.
            if (no == 0)
                break;
            double x = get_param_dbl(ln, 2, -1e300, 1e300, log, pb_point_fields[1]);
            double y = get_param_dbl(ln, 3, -1e300, 1e300, log, pb_point_fields[2]);
            std::fprintf(log, "   補間算出点座標 = %15le %15le %15le \n", x, y, 0.0);
            const bool inside = pb_locate(m, x, y, run.walk, cur, log);
            std::fprintf(log, "   補間要素 = %d\n", cur);
            double pot = 0.0, b[3] = {0.0, 0.0, 0.0}, mag = 0.0, pj = 0.0;
            if (inside) {
                // cur is the element holding the point only when inside is true. The two numbers
                // after node_cols are the first column and how many to take: 1, 3 fills b from Bx,
                // By, Bz. mag comes from the averaged |B| and need not equal the length of b.
                pb_interpolate(m, cur, x, y, nval, node_cols, 0, 1, &pot, log);
                pb_interpolate(m, cur, x, y, nval, node_cols, 1, 3, b, log);
                pb_interpolate(m, cur, x, y, nval, node_cols, 4, 1, &mag, log);
                pb_interpolate(m, cur, x, y, nval, node_cols, 5, 1, &pj, log);
            } else {
                // An element's fit far outside it would pass for a field.
                t_warn_untrusted(log,
                                 "   Warning. point %d (%le, %le) lies in no element: its "
                                 "values are written as 0.\n",
                                 no, x, y);
                // Every point of such a file is off by the one factor.
                unit_noted = unit_noted || pb_note_point_unit(m, argv[1], no, x, y, log);
            }
            // Finite inputs can still overflow in the averages and the fit.
            for (double v : {b[0], b[1], b[2], mag, pj, pot})
                if (!std::isfinite(v)) {
                    std::fputs("   Error. a value interpolated at the point is not a finite "
                               "number.\n",
                               log);
                    // Stops before the row is written, so the field file gets no NaN or infinity
                    // from this point.
                    stop_at_line(ln, log);
                }
            // The column order differs from nval: the potential is column 0 there but comes last
            // here, and z is a constant 0.
            std::fprintf(out, "%15le,%15le,%15le,%15le,%15le,%15le,%15le,%15le,%15le\n", x, y,
                         0.0, b[0], b[1], b[2], mag, pj, pot);
        }
    });
}

// The words of the first string stand in argv order: probeval2 takes the first four from argv
// itself, and the log and the walk choice through run.
const PbUsage usage = {
    "point-file field-file mesh-file post-file log-file walk",
    "Field values at points: the potential and the nodal averages of B, |B| and pj of\n"
    "the post file (\"Model.pst\") on the mesh (\"Model.msh\") interpolated at the points\n"
    "of the point file (\"Model.pin\") into the field file (\"Model.field\"); walk \"1\"\n"
    "locates the points by the walk, anything else by the search.\n"
    "Files: postproc/probeval2/README.md.\n"};

} // namespace

int main(int argc, char** argv)
{
    return pb_main(argc, argv, usage, "\n  probeval2.exe  version 1.1.0 (2017/06/09) \n",
                   "probeval2", "probeval.exe", probeval2);
}

// probeheat2: the nodal temperatures of every time step of "Temp.pst"
// interpolated at the points of "Model.pin" into "Temp.field".
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "checked_size.hpp"
#include "pb_line.hpp"
#include "pb_mesh.hpp"
#include "pb_run.hpp"
#include "warning.hpp"

namespace {

constexpr int step_limit = 256;
constexpr int point_limit = 10000;
constexpr double outside_temp = -273.0;
constexpr int steps_line = 2;   // the step count's line of the temperature post file

struct Point {
    int number = 0;  // 0: unused
    double x = 0.0, y = 0.0;
    std::vector<double> temp;  // per step
    std::string line;   // its line of the point file, for an error there
    long end = 0;       // the file's position after that line
};

// S and the nodes' temperatures (node-major, S per node); given: per node
// whether the file holds its record.
int rd_pst(const char* path, const PbMesh& m, std::vector<double>& temp, std::vector<char>& given,
           FILE* log)
{
    FILE* fp = pb_open(path, "r", "Temp.pst", log);
    PbLine ln;
    int steps = 0;
    try {
        rd_line(fp, ln, log);
        rd_line(fp, ln, log);
        steps = get_param_int(ln, 1, 0, log);
        if (steps > step_limit) {
            std::fprintf(log, "   Error. in rd_pst ... no. of steps over the limit(%d). \n",
                         step_limit);
            stop_at_line(ln, log);
        }
        std::int64_t size = 0;
        if (!t_size_mul(m.nnode, steps, size) || !t_try_alloc(temp, size) ||
            !t_try_alloc(given, m.nnode))
            pb_mesh_alloc_fail(m, "nodes", log);
        rd_line(fp, ln, log);
        auto node = [&](int nog) { return pb_has_node(m, nog); };
        pb_rd_records(fp, ln, m.nnode, "node", log, node, [&](int nog) {
            given[static_cast<std::size_t>(nog - 1)] = 1;
            // A line short of its steps (a step count raised, a column
            // lost) would be read as the record it is not.
            if (ln.naprm < steps) {
                std::fprintf(log,
                             "   Error. in rd_pst ... the line holds %d of the %d "
                             "temperatures that the step count of line %d asks. \n",
                             ln.naprm, steps, steps_line);
                stop_at_line(ln, log);
            }
            for (int s = 0; s < steps; ++s)
                temp[static_cast<std::size_t>(nog - 1) * static_cast<std::size_t>(steps) +
                     static_cast<std::size_t>(s)] = get_param_dbl(ln, s + 1, -1e300, 1e300, log);
        });
    } catch (...) {
        std::fclose(fp);
        throw;
    }
    std::fclose(fp);
    return steps;
}

// The points by number; returns n, the count of point lines. A number is
// the point's place, and only the first n places are written: the numbers
// must be 1 to n, each once (in any order), or a point would be lost
// without a word (one repeated, or one beyond n).
int rd_pin(FILE* pin, std::vector<Point>& pts, int steps, FILE* log)
{
    PbLine ln;
    int n = 0;
    for (;;) {
        rd_line(pin, ln, log);
        int no = get_param_int(ln, 1, 0, log);
        if (no == 0)
            break;
        if (no > point_limit) {
            std::fprintf(log, "   Error. in rd_pin ... point number over the limit(%d). \n",
                         point_limit);
            stop_at_line(ln, log);
        }
        Point& p = pts[static_cast<std::size_t>(no - 1)];
        if (p.number != 0) {
            std::fprintf(log,
                         "   Error. in rd_pin ... point no. %d given twice: the numbers are "
                         "the points' places, 1 to n, each once. \n",
                         no);
            stop_at_line(ln, log);
        }
        p.number = no;
        p.x = get_param_dbl(ln, 2, -1e300, 1e300, log);
        p.y = get_param_dbl(ln, 3, -1e300, 1e300, log);
        p.temp.assign(static_cast<std::size_t>(steps), 0.0);
        p.line = ln.buf;
        p.end = std::ftell(pin);
        std::fprintf(log, "   補間算出点座標 = %15le %15le %15le \n", p.x, p.y, 0.0);
        ++n;
    }
    for (int k = n; k < point_limit; ++k) {
        const Point& p = pts[static_cast<std::size_t>(k)];
        if (p.number == 0)
            continue;
        std::fprintf(log,
                     "   Error. in rd_pin ... point no. %d beyond the %d points of the file: "
                     "the numbers are the points' places, 1 to n without gaps. \n",
                     p.number, n);
        // The error names the point's own line.
        std::fseek(pin, p.end, SEEK_SET);
        ln.buf = p.line;
        stop_at_line(ln, log);
    }
    return n;
}

// The first node of element e that the post file gave no record (0: none).
int node_without_record(const PbElem& e, const std::vector<char>& given)
{
    for (int i = 0; i < pb_node_count(e); ++i) {
        const int g = e.nodes[static_cast<std::size_t>(i)];
        if (given[static_cast<std::size_t>(g - 1)] == 0)
            return g;
    }
    return 0;
}

void probeheat2(char** argv, PbRun& run)
{
    FILE* log = run.log;
    PbMesh m;
    pb_load_mesh(argv[3], m, log);
    std::vector<double> temp;
    std::vector<char> given;
    int steps = rd_pst(argv[4], m, temp, given, log);
    std::size_t stride = static_cast<std::size_t>(steps);

    pb_with_files(argv[1], argv[2], "Temp.field", log, [&](FILE* pin, FILE* out) {
        std::vector<Point> pts;
        if (!t_try_alloc(pts, point_limit))
            pb_fail(log, "      Error. Can't allocate (resls).\n");
        int n = rd_pin(pin, pts, steps, log);
        int cur = pb_first_elem(m);
        // Only the first n places are visited: points must be numbered 1..n.
        for (int i = 0; i < n; ++i) {
            Point& p = pts[static_cast<std::size_t>(i)];
            if (p.number == 0)
                continue;
            const bool inside = pb_locate(m, p.x, p.y, run.walk, cur, log);
            // A node without a record has 0.0 (a region outside the thermal
            // model): a fit over it would pass for a temperature. A point on
            // the edge of the thermal model takes the element inside it.
            const auto recorded = [&](const PbElem& e) { return node_without_record(e, given) == 0; };
            if (inside && !recorded(m.elems[static_cast<std::size_t>(cur - 1)]))
                if (const int other = pb_search_where(m, p.x, p.y, recorded, log); other != 0)
                    cur = other;
            std::fprintf(log, "   補間要素 = %d\n", cur);
            if (!inside) {
                // An element's fit far outside it would pass for a
                // temperature; -273 as probeheat writes for such a point.
                t_warn_untrusted(log,
                                 "   Warning. point %d (%le, %le) lies in no element: its "
                                 "temperatures are written as -273.\n",
                                 p.number, p.x, p.y);
                p.temp.assign(p.temp.size(), outside_temp);
                continue;
            }
            if (const int g = node_without_record(m.elems[static_cast<std::size_t>(cur - 1)], given);
                g != 0) {
                t_warn_untrusted(log,
                                 "   Warning. point %d (%le, %le) lies in element %d, whose node "
                                 "%d has no record in the post file: its temperatures are "
                                 "written as -273.\n",
                                 p.number, p.x, p.y, cur, g);
                p.temp.assign(p.temp.size(), outside_temp);
                continue;
            }
            for (int s = 0; s < steps; ++s) {
                double& t = p.temp[static_cast<std::size_t>(s)];
                pb_interpolate(m, cur, p.x, p.y, temp, stride, static_cast<std::size_t>(s), 1,
                               &t, log);
                // Finite inputs can still overflow in the fit.
                if (!std::isfinite(t)) {
                    std::fprintf(log,
                                 "   Error. the temperature of step %d interpolated at point "
                                 "%d of Model.pin is not a finite number.\n",
                                 s + 1, p.number);
                    pb_fail(log, "");
                }
            }
        }
        for (int s = 0; s < steps; ++s)
            for (int i = 0; i < n; ++i) {
                const Point& p = pts[static_cast<std::size_t>(i)];
                if (p.number != 0)
                    std::fprintf(out, "%15le,%15le,%15le,%15le\n", p.x, p.y, 0.0,
                                 p.temp[static_cast<std::size_t>(s)]);
            }
    });
}

const PbUsage usage = {
    "point-file field-file mesh-file post-file log-file walk",
    "Temperatures at points: the node temperatures of every step of the temperature\n"
    "post file (\"Temp.pst\") on the mesh (\"Model.msh\") interpolated at the points of\n"
    "the point file (\"Model.pin\") into the temperature field file (\"Temp.field\");\n"
    "walk \"1\" locates the points by the walk, anything else by the search.\n"
    "Files: postproc/probeheat2/README.md.\n"};

} // namespace

int main(int argc, char** argv)
{
    return pb_main(argc, argv, usage, "\n  probeval2.exe  version 1.1.1 (2017/06/09) \n",
                   "probeheat2", "probeheat.exe", probeheat2);
}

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
    std::string text;   // its number as it stood
    long line_no = 0;   // the line's number
};

// S and the nodes' temperatures (node-major, S per node); given: per node
// whether the file holds its record.
int rd_pst(const char* path, const PbMesh& m, std::vector<double>& temp, std::vector<char>& given,
           FILE* log)
{
    FILE* fp = pb_open(path, "r", "Temp.pst", log);
    PbLine ln;
    ln.file = path;
    int steps = 0;
    try {
        rd_line(fp, ln, log);
        rd_line(fp, ln, log);
        steps = get_param_int(ln, 1, -999999999, log, {"step count S"});
        // A file of no step would give no temperature, and the run an
        // empty field file.
        if (steps < 1)
            pb_stop_field(ln, 1, {"step count S"},
                          t_why_below(1) + (steps == 0 ? ": the file holds no step" : ""), log,
                          "      Error. integer parameter over the limit. ip = 1 \n");
        if (steps > step_limit) {
            char reader[96];
            std::snprintf(reader, sizeof reader,
                          "   Error. in rd_pst ... no. of steps over the limit(%d). \n",
                          step_limit);
            pb_stop_field(ln, 1, {"step count S"}, t_why_above(step_limit), log, reader);
        }
        std::int64_t size = 0;
        if (!t_size_mul(m.nnode, steps, size) || !t_try_alloc(temp, size) ||
            !t_try_alloc(given, m.nnode))
            pb_mesh_alloc_fail(m, "nodes", log);
        rd_line(fp, ln, log);
        auto node = [&](int nog) { return pb_has_node(m, nog); };
        pb_rd_records(fp, ln, m.nnode, "node", log, node, [&](int nog) {
            const std::string name = "temperature of node " + std::to_string(nog);
            given[static_cast<std::size_t>(nog - 1)] = 1;
            // A line short of its steps (a step count raised, a column
            // lost) would be read as the record it is not.
            if (ln.naprm < steps) {
                char reader[160];
                std::snprintf(reader, sizeof reader,
                              "   Error. in rd_pst ... the line holds %d of the %d "
                              "temperatures that the step count of line %d asks. \n",
                              ln.naprm, steps, steps_line);
                pb_stop_line(ln, reader,
                             "the line of node " + std::to_string(nog) + " holds " +
                                 std::to_string(ln.naprm) + " of the " + std::to_string(steps) +
                                 " temperatures that the step count of line " +
                                 std::to_string(steps_line) + " asks at " + path + ", line " +
                                 std::to_string(ln.number),
                             log);
            }
            pb_refuse_joined(ln, steps, [&](int) { return t_field_name{name.c_str()}; }, log);
            for (int s = 0; s < steps; ++s)
                temp[static_cast<std::size_t>(nog - 1) * static_cast<std::size_t>(steps) +
                     static_cast<std::size_t>(s)] =
                    get_param_dbl(ln, s + 1, -1e300, 1e300, log, {name.c_str()});
        }, nullptr, m.path.c_str());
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
int rd_pin(FILE* pin, const char* path, std::vector<Point>& pts, int steps, FILE* log)
{
    PbLine ln;
    ln.file = path;
    int n = 0;
    for (;;) {
        rd_line(pin, ln, log);
        pb_refuse_split_comma(ln, pb_point_fields, 3, log);
        int no = get_param_int(ln, 1, 0, log, pb_point_fields[0]);
        if (no == 0)
            break;
        if (no > point_limit) {
            char reader[96];
            std::snprintf(reader, sizeof reader,
                          "   Error. in rd_pin ... point number over the limit(%d). \n",
                          point_limit);
            pb_stop_field(ln, 1, pb_point_fields[0], t_why_above(point_limit), log, reader);
        }
        Point& p = pts[static_cast<std::size_t>(no - 1)];
        if (p.number != 0) {
            char reader[160];
            std::snprintf(reader, sizeof reader,
                          "   Error. in rd_pin ... point no. %d given twice: the numbers are "
                          "the points' places, 1 to n, each once. \n",
                          no);
            pb_stop_field(ln, 1, pb_point_fields[0],
                          "is given twice (lines " + std::to_string(p.line_no) + " and " +
                              std::to_string(ln.number) +
                              "): the numbers are the points' places, 1 to n, each once",
                          log, reader);
        }
        p.number = no;
        p.x = get_param_dbl(ln, 2, -1e300, 1e300, log, pb_point_fields[1]);
        p.y = get_param_dbl(ln, 3, -1e300, 1e300, log, pb_point_fields[2]);
        p.temp.assign(static_cast<std::size_t>(steps), 0.0);
        p.line = ln.buf;
        p.text = ln.buf.substr(static_cast<std::size_t>(ln.fields[0].first),
                               static_cast<std::size_t>(ln.fields[0].second -
                                                        ln.fields[0].first + 1));
        p.line_no = ln.number;
        std::fprintf(log, "   補間算出点座標 = %15le %15le %15le \n", p.x, p.y, 0.0);
        ++n;
    }
    for (int k = n; k < point_limit; ++k) {
        const Point& p = pts[static_cast<std::size_t>(k)];
        if (p.number == 0)
            continue;
        char reader[160];
        std::snprintf(reader, sizeof reader,
                      "   Error. in rd_pin ... point no. %d beyond the %d points of the file: "
                      "the numbers are the points' places, 1 to n without gaps. \n",
                      p.number, n);
        // The error names the point's own line.
        ln.buf = p.line;
        pb_stop_line(ln, reader,
                     t_domain_text(pb_point_fields[0], p.text,
                                   "is beyond the " + std::to_string(n) +
                                       " points of the file: the numbers are the points' "
                                       "places, 1 to n without gaps",
                                   path, p.line_no),
                     log);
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
        int n = rd_pin(pin, argv[1], pts, steps, log);
        int cur = pb_first_elem(m);
        bool unit_noted = false;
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
                unit_noted = unit_noted || pb_note_point_unit(m, argv[1], p.number, p.x, p.y, log);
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

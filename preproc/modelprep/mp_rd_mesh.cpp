// "Model.msh": counts, nodes and elements as modelprep reads them. Every
// reader numbers the lines by position, so a number written in a node or
// element line must be its position.
#include <algorithm>
#include <cmath>
#include <string>

#include "checked_size.hpp"
#include "mp_fail.hpp"
#include "mp_steps.hpp"
#include "mt_layout.hpp"
#include "mt_scan.hpp"

namespace {

const char* const mesh_file = "Model.msh";

void skip_lines(MpText& t, int n, const char* what)
{
    for (int i = 0; i < n; ++i)
        if (!t.in.skip_line())
            t.fail(what);
}

// A keyword line of the layout ("TITL", "MSIZ", "GRID", "-1", "CONC"),
// blanks around it allowed: where another line stands, a count of the count
// line does not match the lines that follow, or the file is no mesh text.
void expect_line(MpText& t, const char* keyword, const char* why)
{
    std::string line;
    const long at = t.in.line();
    const bool got = t.in.whole_line(line);
    const std::size_t first = line.find_first_not_of(" \t");
    const std::size_t last = line.find_last_not_of(" \t");
    if (!got || first == std::string::npos || line.substr(first, last - first + 1) != keyword) {
        const std::string what = std::string("\"") + keyword + "\" expected " + why;
        mp_fail_at_line(t.file, at, what.c_str());
    }
}

// The section end "-1" after the `count` lines of line 4; another line
// there means the count is below the number of lines.
void expect_end(MpText& t, const char* kind, int count)
{
    std::string line;
    const long at = t.in.line();
    if (!t.in.whole_line(line) || !mt_is_section_end(line))
        mp_fail_at_line(t.file, at, mt_count_below(kind, count).c_str());
}

// An element takes a column of its material when its property or material
// values are written: every element in electromagnetic mode, the thermal
// ones in thermal mode.
bool needs_column(const mp_model& m, const mp_elem& e)
{
    return !m.thermal_mode() || m.region_of(e).thermal == 1;
}

// The number of a node or element line and the comma after it. The
// section end "-1" in its place means the count of line 4 is above the
// number of lines. A number other than the position would be read as
// another record than the user wrote: the element lines would name other
// nodes than their writer meant. Two lines of one number (a record copied
// twice) are named with the first's line: those before stand at their
// positions, one line each.
void rd_number(MpText& t, const char* kind, int count, std::size_t read, long first_line)
{
    const int number = t.i((std::string(kind) + " number").c_str());
    if (!t.in.literal(',')) {
        if (number != -1)
            t.fail((std::string(kind) + " line: a comma expected").c_str());
        t.fail(mt_count_above(kind, count, static_cast<long long>(read)).c_str());
    }
    const long long position = static_cast<long long>(read) + 1;
    if (number >= 1 && number < position) {
        const std::string what = std::string("a second ") + kind + " of number " +
                                 std::to_string(number) + " (the first at line " +
                                 std::to_string(first_line + number - 1) + ")";
        t.fail(what.c_str());
    }
    if (number != position)
        t.fail(mt_number_off(kind, number, position).c_str());
}

// Twice the signed area of the element's first three nodes: below 0 where
// they run clockwise.
double turn_of(const mp_model& m, const mp_elem& e)
{
    const mp_node& a = m.nodes[e.nodes[0] - 1];
    const mp_node& b = m.nodes[e.nodes[1] - 1];
    const mp_node& c = m.nodes[e.nodes[2] - 1];
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

} // namespace

void mp_rd_mesh_counts(mp_model& m, MpText& t)
{
    expect_line(t, "TITL", "as the first line of a mesh text");
    skip_lines(t, 1, "title line expected");
    expect_line(t, "MSIZ", "after the title");
    m.nelem = t.i("element count");
    t.comma("count line");
    m.nnode = t.i("node count");
    if (m.nelem < 0 || m.nnode < 1)
        t.fail("element count below 0 or node count below 1");
    // The control files hold 100 x (node count + 1) and 10 x (element count + 1).
    std::int64_t limit = 0;
    if (!t_size_mul(100, std::int64_t{m.nnode} + 1, limit) || limit > INT32_MAX ||
        !t_size_mul(10, std::int64_t{m.nelem} + 1, limit) || limit > INT32_MAX)
        t.fail("mesh too large for the solvers' limits");
    skip_lines(t, 1, "count line expected");
    expect_line(t, "GRID", "after the count line");
}

void mp_rd_mesh_nodes(mp_model& m, MpText& t)
{
    double t0 = m.step == 0 ? m.ana.t_init : m.ana.t_amb;
    if (!t_try_alloc(m.nodes, m.nnode))
        mp_fail(mesh_file, "no memory for %d nodes", m.nnode);
    const long first_line = t.in.line();
    for (std::size_t i = 0; i < m.nodes.size(); ++i) {
        mp_node& n = m.nodes[i];
        rd_number(t, "node", m.nnode, i, first_line);
        n.x = t.r("x");
        // The solver refuses it only once the road has run this far.
        if (!m.planar())
            t.at_least("radius x (mm) of an axisymmetric model", n.x, 0.0);
        t.comma("node line");
        n.y = t.r("y");
        t.comma("node line");
        t.r("z");
        n.temp = t0;
    }
    // The rest of the last node line, the section end and "CONC".
    skip_lines(t, 1, "section end expected");
    expect_end(t, "node", m.nnode);
    expect_line(t, "CONC", "after the node section");
}

void mp_rd_mesh_elems(mp_model& m, MpText& t)
{
    double t0 = m.step == 0 ? m.ana.t_init : m.ana.t_amb;
    int nreg = static_cast<int>(m.ana.regions.size());
    if (!t_try_alloc(m.elems, m.nelem))
        mp_fail(mesh_file, "no memory for %d elements", m.nelem);
    const long first_line = t.in.line();
    // Elements whose first three nodes run clockwise: the solver refuses
    // them, but the front end may orient them with elmorient first.
    long clockwise = 0, first_clockwise = 0, clockwise_line = 0;
    for (std::size_t i = 0; i < m.elems.size(); ++i) {
        mp_elem& e = m.elems[i];
        rd_number(t, "element", m.nelem, i, first_line);
        e.type = t.i("element type");
        t.comma("element line");
        e.region = t.i("region index");
        t.comma("element line");
        if (e.type != 203 && e.type != 204)
            t.fail("element type is neither 203 nor 204");
        t.within("region index (a region line of Ana.csv)", e.region, 1, nreg);
        e.nnode = e.type == 203 ? 3 : 4;
        for (int k = 0; k < e.nnode; ++k) {
            e.nodes[k] = t.i("node number");
            t.comma("element line");
            t.within("node number of the element", e.nodes[k], 1, m.nnode);
            // A node named twice leaves an element of no area, whatever its order.
            for (int j = 0; j < k; ++j)
                if (e.nodes[j] == e.nodes[k]) {
                    const std::string what = "the element names node " +
                                             std::to_string(e.nodes[k]) + " twice";
                    t.fail(what.c_str());
                }
        }
        t.i("last field of the element line");
        if (turn_of(m, e) < 0.0 && clockwise++ == 0) {
            first_clockwise = static_cast<long>(i) + 1;
            clockwise_line = t.in.line();
        }
        mp_region& r = m.ana.regions[e.region - 1];
        r.has_elems = true;
        if (needs_column(m, e) && m.material_of(e).cols.empty()) {
            const std::string mat = std::to_string(r.mat);
            const std::string what = "material " + mat + " of region " +
                                     std::to_string(e.region) +
                                     " has no temperature columns in Prop.csv";
            // The mesh line only shows where the region is used.
            const std::string then = "region " + std::to_string(e.region) + " is line " +
                                     std::to_string(r.line) + " of Ana.csv, and its material " +
                                     mat + " is none of the " + std::to_string(m.nmat_file) +
                                     " entries that line " + std::to_string(m.nmat_line) +
                                     " of Prop.csv counts";
            t.fail(what.c_str(), then.c_str());
        }
        e.temp = t0;
        if (m.region_of(e).thermal == 1)
            for (int k = 0; k < e.nnode; ++k)
                m.nodes[e.nodes[k] - 1].thermal = true;
    }
    if (clockwise == 1)
        mp_note(m,
                "element %ld of Model.msh (line %ld) is drawn clockwise: the solver refuses it "
                "unless elmorient orients the elements of t-felm-data.txt",
                first_clockwise, clockwise_line);
    else if (clockwise > 1)
        mp_note(m,
                "%ld elements of Model.msh are drawn clockwise, the first element %ld (line %ld): "
                "the solver refuses them unless elmorient orients the elements of "
                "t-felm-data.txt",
                clockwise, first_clockwise, clockwise_line);
}

void mp_rd_mesh(mp_model& m)
{
    FILE* msh = mp_open_input(mesh_file, "r");
    MtScan in(msh);
    MpText mesh{in, mesh_file, true};
    mp_rd_mesh_counts(m, mesh);
    mp_rd_mesh_nodes(m, mesh);
    mp_rd_mesh_elems(m, mesh);
    // potsolv would stop on an empty node list.
    if (m.thermal_mode() && std::none_of(m.elems.begin(), m.elems.end(), [&](const mp_elem& e) {
            return m.region_of(e).thermal == 1;
        }))
        mp_fail(mesh_file,
                "a thermal run (mode -1) in which no region takes part: no element lies in a "
                "region of thermal flag 1 of Ana.csv");
    // Element lines beyond the count would be dropped without a word.
    skip_lines(mesh, 1, "section end expected");
    expect_end(mesh, "element", m.nelem);
    std::fclose(msh);
}

void mp_find_far_node(mp_model& m)
{
    if (m.nodes.empty())
        return;
    auto [xmin, xmax] = std::minmax_element(m.nodes.begin(), m.nodes.end(),
        [](const mp_node& a, const mp_node& b) { return a.x < b.x; });
    auto [ymin, ymax] = std::minmax_element(m.nodes.begin(), m.nodes.end(),
        [](const mp_node& a, const mp_node& b) { return a.y < b.y; });
    double xc = (xmin->x + xmax->x) * 0.5;
    double yc = (ymin->y + ymax->y) * 0.5;
    double best = -1.0;
    for (std::size_t i = 0; i < m.nodes.size(); ++i) {
        double d = std::sqrt((m.nodes[i].x - xc) * (m.nodes[i].x - xc) +
                             (m.nodes[i].y - yc) * (m.nodes[i].y - yc));
        if (d > best) {
            best = d;
            m.far_node = static_cast<int>(i) + 1;
        }
    }
}

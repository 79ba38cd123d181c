// "Model.msh": counts, nodes and elements as modelprep reads them. Every
// reader numbers the lines by position, so a number written in a node or
// element line must be its position.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "checked_size.hpp"
#include "domain_text.hpp"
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
void rd_number(MpText& t, const char* kind, t_field_name name, int count, std::size_t read,
               long first_line)
{
    const int number = t.i(name);
    if (number == -1 && !t.in.literal(','))
        t.fail(mt_count_above(kind, count, static_cast<long long>(read)).c_str());
    const long long position = static_cast<long long>(read) + 1;
    if (number >= 1 && number < position)
        t.fail_field("given twice (the first at line " +
                     std::to_string(first_line + number - 1) + ")");
    if (number != position)
        t.fail(mt_number_off(kind, number, position).c_str());
    t.comma();
}

// The bounding box of the nodes (at least one), in mm.
struct Box {
    double x0, x1, y0, y1;
};

Box bounding_box(const std::vector<mp_node>& nodes)
{
    auto [xmin, xmax] = std::minmax_element(nodes.begin(), nodes.end(),
        [](const mp_node& a, const mp_node& b) { return a.x < b.x; });
    auto [ymin, ymax] = std::minmax_element(nodes.begin(), nodes.end(),
        [](const mp_node& a, const mp_node& b) { return a.y < b.y; });
    return {xmin->x, xmax->x, ymin->y, ymax->y};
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
    // The control files hold 10 x (element count + 1) and 100 x (node count
    // + 1) in 32 bits.
    t.row("count line", 12);
    m.nelem = t.i({"element count"});
    t.at_least(m.nelem, 0);
    if (10LL * (m.nelem + 1LL) > INT32_MAX)
        t.fail_field("above " + std::to_string(INT32_MAX / 10 - 1) +
                     ", the solvers' limit (10 x (elements + 1) in the control files)");
    t.comma();
    m.nnode = t.i({"node count"});
    t.at_least(m.nnode, 1);
    if (100LL * (m.nnode + 1LL) > INT32_MAX)
        t.fail_field("above " + std::to_string(INT32_MAX / 100 - 1) +
                     ", the solvers' limit (100 x (nodes + 1) in the control files)");
    // The rest of the count line is not read.
    skip_lines(t, 1, "count line expected");
    expect_line(t, "GRID", "after the count line");
}

namespace {

// A mesh far smaller than a millimetre was most likely written in metres
// by another tool: every length would be a thousandth of the model's.
void note_span(mp_model& m)
{
    if (m.nodes.empty())
        return;
    const Box box = bounding_box(m.nodes);
    const double span = std::max(box.x1 - box.x0, box.y1 - box.y0);
    if (span > 0.0 && span < mp_tiny_span) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", span);
        mp_note(m, "%s",
                (t_domain_text({"span of the nodes", "mm"}, text, t_why_below(mp_tiny_span),
                               "Model.msh") +
                 ": Model.msh is in millimetres, so a mesh written in metres is 1000 times too "
                 "small (modelprep divides by 1000)")
                    .c_str());
    }
}

} // namespace

void mp_rd_mesh_nodes(mp_model& m, MpText& t)
{
    double t0 = m.step == 0 ? m.ana.t_init : m.ana.t_amb;
    if (!t_try_alloc(m.nodes, m.nnode))
        mp_fail(mesh_file, "no memory for %d nodes", m.nnode);
    const long first_line = t.in.line();
    for (std::size_t i = 0; i < m.nodes.size(); ++i) {
        mp_node& n = m.nodes[i];
        t.row("node line", 4);
        rd_number(t, "node", {"node number"}, m.nnode, i, first_line);
        n.x = t.r({"x", "mm"});
        // The solver refuses it only once the road has run this far.
        if (!m.planar())
            t.at_least(n.x, 0.0, "in an axisymmetric model, where x is the radius");
        t.comma();
        n.y = t.r({"y", "mm"});
        t.comma();
        t.r({"z", "mm"});
        t.end_row();
        n.temp = t0;
    }
    note_span(m);
    // The rest of the last node line, the section end and "CONC".
    skip_lines(t, 1, "section end expected");
    expect_end(t, "node", m.nnode);
    expect_line(t, "CONC", "after the node section");
}

namespace {

// An element's region whose material has no entry in "Prop.csv", where the
// element needs its columns: named at the region's line of "Ana.csv", which
// chose the material.
[[noreturn]] void fail_missing_material(const mp_model& m, const mp_region& r, long elem_line)
{
    const std::string what = t_domain_text(
        {"material number"}, r.mat_text,
        "of region " + std::to_string(&r - m.ana.regions.data() + 1) + " is none of the " +
            std::to_string(m.nmat_file) + " entries of Prop.csv (line " +
            std::to_string(m.nmat_line) + " counts them): its elements need its temperature "
            "columns (the first at Model.msh, line " + std::to_string(elem_line) + ")",
        "Ana.csv", r.line);
    mp_fail(nullptr, "%s", what.c_str());
}

// A material of a region that "Prop.csv" lacks where nothing needs its
// columns (a second material, or a region whose elements take none in this
// run): named at the region's line, the run goes on.
void note_missing_materials(mp_model& m)
{
    const auto missing = [&](int number) {
        return std::any_of(m.mats.begin(), m.mats.end(), [number](const mp_material& mt) {
            return mt.number == number && mt.line == 0;
        });
    };
    for (std::size_t i = 0; i < m.ana.regions.size(); ++i) {
        const mp_region& r = m.ana.regions[i];
        const std::string entries = "of region " + std::to_string(i + 1) + " is none of the " +
                                    std::to_string(m.nmat_file) + " entries of Prop.csv (line " +
                                    std::to_string(m.nmat_line) + " counts them): ";
        if (missing(r.mat))
            mp_note(m, "%s",
                    t_domain_text({"material number"}, r.mat_text,
                                  entries + "no element of this run takes its columns",
                                  "Ana.csv", r.line)
                        .c_str());
        if (r.mat2 != 0 && missing(r.mat2))
            mp_note(m, "%s",
                    t_domain_text({"second material number"}, r.mat2_text,
                                  entries + "it is listed for nothing (no table of it is written)",
                                  "Ana.csv", r.line)
                        .c_str());
    }
}

} // namespace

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
        t.row("element line", 8);
        rd_number(t, "element", {"element number"}, m.nelem, i, first_line);
        e.type = t.i({"element type"});
        if (e.type != 203 && e.type != 204)
            t.fail_field(t_why_no_mesh_element);
        e.nnode = e.type == 203 ? 3 : 4;
        t.set_row_fields(e.nnode + 4);
        t.comma();
        e.region = t.i({"region index"});
        t.within(e.region, 1, nreg, "(the region lines of Ana.csv)");
        t.comma();
        for (int k = 0; k < e.nnode; ++k) {
            e.nodes[k] = t.i({"node number"});
            t.within(e.nodes[k], 1, m.nnode, "(the node lines)");
            // A node named twice leaves an element of no area, whatever its order.
            for (int j = 0; j < k; ++j)
                if (e.nodes[j] == e.nodes[k])
                    t.fail_field("twice in one element");
            t.comma();
        }
        t.i({"last field of the element line"});
        t.end_row();
        if (turn_of(m, e) < 0.0 && clockwise++ == 0) {
            first_clockwise = static_cast<long>(i) + 1;
            clockwise_line = t.in.line();
        }
        mp_region& r = m.ana.regions[e.region - 1];
        r.has_elems = true;
        if (needs_column(m, e) && m.material_of(e).cols.empty())
            fail_missing_material(m, r, t.in.line());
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
    note_missing_materials(m);
}

void mp_rd_mesh(mp_model& m)
{
    FILE* msh = mp_open_input(mesh_file, "r");
    MtScan in(msh);
    MpText mesh(in, mesh_file, true);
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
    const Box box = bounding_box(m.nodes);
    double xc = (box.x0 + box.x1) * 0.5;
    double yc = (box.y0 + box.y1) * 0.5;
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

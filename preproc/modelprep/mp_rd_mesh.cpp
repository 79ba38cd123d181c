// "Model.msh": counts, nodes and elements as modelprep reads them; the node
// and element numbers written in the lines are not used (position counts).
#include <algorithm>
#include <cmath>
#include <string>

#include "checked_size.hpp"
#include "mp_fail.hpp"
#include "mp_steps.hpp"
#include "mt_scan.hpp"

namespace {

const char* const mesh_file = "Model.msh";

void skip_lines(MpText& t, int n, const char* what)
{
    for (int i = 0; i < n; ++i)
        if (!t.in.skip_line())
            t.fail(what);
}

// An element takes a column of its material when its property or material
// values are written: every element in electromagnetic mode, the thermal
// ones in thermal mode.
bool needs_column(const mp_model& m, const mp_elem& e)
{
    return !m.thermal_mode() || m.region_of(e).thermal == 1;
}

} // namespace

void mp_rd_mesh_counts(mp_model& m, MpText& t)
{
    skip_lines(t, 3, "header lines expected");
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
    skip_lines(t, 2, "count line and \"GRID\" line expected");
}

void mp_rd_mesh_nodes(mp_model& m, MpText& t)
{
    double t0 = m.step == 0 ? m.ana.t_init : m.ana.t_amb;
    if (!t_try_alloc(m.nodes, m.nnode))
        mp_fail(mesh_file, "no memory for %d nodes", m.nnode);
    for (mp_node& n : m.nodes) {
        t.i("node number");
        t.comma("node line");
        n.x = t.r("x");
        t.comma("node line");
        n.y = t.r("y");
        t.comma("node line");
        t.r("z");
        n.temp = t0;
    }
    // The rest of the last node line, the section end and "CONC".
    skip_lines(t, 3, "section end and \"CONC\" line expected");
}

void mp_rd_mesh_elems(mp_model& m, MpText& t)
{
    double t0 = m.step == 0 ? m.ana.t_init : m.ana.t_amb;
    int nreg = static_cast<int>(m.ana.regions.size());
    if (!t_try_alloc(m.elems, m.nelem))
        mp_fail(mesh_file, "no memory for %d elements", m.nelem);
    for (mp_elem& e : m.elems) {
        t.i("element number");
        t.comma("element line");
        e.type = t.i("element type");
        t.comma("element line");
        e.region = t.i("region index");
        t.comma("element line");
        if (e.type != 203 && e.type != 204)
            t.fail("element type is neither 203 nor 204");
        if (e.region < 1 || e.region > nreg)
            t.fail("region index outside the regions of \"Ana.csv\"");
        e.nnode = e.type == 203 ? 3 : 4;
        for (int k = 0; k < e.nnode; ++k) {
            e.nodes[k] = t.i("node number");
            t.comma("element line");
            if (e.nodes[k] < 1 || e.nodes[k] > m.nnode)
                t.fail("node number outside the node list");
        }
        t.i("last field of the element line");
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
}

void mp_rd_mesh(mp_model& m)
{
    FILE* msh = mp_open_input(mesh_file, "r");
    MtScan in(msh);
    MpText mesh{in, mesh_file, true};
    mp_rd_mesh_counts(m, mesh);
    mp_rd_mesh_nodes(m, mesh);
    mp_rd_mesh_elems(m, mesh);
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

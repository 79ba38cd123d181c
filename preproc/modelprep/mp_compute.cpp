// Everything the outputs take that is computed: columns and property
// numbers, the material values at the element temperatures, the property
// lists and the boundary edges. Nothing here writes a file, so a value that
// is not finite (or a material value below 0) ends the run before any
// output exists.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "mp_columns.hpp"
#include "mp_edges.hpp"
#include "mp_fail.hpp"
#include "mp_steps.hpp"

namespace {

const char* const mesh_file = "Model.msh";

// A material value of element noe at its temperature must be finite and not
// below 0: extrapolated past the end columns a falling value turns negative,
// and the run would report a negative loss, heat flow or stored heat.
void check_value(const mp_model& m, const mp_elem& e, int noe, double mp_column::*field,
                 const char* what, const char* unit)
{
    const double v = mp_interpolate(m.material_of(e).cols, e.temp, field);
    mp_check_finite(v, mesh_file, "the %s of element %d", what, noe);
    if (v < 0.0)
        mp_fail("Prop.csv",
                "the %s of element %d at %g degrees is %g %s, below 0: the columns of "
                "material %d give none there",
                what, noe, e.temp, v, unit, m.region_of(e).mat);
}

[[noreturn]] void fail_volt_without_sigma(const mp_model& m, const mp_elem& e, int noe)
{
    char what[512];
    std::snprintf(what, sizeof what,
                  "region %d has the voltage flag, but its element %d does not conduct (material "
                  "%d, 0 S/m in its column at %g degrees): a massive conductor needs a "
                  "conductivity above 0",
                  e.region, noe, m.region_of(e).mat, e.temp);
    mp_fail_at_line("Ana.csv", m.region_of(e).line, what);
}

void compute_thermal(mp_model& m)
{
    std::size_t expected = 2 * m.elems.size() + 4;
    MpEdgeList all(expected);
    for (const mp_elem& e : m.elems)
        all.add_elem(e);
    MpEdgeList thermal(expected);
    for (std::size_t i = 0; i < m.elems.size(); ++i) {
        mp_elem& e = m.elems[i];
        if (m.region_of(e).thermal != 1)
            continue;
        e.nop = e.region;
        thermal.add_elem(e);
        const int noe = static_cast<int>(i + 1);
        mp_check_finite(e.temp, mesh_file, "the temperature of element %d", noe);
        // The writers interpolate them again, to the same values.
        check_value(m, e, noe, &mp_column::kappa, "thermal conductivity", "W/(m K)");
        check_value(m, e, noe, &mp_column::cap, "heat capacity", "J/(m3 K)");
    }
    for (const mp_edge& ed : mp_boundary_edges(all, thermal)) {
        double h = mp_edge_coef(m.ana, m.nodes[ed.a - 1].temp, m.nodes[ed.b - 1].temp);
        mp_check_finite(h, mesh_file, "the heat-transfer coefficient of the edge %d-%d", ed.a,
                        ed.b);
        m.edges.push_back({ed.a, ed.b, h});
    }
    // Every region around the thermal model thermal too (air marked as
    // part of it): nothing takes its heat away, whatever the boundary.
    if (m.edges.empty() && m.ana.bvalue > 0.0)
        mp_note(m,
                "the thermal model has no boundary edge: no region of thermal flag 0 touches "
                "it (the mesh's outer boundary exchanges no heat), so the %s %g of Ana.csv's "
                "boundary line takes no heat away; a region it gives its heat to has the "
                "thermal flag 0",
                m.ana.bkind == 1 ? "heat-transfer coefficient" : "emissivity", m.ana.bvalue);
}

void compute_em(mp_model& m)
{
    m.props.assign(m.ana.regions.size(), {});
    for (std::size_t i = 0; i < m.elems.size(); ++i) {
        mp_elem& e = m.elems[i];
        const int noe = static_cast<int>(i + 1);
        mp_check_finite(e.temp, mesh_file, "the temperature of element %d", noe);
        const auto& cols = m.material_of(e).cols;
        e.col = mp_choose_column(cols, e.temp);
        e.nop = e.region + 100 * e.col;
        m.maxprp = std::max(m.maxprp, e.nop);
        std::vector<int>& list = m.props[e.region - 1];
        if (std::find(list.begin(), list.end(), e.nop) == list.end())
            list.push_back(e.nop);
        // A non-conductor at its column gets no conductivity record; in a
        // voltage region the solver would have no current to couple.
        if (cols[e.col].sigma == 0.0) {
            if (m.region_of(e).volt == 1)
                fail_volt_without_sigma(m, e, noe);
            continue;
        }
        check_value(m, e, noe, &mp_column::sigma, "conductivity", "S/m");
    }
}

// Area of an element in m² (its nodes in mm).
double elem_area(const mp_model& m, const mp_elem& e)
{
    double twice = 0.0;
    for (int k = 0; k < e.nnode; ++k) {
        const mp_node& p = m.nodes[e.nodes[k] - 1];
        const mp_node& q = m.nodes[e.nodes[(k + 1) % e.nnode] - 1];
        twice += p.x * q.y - q.x * p.y;
    }
    return 0.5 * std::fabs(twice) * 1e-6;
}

// The net current of the run's coils, J0 times each coil element's area,
// and the sum of their sizes; the net is kept only where it exceeds what
// J0 typed to five digits carries, else it is 0.
void net_coil_current(mp_model& m)
{
    double net = 0.0, gross = 0.0;
    for (const mp_elem& e : m.elems) {
        const double i = m.region_current(m.region_of(e)) * elem_area(m, e);
        net += i;
        gross += std::fabs(i);
    }
    m.held_gross_current = gross;
    m.held_net_current = std::fabs(net) > mp_net_current_rounding * gross ? net : 0.0;
}

} // namespace

bool mp_level_free(const mp_model& m)
{
    if (m.run_freq() == 0.0)
        return true;
    return std::none_of(m.elems.begin(), m.elems.end(), [&](const mp_elem& e) {
        return m.region_of(e).volt != 1 && m.material_of(e).cols[e.col].sigma != 0.0;
    });
}

void mp_compute(mp_model& m)
{
    if (m.thermal_mode()) {
        compute_thermal(m);
        return;
    }
    compute_em(m);
    // A free eddy current already fixes the level; a node held where the
    // potential is not 0 would draw a current filament there.
    if (m.planar() && mp_level_free(m))
        m.held_node = m.far_node;
    // Natural boundaries all round let no net current through the outline,
    // and nothing but the held node returns one then. The run writes no
    // other fixed potential.
    if (m.held_node != 0)
        net_coil_current(m);
}

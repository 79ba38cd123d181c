// CGAL's 2-D Delaunay mesher: the boundary as constraints, refined with
// the 20.7-degree angle bound and an edge length bound.
#include "bench_child.hpp"
#include "bench_delmesh.hpp"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_mesh_face_base_2.h>
#include <CGAL/Delaunay_mesh_size_criteria_2.h>
#include <CGAL/Delaunay_mesh_vertex_base_2.h>
#include <CGAL/Delaunay_mesher_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <map>

namespace {
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vb = CGAL::Delaunay_mesh_vertex_base_2<K>;
using Fb = CGAL::Delaunay_mesh_face_base_2<K>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using CDT = CGAL::Constrained_Delaunay_triangulation_2<K, Tds>;
using Criteria = CGAL::Delaunay_mesh_size_criteria_2<CDT>;
} // namespace

// The time covers building the constrained triangulation as well as refining it; copying the mesh
// out comes after the clock and the peak are read.
bool bm_cgal(const BmShape& s, double size, BmRun& r)
{
    t_bench_reset_peak();
    double t0 = t_bench_now();
    CDT cdt;
    std::vector<CDT::Vertex_handle> vh;
    for (const auto& p : s.boundary)
        vh.push_back(cdt.insert(CDT::Point(p[0], p[1])));
    // The modulo joins the last vertex to the first and so closes the boundary.
    for (std::size_t k = 0; k < vh.size(); ++k)
        cdt.insert_constraint(vh[k], vh[(k + 1) % vh.size()]);
    // 0.125 is the squared sine of the angle bound: sin 20.7 degrees is about 0.354.
    CGAL::refine_Delaunay_mesh_2(cdt, Criteria(0.125, size));
    r.seconds = t_bench_now() - t0;
    r.peak_mb = t_bench_peak_mb();
    std::map<CDT::Vertex_handle, int> index;
    std::vector<double> xy;
    for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v) {
        // Taken before the two pushes, so it is the vertex's 0-based number: with four values
        // stored, the next vertex gets 2.
        index[v] = static_cast<int>(xy.size() / 2);
        xy.push_back(v->point().x());
        xy.push_back(v->point().y());
    }
    std::vector<std::array<int, 3>> tri;
    // The triangulation fills the convex hull, so faces outside the boundary, as in the notch of
    // an L, have to be left out.
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f)
        if (f->is_in_domain())
            tri.push_back({index[f->vertex(0)], index[f->vertex(1)], index[f->vertex(2)]});
    bm_quality(xy, tri, r);
    r.ok = 1;
    return true;
}

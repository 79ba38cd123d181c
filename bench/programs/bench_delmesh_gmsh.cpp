// Gmsh through its library: the boundary nodes as points joined by lines
// that keep their two end nodes only, one plane surface, the default 2-D
// algorithm at the given mesh size.
#include "bench_child.hpp"
#include "bench_delmesh.hpp"

#include <gmsh.h>

#include <map>

// Unlike the geometry set-up, which is finished before the clock starts, the call to generate is
// what the time covers.
bool bm_gmsh(const BmShape& s, double size, BmRun& r)
{
    gmsh::initialize();
    gmsh::option::setNumber("General.Terminal", 0);
    gmsh::option::setNumber("General.NumThreads", 1);
    gmsh::model::add("bench");
    std::vector<int> pt, ln;
    for (const auto& p : s.boundary)
        pt.push_back(gmsh::model::geo::addPoint(p[0], p[1], 0, size));
    for (std::size_t k = 0; k < pt.size(); ++k)
        ln.push_back(gmsh::model::geo::addLine(pt[k], pt[(k + 1) % pt.size()]));
    int loop = gmsh::model::geo::addCurveLoop(ln);
    gmsh::model::geo::addPlaneSurface({loop});
    // Set before synchronize, which carries the geometry and its meshing constraints over to the
    // model that generate works on.
    for (int l : ln)
        gmsh::model::geo::mesh::setTransfiniteCurve(l, 2);
    gmsh::model::geo::synchronize();
    t_bench_reset_peak();
    double t0 = t_bench_now();
    gmsh::model::mesh::generate(2);
    r.seconds = t_bench_now() - t0;
    r.peak_mb = t_bench_peak_mb();
    std::vector<std::size_t> tags;
    std::vector<double> coord, param;
    gmsh::model::mesh::getNodes(tags, coord, param);
    std::map<std::size_t, int> index;
    std::vector<double> xy;
    // Node tags are labels and need not run from 0, so the map turns them into positions in xy.
    // coord holds three values per node, and the z value is dropped.
    for (std::size_t i = 0; i < tags.size(); ++i) {
        index[tags[i]] = static_cast<int>(i);
        xy.push_back(coord[3 * i]);
        xy.push_back(coord[3 * i + 1]);
    }
    std::vector<std::size_t> et, en;
    // Element type 2 is the 3-node triangle; en lists the node tags flat, three to a triangle.
    gmsh::model::mesh::getElementsByType(2, et, en);
    std::vector<std::array<int, 3>> tri;
    for (std::size_t i = 0; i + 2 < en.size(); i += 3)
        tri.push_back({index[en[i]], index[en[i + 1]], index[en[i + 2]]});
    bm_quality(xy, tri, r);
    // The mesh has been copied into xy and tri by now, so the library's data can go.
    gmsh::finalize();
    r.ok = 1;
    return true;
}

// probeheat: the temperatures of every time step of a node post file at
// the points of a control file.
#include "ph_run.hpp"

#include <cmath>
#include <string>

#include "freelist.hpp"
#include "pb_line.hpp"
#include "pb_run.hpp"
#include "ph_geo.hpp"
#include "warning.hpp"

namespace {

// One step over the control points: locate, interpolate, write; a point in
// no element is warned of at the first step.
void inter(FILE* ctl, const char* name, const PhGeo& g, FILE* out, bool first_step, FILE* log)
{
    std::fputs("=== start inter ===\n", log);
    std::fputs("start new point\n", log);
    std::rewind(ctl);
    FreeList fl(ctl, name);
    int id = 0;
    std::array<float, 3> p{};
    while (ph_rd_point(fl, name, id, p, log)) {
        std::fprintf(log, "Search id,x,y,z=%6d%13.6E%13.6E%13.6E\n", id, double(p[0]),
                     double(p[1]), double(p[2]));
        PhRows rows;
        const bool inside = search(p, g, rows, log);
        const float t = matrix(p, rows, log);
        // -273 is no temperature: the run says so and ends with 2.
        if (!inside && first_step)
            t_warn_untrusted(log,
                             " Warning. point %d (%.6E, %.6E) lies in no element: its "
                             "temperatures are written as -273.\n",
                             id, double(p[0]), double(p[1]));
        // Finite 32-bit inputs can still overflow in the fit.
        if (!std::isfinite(t))
            pb_fail(log, ("** error,temperature not a finite number in inter at " +
                          std::string(name) + ", line " + std::to_string(fl.line()) +
                          " (point " + std::to_string(id) + ")\n")
                             .c_str());
        std::fprintf(out, "%13.6E,%13.6E,%13.6E,%13.6E\n", double(p[0]), double(p[1]),
                     double(p[2]), double(t));
        std::fprintf(log, "Resul id,x,y,z,v=%6d%13.6E%13.6E%13.6E%13.6E\n", id, double(p[0]),
                     double(p[1]), double(p[2]), double(t));
        std::fputs("start new point\n", log);
    }
}

void probeheat(char** argv, FILE* log)
{
    std::fputs("\n===      probeheat Version 1.2 (090307)    === \n"
               "============================================= \n\n",
               log);
    PbFile ctl = pb_open_input(argv[1], log);
    PbFile geo = pb_open_input(argv[3], log);
    PbFile post = pb_open_input(argv[4], log);
    PbFile out = pb_open_output(argv[2], log);
    PhGeo g;
    rdgeo(geo.get(), argv[3], g, log);
    geo.reset();
    const int nstep = rdpos(post.get(), argv[4], log);
    for (int s = 1; s <= nstep; ++s) {
        rdpost(post.get(), argv[4], s, nstep, g, log);
        inter(ctl.get(), argv[1], g, out.get(), s == 1, log);
    }
    std::fputs("\n===      program end                      === \n", log);
    pb_close_output(out, argv[2], log);
}

} // namespace

int probeheat_run(int argc, char** argv)
{
    const PbUsage usage = {
        "control output geometry post log",
        "Temperatures of every step of the post file (\"Temp.pst\" layout) on the geometry\n"
        "(\"Model.msh\" layout) at the points of the control file, in 32-bit arithmetic;\n"
        "writes the output and the log.\n"
        "Files: postproc/probeheat/README.md.\n"};
    return pb_main_paths(argc, argv, 5, usage, {1, 3, 4}, 2, 5,
                         [&](FILE* log) { probeheat(argv, log); });
}

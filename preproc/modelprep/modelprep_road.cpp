#include "modelprep_road.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "mp_fail.hpp"
#include "mp_steps.hpp"
#include "mp_writers.hpp"
#include "mt_scan.hpp"

namespace {

// A decimal integer as the run-time library converts it: text that is no
// number gives 0.
int arg_int(const char* text, const char* what)
{
    errno = 0;
    long long v = std::strtoll(text, nullptr, 10);
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX)
        mp_fail("command line", "%s %s out of range", what, text);
    return static_cast<int>(v);
}

} // namespace

int modelprep_run(int argc, char** argv)
{
    if (argc != 3)
        mp_fail("command line", "usage: modelprep step mode");
    mp_model m;
    m.step = arg_int(argv[1], "step");
    m.mode = arg_int(argv[2], "mode");
    if (m.step < 0)
        mp_fail("command line", "step %d below 0", m.step);
    if (m.mode < -1)
        mp_fail("command line", "mode %d below -1", m.mode);

    mp_rd_ana(m);
    if (m.thermal_mode())
        mp_find_segment(m);
    mp_wr_first_texts(m);

    FILE* bh = mp_open("bh-table-data.txt", "w");
    mp_rd_prop(m, bh);
    std::fprintf(bh, "%10d%9d%9d%9d\n", 0, 0, 0, 0);
    mp_close(bh, "bh-table-data.txt");
    mp_set_maxprp(m);

    // The mesh opens before the control file is created, so that a missing
    // mesh leaves an earlier control file as it was.
    FILE* msh = mp_open("Model.msh", "r");
    MtScan in(msh);
    MpText mesh{in, "Model.msh", true};
    mp_rd_mesh_counts(m, mesh);
    FILE* cntl = mp_open("t-cntl-data.txt", "w");
    mp_wr_cntl(m, cntl);
    mp_close(cntl, "t-cntl-data.txt");
    mp_rd_mesh_nodes(m, mesh);
    mp_rd_mesh_elems(m, mesh);
    std::fclose(msh);

    mp_find_far_node(m);
    mp_wr_fixc(m);
    mp_wr_node(m);
    if (m.step > 0)
        mp_rd_npresl(m);

    if (m.thermal_mode()) {
        std::vector<mp_edge> edges = mp_wr_felm_thermal(m);
        mp_wr_prop(m);
        mp_wr_belm(edges);
        if (m.step == 0)
            mp_wr_npresl(m);
        mp_wr_tfunc();
        mp_wr_thermal_props(m);
        mp_wr_sc_belm(m, edges);
    } else {
        std::vector<std::vector<int>> props = mp_wr_felm_em(m);
        mp_wr_prop(m);
        mp_wr_belm({});
        mp_wr_pw_cntl(m);
        mp_wr_pw_propev();
        mp_wr_setsum(m, props);
        mp_wr_fort15(m);
        mp_wr_as_propsg(m);
        mp_wr_volt(m, props);
    }
    return 0;
}

#include "transolv_road.hpp"

#include "model_steps.hpp"
#include "props/props_steps.hpp"
#include "solver_frame.hpp"

int transolv_run(bool library_build)
{
    (void)library_build;
    cntl c;
    FILE* log = t_frame_open(t_transolv_build, c);

    if (c.iswtxt == 1) {
        t_road_rd_model_data(c, log);
        t_run_text_step(c, "at_rd_prop_data", at_rd_prop_data, "at-prop-data.txt",
                        "at-prop-struct.tmp", log);
        t_run_text_step(c, "at_rd_fixc_data", at_rd_fixc_data, "at-fixc-data.txt",
                        "at-fixc-data.tmp", log);
    }

    if (c.iswnumb == 1) {
        // The unknown numbering and the matrix index come first.
        t_road_set_felm_cntr(c, log);
    }

    t_frame_close(log);
    return 0;
}

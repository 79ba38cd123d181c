#include "transolv_road.hpp"

#include "props/props_steps.hpp"
#include "solver_frame.hpp"

int transolv_run(bool library_build)
{
    (void)library_build;
    cntl c;
    FILE* log = t_frame_open(t_transolv_build, c);
    if (c.iswtxt == 1) {
        t_run_text_step(c, "at_rd_prop_data", at_rd_prop_data, "at-prop-data.txt",
                        "at-prop-struct.tmp", log);
        t_run_text_step(c, "at_rd_fixc_data", at_rd_fixc_data, "at-fixc-data.txt",
                        "at-fixc-data.tmp", log);
    }
    t_frame_close(log);
    return 0;
}

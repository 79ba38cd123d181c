#include "harmsolv_road.hpp"

#include "props/props_steps.hpp"
#include "solver_frame.hpp"

int harmsolv_run(bool library_build)
{
    (void)library_build;
    cntl c;
    FILE* log = t_frame_open(t_harmsolv_build, c);
    if (c.iswtxt == 1) {
        t_run_text_step(c, "as_rd_prop_data", as_rd_prop_data, "as-prop-data.txt",
                        "as-prop-struct.tmp", log);
        t_run_text_step(c, "as_rd_fixc_data", as_rd_fixc_data, "as-fixc-data.txt",
                        "as-fixc-data.tmp", log);
    }
    t_frame_close(log);
    return 0;
}

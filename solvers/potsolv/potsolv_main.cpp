#include "model_steps.hpp"
#include "solver_frame.hpp"

int main()
{
    cntl c;
    FILE* log = t_frame_open(t_potsolv_build, c);

    if (c.iswtxt == 1) {
        t_road_rd_model_data(c, log);
    }

    if (c.iswnumb == 1) {
        // The unknown numbering and the matrix index come first.
        t_road_set_felm_cntr(c, log);
    }

    t_frame_close(log);
    return 0;
}

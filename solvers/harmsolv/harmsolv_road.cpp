#include "harmsolv_road.hpp"

#include "solver_frame.hpp"

int harmsolv_run(bool library_build)
{
    (void)library_build;
    cntl c;
    FILE* log = t_frame_open(t_harmsolv_build, c);
    t_frame_close(log);
    return 0;
}

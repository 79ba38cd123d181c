#include "solver_frame.hpp"

int main()
{
    cntl c;
    FILE* log = t_frame_open(t_potsolv_build, c);
    t_frame_close(log);
    return 0;
}

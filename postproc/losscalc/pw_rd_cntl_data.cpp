#include "log_lines.hpp"
#include "param_line.hpp"
#include "pw_steps.hpp"

void pw_rd_cntl_data(pw_cntl& pc, FILE* in, FILE* log)
{
    t_param_line p;
    p.read_count(in, log, 4);
    pc.kind = p.get_int(1, 0, 3, log);
    pc.mode = p.get_int(2, 0, 2, log);
    pc.iswtxt = p.get_int(3, 0, 1, log);
    pc.isw_e0vect = p.get_int(4, 0, 1, log);

    p.read_count(in, log, 2);
    pc.maxfelm = p.get_int(1, 1, 1000000000, log);
    pc.maxprp = p.get_int(2, 1, 1000000000, log);

    p.read_count(in, log, 2);
    const int isw_eps = p.get_int(1, 0, 1, log);
    const double eps = p.get_dbl(2, 0.0, 1e300, log);
    pc.eps_zero = isw_eps == 1 ? eps : t_cntl_eps_zero_default;

    pc.isw_prev = 0;
    if (pc.kind == 0 || pc.kind == 1) {
        p.read_count(in, log, 2);
        pc.isw_prev = p.get_int(1, 0, 1, log);
        pc.delta_t = p.get_dbl(2, -1e300, 1e300, log);
    } else if (pc.kind == 2) {
        p.read_count(in, log, 3);
        pc.isw_phase = p.get_int(1, 0, 1, log);
        pc.omega = p.get_dbl(2, -1e300, 1e300, log) * t_cntl_two_pi;
        pc.phase = p.get_dbl(3, -1e300, 1e300, log) * pc.deg;
    }
}

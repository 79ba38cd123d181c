
#include "log_lines.hpp"
#include "param_line.hpp"
#include "pw_input_domain.hpp"
#include "pw_steps.hpp"

namespace {

const char* const file = "pw-cntl-data.txt";

} // namespace

void pw_rd_cntl_data(pw_cntl& pc, FILE* in, FILE* log, void (*on_switches)(const pw_cntl&))
{
    t_param_line p;
    pw_read_fields(p, in, log, 4, file);
    pc.kind = p.get_int(1, 0, 3, log);
    pc.mode = p.get_int(2, 0, 2, log);
    pc.iswtxt = p.get_int(3, 0, 1, log);
    pc.isw_e0vect = p.get_int(4, 0, 1, log);
    if (on_switches != nullptr)
        on_switches(pc);

    pw_read_fields(p, in, log, 2, file);
    pc.maxfelm = p.get_int(1, 1, 1000000000, log);
    pc.maxprp = p.get_int(2, 1, 1000000000, log);

    pw_read_fields(p, in, log, 2, file);
    const int isw_eps = p.get_int(1, 0, 1, log);
    const double eps = p.get_dbl(2, 0.0, 1e300, log);
    pc.eps_zero = isw_eps == 1 ? eps : t_cntl_eps_zero_default;
    if (isw_eps == 0 && eps != 0.0)
        pw_note_at(file, 3, "the tolerance %g is not used (switch 0): 1e-60 is taken", eps);

    pc.isw_prev = 0;
    if (pc.kind == 0 || pc.kind == 1) {
        pw_read_fields(p, in, log, 2, file);
        pc.isw_prev = p.get_int(1, 0, 1, log);
        pc.delta_t = p.get_dbl(2, -1e300, 1e300, log);
        // 0 stands for no step (1.0 is taken); a step back in time is none.
        if (pc.delta_t < 0.0)
            pw_stop_domain(p.line, log, "time step(delta_t) %g below 0 (s: 0 or more).",
                           pc.delta_t);
    } else if (pc.kind == 2) {
        pw_read_fields(p, in, log, 3, file);
        pc.isw_phase = p.get_int(1, 0, 1, log);
        const double freq = p.get_dbl(2, -1e300, 1e300, log);
        if (freq < 0.0)
            pw_stop_domain(p.line, log, "frequency %g below 0 (Hz: 0 or more).", freq);
        pc.omega = freq * t_cntl_two_pi;
        const double degrees = p.get_dbl(3, -1e300, 1e300, log);
        pc.phase = degrees * pc.deg;
        if (pc.isw_phase == 0 && degrees != 0.0)
            pw_note_at(file, 4,
                       "the phase %g degrees is not used (isw_phase 0: time-averaged powers)",
                       degrees);
    }
}

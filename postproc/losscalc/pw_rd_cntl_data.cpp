/*
 * Fills the power-control record from the control file, line by line in a fixed order, checking
 * each field against its range. The kind on the first line decides the fourth: a time step for
 * kinds 0 and 1, frequency and phase for kind 2, nothing for kind 3.
 */
#include <cstdio>

#include "log_lines.hpp"
#include "param_line.hpp"
#include "pw_input_domain.hpp"
#include "pw_steps.hpp"

void pw_rd_cntl_data(pw_cntl& pc, FILE* in, FILE* log, void (*on_switches)(const pw_cntl&))
{
    pw_text_line p(in, "pw-cntl-data.txt", log);
    p.read(4);
    pc.kind = p.get_int(1, 0, 3, {"kind"});
    pc.mode = p.get_int(2, 0, 2, {"mode"});
    pc.iswtxt = p.get_int(3, 0, 1, {"iswtxt"});
    pc.isw_e0vect = p.get_int(4, 0, 1, {"isw_e0vect"});
    // Called after the first line, so the callback can use the switches but not yet the limits or
    // the tolerance.
    if (on_switches != nullptr)
        on_switches(pc);

    p.read(2);
    pc.maxfelm = p.get_int(1, 1, 1000000000, {"maxfelm"});
    pc.maxprp = p.get_int(2, 1, 1000000000, {"maxprp"});

    p.read(2);
    const int isw_eps = p.get_int(1, 0, 1, {"tolerance switch"});
    const double eps = p.get_dbl(2, 0.0, 1e300, {"tolerance"});
    pc.eps_zero = isw_eps == 1 ? eps : t_cntl_eps_zero_default;
    if (isw_eps == 0 && eps != 0.0)
        p.note(2, {"tolerance"}, "is not used (switch 0)", "1e-60 is taken");

    // Kinds 2 and 3 have no previous-step file and must keep this 0.
    pc.isw_prev = 0;
    if (pc.kind == 0 || pc.kind == 1) {
        p.read(2);
        pc.isw_prev = p.get_int(1, 0, 1, {"isw_prev"});
        pc.delta_t = p.get_dbl(2, -1e300, 1e300, {"time step delta_t", "s"});
        // Kept as typed, because time_step quotes it in its messages.
        std::snprintf(pc.delta_t_text, sizeof pc.delta_t_text, "%s", p.field(2).c_str());
        // 0 stands for no step (1.0 is taken); a step back in time is none.
        if (pc.delta_t < 0.0)
            p.stop(2, {"time step delta_t", "s"}, t_why_below(0));
    } else if (pc.kind == 2) {
        p.read(3);
        pc.isw_phase = p.get_int(1, 0, 1, {"isw_phase"});
        const double freq = p.get_dbl(2, -1e300, 1e300, {"frequency", "Hz"});
        if (freq < 0.0)
            p.stop(2, {"frequency", "Hz"}, t_why_below(0));
        // 50 Hz gives about 314.159 rad/s.
        pc.omega = freq * t_cntl_two_pi;
        const double degrees = p.get_dbl(3, -1e300, 1e300, {"phase", "degrees"});
        pc.phase = degrees * pc.deg;
        if (pc.isw_phase == 0 && degrees != 0.0)
            p.note(3, {"phase", "degrees"},
                   "is not used (isw_phase 0: time-averaged powers)");
    }
}

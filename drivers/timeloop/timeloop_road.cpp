#include "timeloop_road.hpp"

#include "log_lines.hpp"
#include "tl_files.hpp"
#include "warning.hpp"

int timeloop_run()
{
    tl_claim_fixed_outputs();
    FILE* log = t_open_log("timeloop.log");
    std::fputs("\n Pellam   <timeloop>  Apr.2005\n\n"
               "   Pellam products are based on KORU-SUITE.\n",
               log);
    const tl_run r = tl_prepare(log);
    for (int k = 1; k <= r.s.nsteps; ++k)
        tl_do_step(r, k, log);
    std::fputs("    === The end. ===\n", log);
    t_close_log(log);
    return t_run_status();
}

#include "timeloop_road.hpp"

#include "fatal.hpp"

int timeloop_run()
{
    FILE* log = std::fopen("timeloop.log", "w");
    if (log == nullptr) {
        std::printf("  Error. Can't open timeloop.log.\n");
        t_exit_fatal();
    }
    std::fputs("\n Pellam   <timeloop>  Apr.2005\n\n"
               "   Pellam products are based on KORU-SUITE.\n",
               log);
    const tl_run r = tl_prepare(log);
    for (int k = 1; k <= r.s.nsteps; ++k)
        tl_do_step(r, k, log);
    std::fputs("    === The end. ===\n", log);
    std::fclose(log);
    return 0;
}

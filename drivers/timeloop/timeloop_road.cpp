#include "timeloop_road.hpp"

#include "log_lines.hpp"
#include "made_from.hpp"
#include "tl_files.hpp"
#include "warning.hpp"
#include "written_files.hpp"

namespace {

// The files the step loop rewrites by design (the hand-over, the scaled
// set, the step's time and results under their fixed names, the circuit
// state, the hysteresis history): taken as they are by this run and the
// programs it starts, and no source of what they write.
const char* const loop_files[] = {
    "sc-npresl-struct.tmp",   "sc-nresl-struct.tmp",     "sc-eresl-struct.tmp",
    "sc-node-resl.txt",       "sc-felm-resl.txt",        "sc-prop-struct.tmp",
    "sc-prop-struct.new",     "t-anatime-struct.tmp",    "t-voltp-solution.tmp",
    "t-voltr-solution.tmp",   "t-voltr-result.txt",      "hs-record-data.tmp",
    "hs-record-data.org",     "bh-anisocoef-hrefer.tmp", "bh-anisocoef-hrefer.org",
    "hs-fehys-hresl.tmp",     "sc-smatr.tmp",            nullptr};

} // namespace

int timeloop_run()
{
    tl_claim_fixed_outputs();
    FILE* log = t_open_log("timeloop.log");
    std::fputs("\n Pellam   <timeloop>  Apr.2005\n\n"
               "   Pellam products are based on KORU-SUITE.\n",
               log);
    t_records_take_as_is(loop_files);
    // Its inputs are taken as it opens them.
    t_records_begin("timeloop", log, nullptr);
    t_keep_users_files("timeloop", log, loop_files);
    const tl_run r = tl_prepare(log);
    tl_write_steps_manifest(r.s, log);
    for (int k = 1; k <= r.s.nsteps; ++k)
        tl_do_step(r, k, log);
    std::fputs("    === The end. ===\n", log);
    t_close_log(log);
    return t_run_status();
}

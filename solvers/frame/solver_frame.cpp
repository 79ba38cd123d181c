#include "solver_frame.hpp"

#include "fatal.hpp"
#include "log_lines.hpp"
#include "warning.hpp"
#include "written_files.hpp"

namespace {

// The files a run writes for its users, none of which the run reads.
const char* const as_results[] = {"as-node-resl.txt", "as-nresl-struct.tmp",
                                  "as-felm-resl.txt", "as-eresl-struct.tmp",
                                  "t-voltc-result.txt", nullptr};
const char* const at_results[] = {"at-node-resl.txt", "at-nresl-struct.tmp",
                                  "at-felm-resl.txt", "at-eresl-struct.tmp",
                                  "t-voltr-result.txt", nullptr};
const char* const sc_results[] = {"sc-node-resl.txt", "sc-nresl-struct.tmp",
                                  "sc-felm-resl.txt", "sc-eresl-struct.tmp", nullptr};

void remove_stale_results(const char* const* names)
{
    for (; *names != nullptr; ++names)
        t_remove_stale(*names);
}

} // namespace

const t_solver_build t_harmsolv_build = {
    "harmsolv.log", "\n  SELKA-SUITE  <harmsolv> May.2006\n\n",
    "  two-dimensional time-harmonic eddy-current analysis\n",
    t_cntl_kind::harmonic, true, as_results};

const t_solver_build t_transolv_build = {
    "transolv.log", "\n  SELKA-SUITE  <transolv> May.2006\n\n",
    "  two-dimensional transient eddy-current analysis\n",
    t_cntl_kind::transient, true, at_results};

const t_solver_build t_potsolv_build = {
    "potsolv.log", "\n  SELKA-SUITE  <potsolv> May.2005\n\n",
    "  two-dimensional scalar-potential analysis\n",
    t_cntl_kind::scalar, false, sc_results};

FILE* t_frame_open(const t_solver_build& build, cntl& c)
{
    t_run_status_reset();
    FILE* log = t_open_log(build.log_name);
    remove_stale_results(build.results);
    std::fputs(build.banner, log);
    std::fputs(build.header, log);
    t_log_time_line(log, "    ### program START %s %s\n");

    c = cntl{};
    if (build.eddy) {
        c.pi = t_cntl_pi;
        c.rad = t_cntl_rad;
        c.isw_variant = 0;
    }
    t_rd_cntl_data(build.kind, c, log);
    return log;
}

int t_frame_close(FILE* log, const t_solver_build& build)
{
    t_log_time_line(log, "    ### program END   %s %s\n");
    std::fprintf(log, "    === The end. ===\n");
    t_close_log(log);
    return t_run_status();
}

void t_log_solver_start(FILE* log)
{
    t_log_time_line(log, "    ### matrix solver START  %s %s\n");
}

void t_log_solver_end(FILE* log)
{
    t_log_time_line(log, "    ### matrix solver END    %s %s\n");
}

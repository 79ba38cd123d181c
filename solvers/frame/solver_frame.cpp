#include "solver_frame.hpp"

#include <cstdint>
#include <string>
#include <vector>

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

std::string kind_prefix(const t_solver_build& build)
{
    return build.kind == t_cntl_kind::harmonic    ? "as"
           : build.kind == t_cntl_kind::transient ? "at"
                                                  : "sc";
}

// The intermediate files every run writes, whatever its control record
// says: removed with the results before the control file is read, so that
// a rerun that fails on a control typo leaves none of an earlier run's for
// the next program to take (losscalc reads the element records and areas).
void remove_stale_work_files(const t_solver_build& build)
{
    const std::string k = kind_prefix(build);
    const std::string sys = build.kind == t_cntl_kind::harmonic ? "t-femc" : "t-femr";
    std::vector<std::string> names = {k + "-felm-struct.tmp", "t-felm-vole.tmp",
                                      sys + "-matrix.tmp",    sys + "-vector.tmp",
                                      sys + "-solution.tmp"};
    if (build.eddy) {
        const std::string circ = build.kind == t_cntl_kind::harmonic ? "t-voltc" : "t-voltr";
        names.push_back(k + "-felm-struct.org");
        names.push_back(circ + "-femdv.tmp");
        names.push_back(circ + "-solution.tmp");
        const std::string vec = sys + "-vector", sol = sys + "-solution";
        const char* const stems[] = {vec.c_str(), sol.c_str(), nullptr};
        const char* const exts[] = {".tmp", ".tmp", nullptr};
        t_remove_stale_steps(stems, exts, 1, INT32_MAX);
    }
    for (const std::string& name : names)
        t_remove_stale(name.c_str());
}

// The files a run writes only when its control record says so: a run
// without conversion or numbering reads them instead. They go once the
// control record is read, before any other input is.
void remove_stale_outputs(const t_solver_build& build, const cntl& c)
{
    const std::string k = kind_prefix(build);
    std::vector<std::string> names;
    if (c.iswtxt == 1) {
        for (const char* f : {"t-lcs-struct.tmp", "t-nodes-struct.tmp", "t-felms-struct.tmp"})
            names.emplace_back(f);
        names.push_back(k + "-prop-struct.tmp");
        names.push_back(k + "-fixc-data.tmp");
    }
    if (c.iswnumb == 1) {
        names.push_back(k + "-node-struct.tmp");
        names.emplace_back("t-matrix-index.tmp");
        names.emplace_back("t-felm-cntr.tmp");
    }
    for (const std::string& name : names)
        t_remove_stale(name.c_str());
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
    t_remove_stale_list(build.results);
    remove_stale_work_files(build);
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
    remove_stale_outputs(build, c);
    return log;
}

int t_frame_close(FILE* log, const t_solver_build& /*build*/)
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

/*
 * Carries one time step from its time value to the numbered copies of its results. tl_do_step
 * writes the time and the step's properties, runs the circuit vector program and the hysteresis
 * preparation where the case has them, then the solver, and last turns the results into the next
 * step's input and renames them. The steps and the programs pass data through files under fixed
 * names, so the order of the calls is what links one step to the next. tl_hand_over_nodes also
 * serves tl_prepare, which uses it to set the values the run starts from.
 */
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "at_tfunc.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "struct_io.hpp"
#include "timeloop_road.hpp"
#include "tl_files.hpp"
#include "tl_hysteresis.hpp"
#include "tl_scaled_props.hpp"
#include "written_files.hpp"

namespace {

void write_anatime(double time, FILE* log)
{
    std::fputs("      === write t-anatime-struct.tmp ===\n", log);
    t_check_finite_values(&time, 1, "t-anatime-struct.tmp", "w", log);
    static const char* const steps[] = {"at-step-data.txt", nullptr};
    const t_record_sources of_steps(steps);
    FILE* out = t_open_result("t-anatime-struct.tmp", "wb", log);
    if (!t_write_f64(out, time))
        t_fail_struct_io(log, "t-anatime-struct.tmp", "w");
    t_close_file(out, log);
}

// The properties are made afresh from the base sc-prop-struct.org, not from the previous step's
// set, so scaling does not pile up from step to step. tfunc is null when maxtdat is 0.
void renew_props(const tl_run& r, double time, FILE* log)
{
    std::fputs("      === func. st_renew_prop_step ===\n", log);
    const t_record_sources of_base_and_functions;
    FILE* tfunc = r.c.maxtdat > 0 ? t_open_or_fail("at-tfunc-data.tmp", "rb", log) : nullptr;
    FILE* org = t_open_or_fail("sc-prop-struct.org", "rb", log);
    // Without time functions the set is the base itself and needs no mark.
    tl_put_scaled_props(r.c.maxtdat > 0, log, [&](FILE* out) {
        st_renew_prop_step(time, r.c, tfunc, org, out, log);
    });
    if (tfunc != nullptr)
        std::fclose(tfunc);
    std::fclose(org);
}

// The solver program of the step. Its results are removed first, so that
// a solver that stops early leaves none behind for the previous step's
// values to be taken as new, and are then this run's: a fatal end (the
// solver killed) removes those of the unfinished step. The copies of the
// finished steps stay for a restart.
void run_solver(const tl_run& r, int isteps, FILE* log)
{
    static const char* const results[] = {"sc-node-resl.txt", "sc-felm-resl.txt",
                                          "sc-nresl-struct.tmp", "sc-eresl-struct.tmp",
                                          nullptr};
    static const char* const circuit[] = {"t-voltr-solution.tmp", "t-voltr-result.txt",
                                          nullptr};
    t_claim_results(results);
    if (r.c.maxvlt > 0)
        t_claim_results(circuit);
    // The nonlinear choice comes before the dimension: with nonlinear 1 and isw_dim 2 the command
    // is still permiter.exe.
    const char* command = r.s.nonlinear == 1 ? "permiter.exe"
                          : r.c.isw_dim == 2 ? "magfield3d.exe"
                                             : "potsolv.exe";
    std::fprintf(log, "      === execute %s ===\n", command);
    tl_start_program(command, isteps, log);
}

// "<stem><ext>" becomes "<stem>-%05d<ext>".
void keep_step_copy(const char* stem, const char* ext, int isteps, FILE* log)
{
    const std::string from = std::string(stem) + ext;
    const std::string pattern = std::string(stem) + "-%05d" + ext;
    // A rename, so the fixed name is gone afterwards and whatever still reads it must run earlier.
    // A missing source is passed over, as the result is not looked at.
    tl_keep_step_copy(from, tl_step_name(pattern.c_str(), isteps), log);
}

void hand_over_circuit(const tl_run& r, int isteps, FILE* log)
{
    std::remove("t-voltp-solution.tmp");
    std::fputs("      === set t-voltp-solution.tmp ===\n", log);
    // Reads the solution under its fixed name, so it has to come before the rename below.
    tl_copy_step("t-voltr-solution.tmp", "t-voltp-solution.tmp", log,
                 [&](FILE* in, FILE* out) { at_set_voltp_solution(r.c, in, out, log); });
    keep_step_copy("t-voltr-solution", ".tmp", isteps, log);
    keep_step_copy("t-voltr-result", ".txt", isteps, log);
}

} // namespace

void tl_hand_over_nodes(const tl_run& r, const std::string& from, FILE* log)
{
    tl_copy_step(from, "sc-npresl-struct.tmp", log, [&](FILE* in, FILE* out) {
        std::vector<std::int32_t> nodes;
        st_set_npresl_struct(r.c, in, out, log, from.c_str(), &nodes);
        // Checked while the output is still open, so a bad node set ends the run before the copy
        // counts as finished.
        t_check_node_cover(r.nodes, std::move(nodes), from.c_str(), log);
    });
}

void tl_do_step(const tl_run& r, int k, FILE* log)
{
    const int isteps = r.s.restart + k;
    // Time counts from this run's start t0, so it takes k, not isteps: with restart 10, t0 1.0 and
    // delta_t 0.1, k = 3 is step 13 at time 1.3. Multiplying instead of adding keeps rounding
    // errors from building up.
    const double time = r.s.t0 + k * r.c.delta_t;
    std::fprintf(log, "\n    ... isteps = %d, times = %le ... \n", isteps, time);
    write_anatime(time, log);
    renew_props(r, time, log);
    if (r.c.maxvlt > 0) {
        std::fputs("      === execute circvecr.exe ===\n", log);
        tl_start_program("circvecr.exe", isteps, log);
    }
    if (r.hysteresis) {
        const t_record_sources of_history;
        tl_hys_before_solver(r.c, isteps, log);
    }
    run_solver(r, isteps, log);
    std::fputs("      === func. st_set_npresl_struct ===\n", log);
    // Must precede the renaming below, which takes sc-nresl-struct.tmp away.
    tl_hand_over_nodes(r, "sc-nresl-struct.tmp", log);

    std::fprintf(log, "      === rename t-anatime-struct-%05d.tmp ===\n", isteps);
    keep_step_copy("t-anatime-struct", ".tmp", isteps, log);

    std::fputs("      === rename log files ===\n", log);
    keep_step_copy(r.c.isw_dim == 2 ? "magfield3d" : "potsolv", ".log", isteps, log);
    if (r.s.nonlinear == 1)
        keep_step_copy("permiter", ".log", isteps, log);

    std::fputs("      === rename result files ===\n", log);
    keep_step_copy("sc-node-resl", ".txt", isteps, log);
    keep_step_copy("sc-felm-resl", ".txt", isteps, log);
    keep_step_copy("sc-nresl-struct", ".tmp", isteps, log);
    keep_step_copy("sc-eresl-struct", ".tmp", isteps, log);

    if (r.c.maxvlt > 0)
        hand_over_circuit(r, isteps, log);
    if (r.hysteresis) {
        const t_record_sources of_history;
        tl_hys_after_solver(r.c, isteps, log);
    }
}

#include "satmag_road.hpp"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "bh_prop_iswtv.hpp"
#include "bh_set_mater.hpp"
#include "bh_tables.hpp"
#include "fatal.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "warning.hpp"
#include "written_files.hpp"
#include "model/nfixc_read.hpp"
#include "cntl_read.hpp"
#include "model_steps.hpp"
#include "props/props_steps.hpp"
#include "satmag_cntl.hpp"
#include "satmag_steps.hpp"

namespace {

// The kind's property and fixed-condition conversions.
struct kind_steps {
    const char* prop_name;
    t_text_step prop;
    const char* prop_text;
    const char* prop_tmp;
    const char* fixc_name;
    t_text_step fixc;
    const char* fixc_text;
    const char* fixc_tmp;
};

const kind_steps& steps_of(int kind)
{
    static const kind_steps steps[3] = {
        {"sc_rd_prop_data", sc_rd_prop_data, "sc-prop-data.txt", "sc-prop-struct.tmp",
         "sc_rd_fixc_data", sc_rd_fixc_data, "sc-fixc-data.txt", "sc-fixc-data.tmp"},
        {"at_rd_prop_data", at_rd_prop_data, "at-prop-data.txt", "at-prop-struct.tmp",
         "at_rd_fixc_data", at_rd_fixc_data, "at-fixc-data.txt", "at-fixc-data.tmp"},
        {"as_rd_prop_data", as_rd_prop_data, "as-prop-data.txt", "as-prop-struct.tmp",
         "as_rd_fixc_data", as_rd_fixc_data, "as-fixc-data.txt", "as-fixc-data.tmp"},
    };
    return steps[kind];
}

void convert_texts(const cntl& c, int isw_nodal, FILE* log)
{
    {
        // The model's struct files are made from its texts alone.
        const t_record_sources of_model_texts;
        t_road_rd_model_data(c, log, t_felm_type_set::driver);
    }
    const kind_steps& k = steps_of(c.isw_analysis);
    t_run_text_step(c, k.prop_name, k.prop, k.prop_text, k.prop_tmp, log);
    t_run_text_step(c, k.fixc_name, k.fixc, k.fixc_text, k.fixc_tmp, log);
    if (isw_nodal == 1) {
        t_remove_stale("n-fixc-data.tmp");
        t_log_func(log, "n_rd_fixc_data");
        const t_record_sources of_nodal_texts;
        FILE* fixc = t_open_or_fail("n-fixc-data.txt", "r", log);
        FILE* nclcs = t_open_or_fail("n-nclcs-data.txt", "r", log);
        FILE* out = t_open_result("n-fixc-data.tmp", "wb", log);
        n_rd_fixc_data(c, fixc, nclcs, out, log);
        std::fclose(fixc);
        std::fclose(nclcs);
        t_close_file(out, log);
    }
}

// Runs a step that reads `in_name` (opened with in_mode) and writes
// `out_name`, opened in this order.
template <class Step>
void run_io_step(const char* name, const char* in_name, const char* in_mode,
                 const char* out_name, FILE* log, Step step)
{
    t_log_func(log, name);
    const t_record_sources of_input;
    FILE* in = t_open_or_fail(in_name, in_mode, log);
    FILE* out = t_open_result(out_name, "wb", log);
    step(in, out);
    std::fclose(in);
    t_close_file(out, log);
}

// What the run writes, itself or through its solver, gone before any input
// is read: "bh-cntl-data.txt" names the kind, so the harmonic and the
// transient results both go, and a run that stops on its first line
// leaves no earlier run's results for the programs after it. The scalar
// names are potsolv's and timeloop's too (and "sc-proptv-struct.tmp"
// modelprep's): they go once the kind is read as scalar. The solver's
// results are then this run's, removed again by a fatal end (a solver
// killed, or memory out in a later iteration): a failed run leaves no
// field of an unconverged iteration.
void claim_outputs()
{
    static const char* const results[] = {
        "at-node-resl.txt",    "at-nresl-struct.tmp", "at-felm-resl.txt",
        "at-eresl-struct.tmp", "t-voltr-result.txt",  "as-node-resl.txt",
        "as-nresl-struct.tmp", "as-felm-resl.txt",    "as-eresl-struct.tmp",
        "t-voltc-result.txt",  nullptr};
    static const char* const own[] = {"bh-prop-iswtv.tmp",       "bh-table-data.tmp",
                                      "bh-rensmatr-switch.tmp",  "bh-anisocoef-hrefer.tmp",
                                      "hs-fehys-hresl.tmp",      "t-felm-cntr.tmp",
                                      nullptr};
    // Removed before the claims, whose registration allocates.
    t_remove_stale_list(own);
    t_remove_stale(bh_proptv_file_name(1));
    t_remove_stale(bh_proptv_file_name(2));
    t_claim_results(results);
}

// Once the kind is read as scalar: its results.
void claim_scalar_outputs(int kind)
{
    if (kind != 0)
        return;
    static const char* const scalar[] = {"sc-node-resl.txt", "sc-nresl-struct.tmp",
                                         "sc-felm-resl.txt", "sc-eresl-struct.tmp", nullptr};
    t_remove_stale(bh_proptv_file_name(0));
    t_claim_results(scalar);
}

// The struct files of the text conversion, when the control file says it
// converts (they are inputs otherwise).
void remove_stale_conversions(const cntl& c)
{
    if (c.iswtxt == 1) {
        static const char* const model[] = {"t-lcs-struct.tmp", "t-nodes-struct.tmp",
                                            "t-felms-struct.tmp", nullptr};
        t_remove_stale_list(model);
        t_remove_stale(steps_of(c.isw_analysis).prop_tmp);
        t_remove_stale(steps_of(c.isw_analysis).fixc_tmp);
    }
}

// The files the iteration rewrites by design: the permeability tensors
// from the last field, the solver's field from the last tensors. Taken as
// they are by this run and the solvers it starts, and no source of what
// they write.
const char* const loop_files[] = {
    "as-proptv-struct.tmp", "at-proptv-struct.tmp",    "sc-proptv-struct.tmp",
    "as-eresl-struct.tmp",  "at-eresl-struct.tmp",     "sc-eresl-struct.tmp",
    "as-nresl-struct.tmp",  "at-nresl-struct.tmp",     "sc-nresl-struct.tmp",
    "as-node-resl.txt",     "at-node-resl.txt",        "sc-node-resl.txt",
    "as-felm-resl.txt",     "at-felm-resl.txt",        "sc-felm-resl.txt",
    "as-smatr.tmp",         "at-smatr.tmp",            "sc-smatr.tmp",
    "asn-smatr.tmp",        "atn-smatr.tmp",           "t-voltr-result.txt",
    "t-voltc-result.txt",   "bh-rensmatr-switch.tmp",  "bh-anisocoef-hrefer.tmp",
    "hs-fehys-hresl.tmp",   nullptr};

} // namespace

int satmag_run(const satmag_solvers& solvers)
{
    claim_outputs();
    FILE* log = t_open_log("satmag.log");
    std::fputs("\n  KORU-SUITE  <satmag> May.2007\n\n", log);
    t_records_take_as_is(loop_files);
    // Its inputs are taken as it opens them.
    t_records_begin(program_invocation_short_name, log, nullptr);
    t_keep_users_files(program_invocation_short_name, log, loop_files);

    cntl c;
    c.pi = t_cntl_pi;
    c.rad = t_cntl_rad;
    int isw_nodal = 0;
    satmag_rd_bh_cntl(c, isw_nodal, log, claim_scalar_outputs);
    remove_stale_conversions(c);
    satmag_rd_kind_cntl(c, log);
    if (c.isproptv == 0)
        std::fputs("  Note. isproptv==0: Non-linear is not available. \n", log);
    t_rd_dimension_data_or_3d(c, log);
    if (c.isw_dim == 0 || c.isw_dim == 1)
        isw_nodal = 0;
    satmag_set_coef_bh(c, log);

    if (c.iswtxt == 1)
        convert_texts(c, isw_nodal, log);

    const int kind = c.isw_analysis;
    run_io_step("bh_rd_prop_struct", steps_of(kind).prop_tmp, "rb", "bh-prop-iswtv.tmp", log,
                [&](FILE* in, FILE* out) { bh_rd_prop_struct(c, in, out, log); });
    run_io_step("bh_rd_table_data", "bh-table-data.txt", "r", "bh-table-data.tmp", log,
                [&](FILE* in, FILE* out) { bh_rd_table_data(c, in, out, log); });
    {
        const t_record_sources of_nodes_and_elements;
        t_road_set_felm_cntr(c, log, t_felm_type_set::driver);
    }

    satmag_optional opt;
    t_log_func(log, "bh_set_mater");
    satmag_update(-1, c, opt, log);

    for (const char* name :
         {"sc-smatr.tmp", "at-smatr.tmp", "as-smatr.tmp", "atn-smatr.tmp", "asn-smatr.tmp"})
        t_remove_stale(name);

    double measure = 0.0;
    bool converged = false;
    for (int k = 1; k <= c.itmax_bh; ++k) {
        std::fprintf(log, "    === iteration no. %d / %d === \n", k, c.itmax_bh);
        std::fflush(log);
        std::printf("    === iteration no. %d / %d === \n", k, c.itmax_bh);
        std::fflush(stdout);
        satmag_run_solver(c, isw_nodal, solvers, k, log);
        std::fputs("      === func. bh_set_mater ===\n", log);
        measure = satmag_update(k - 1, c, opt, log);
        if (!std::isfinite(measure))
            t_fail(log, "      Error. The convergence measure is not a finite number.\n");
        if (c.eps_bh > measure) {
            converged = true;
            break;
        }
    }
    // Running out of iterations leaves the results of the last solve, which
    // missed the tolerance.
    if (c.itmax_bh > 0 && !converged)
        t_warn_tolerance(log,
                         "  Warning. eps_bh is not reached in %d iterations: eps = %le, "
                         "eps_bh = %le \n",
                         c.itmax_bh, measure, c.eps_bh);

    std::fputs("    === The end. ===\n", log);
    t_close_log(log);
    return t_run_status();
}

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "at_tfunc.hpp"
#include "cntl_read.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "model_steps.hpp"
#include "props/props_steps.hpp"
#include "timeloop_road.hpp"
#include "tl_files.hpp"
#include "tl_hysteresis.hpp"
#include "tl_scaled_props.hpp"
#include "written_files.hpp"

namespace {

bool exists(const std::string& name)
{
    std::error_code ec;
    return std::filesystem::exists(name, ec);
}

void convert_texts(const cntl& c, FILE* log)
{
    {
        // The model's struct files are made from its texts alone.
        const t_record_sources of_model_texts;
        t_road_rd_model_data(c, log, t_felm_type_set::driver);
    }
    t_run_text_step(c, "sc_rd_prop_data", sc_rd_prop_data, "sc-prop-data.txt",
                    "sc-prop-struct.tmp", log);
    t_run_text_step(c, "sc_rd_fixc_data", sc_rd_fixc_data, "sc-fixc-data.txt",
                    "sc-fixc-data.tmp", log);
}

// Every input the run and its step solver read, taken (and so checked
// against the chain it was made from) before it removes anything: the base
// it keeps, which may be of an earlier property text, among them. Their
// contents are read later, in their turn.
void check_inputs(const tl_step_data& s, bool scaled_props)
{
    static const char* const always[] = {"sc-cntl-data.txt", "t-dimension-data.txt",
                                         "t-volt-data.txt", "hs-tableh-data.txt", nullptr};
    static const char* const texts[] = {"t-lcs-data.txt", "t-node-data.txt", "t-felm-data.txt",
                                        "sc-prop-data.txt", "sc-fixc-data.txt", nullptr};
    static const char* const converted[] = {"t-lcs-struct.tmp", "t-nodes-struct.tmp",
                                            "t-felms-struct.tmp", "sc-fixc-data.tmp", nullptr};
    static const char* const tfunc[] = {"at-tfunc-data.txt", "at-vfunc-data.txt", nullptr};
    t_take_inputs(always);
    t_take_inputs(s.convert == 1 ? texts : converted);
    if (s.maxtdat > 0)
        t_take_inputs(tfunc);
    if (s.nonlinear == 1)
        t_take_input("bh-cntl-data.txt");
    if (scaled_props)
        t_take_input("sc-prop-struct.org");
}

} // namespace

tl_run tl_prepare(FILE* log)
{
    tl_run r;
    cntl& c = r.c;
    c.isw_analysis = 0;
    c.pi = t_cntl_pi;
    c.rad = t_cntl_rad;
    // The steps to run name the copies an earlier run left, which go as
    // soon as line 1 names them, before any other input can stop this run,
    // but after every input is checked against its chain: a refused run
    // removes none of them.
    std::string stale_props;
    bool scaled_props = false;
    r.s = tl_rd_step_data(log, [&](const tl_step_data& first) {
        if (first.convert == 0)
            stale_props = tl_find_stale_props();
        scaled_props = tl_props_are_scaled(first.convert == 0, log);
        check_inputs(first, scaled_props);
        tl_remove_stale_outputs(first);
    });
    const tl_step_data& s = r.s;
    // A restart continues from the state step R left, made from the model
    // of its own run (the thermal road's last temperatures): taken as it is.
    if (s.restart > 0) {
        const std::string state[] = {tl_step_name("sc-nresl-struct-%05d.tmp", s.restart),
                                     tl_step_name("t-voltr-solution-%05d.tmp", s.restart),
                                     tl_step_name("hs-record-data-%05d.org", s.restart),
                                     tl_step_name("bh-anisocoef-hrefer-%05d.org", s.restart)};
        const char* const names[] = {state[0].c_str(), state[1].c_str(), state[2].c_str(),
                                     state[3].c_str(), nullptr};
        t_records_take_as_is(names);
    }
    // Each step advances the time by delta_t, so it must be above 0.
    t_rd_cntl_file(t_cntl_kind::scalar, c, log, true);
    t_rd_dimension_data_or_3d(c, log);
    c.maxtdat = s.maxtdat;
    c.nsteps = s.nsteps;
    c.istep_restart = s.restart;
    c.time_start = s.t0;

    if (c.iswtxt != 0)
        t_fail(log, "  Error. sc_cntl.iswtxt is not 0.\n");
    if (s.nonlinear == 1)
        tl_check_bh_cntl(log);

    tl_set_circuit(c, log);

    std::fputs("    === Now, check hs-tableh-data.txt ===\n", log);
    FILE* hs = t_fopen_optional("hs-tableh-data.txt", "r");
    r.hysteresis = hs != nullptr;
    if (hs != nullptr)
        std::fclose(hs);
    else
        t_log_note_cant_open(log, "hs-tableh-data.txt");

    if (s.convert == 1)
        convert_texts(c, log);
    if (c.maxtdat > 0) {
        t_run_text_step(c, "at_rd_tfunc_data", at_rd_tfunc_data, "at-tfunc-data.txt",
                        "at-tfunc-data.tmp", log);
        if (s.nsteps > 0)
            at_note_tfunc_span(c, s.t0 + c.delta_t, s.t0 + s.nsteps * c.delta_t, log);
    }
    if (c.maxvlt > 0 && c.maxtdat > 0)
        t_run_text_step(c, "at_rd_vfunc_data", at_rd_vfunc_data, "at-vfunc-data.txt",
                        "at-vfunc-data.tmp", log);

    r.nodes = tl_rd_model_nodes(c, log);

    std::fputs("    === set sc-prop-struct.org ===\n", log);
    if (scaled_props) {
        std::fputs("  Note. sc-prop-struct.tmp holds the scaled properties of an earlier run:\n"
                   "        sc-prop-struct.org stays the base.\n",
                   log);
    } else {
        tl_note_stale_props(stale_props, log);   // converted just now, it is fresh
        const t_record_sources of_fresh_set;
        tl_make_base(c.maxprp, s.convert == 1, log);
    }

    // The node values of step R start the run: on a fresh start those of
    // step 0 when there are any (the initial values modelprep writes),
    // never the hand-over an earlier run left.
    const std::string start = tl_step_name("sc-nresl-struct-%05d.tmp", s.restart);
    if (s.restart > 0 || exists(start)) {
        std::fputs("    === set sc-npresl-struct.tmp ===\n", log);
        tl_hand_over_nodes(r, start, log);
    }

    if (c.maxvlt > 0) {
        std::fputs("    === execute circmatr.exe ===\n", log);
        tl_start_program("circmatr.exe", 0, log);
        // A fresh start keeps the initial charges circdrv wrote.
        if (s.restart > 0) {
            std::remove("t-voltp-solution.tmp");
            std::fputs("    === set t-voltp-solution.tmp ===\n", log);
            tl_copy_step(tl_step_name("t-voltr-solution-%05d.tmp", s.restart),
                         "t-voltp-solution.tmp", log,
                         [&](FILE* in, FILE* out) { at_set_voltp_solution(c, in, out, log); });
        }
    }

    if (r.hysteresis) {
        const t_record_sources of_hysteresis_texts;
        tl_hys_prepare(c, s, log);
    }
    std::fputs("\n    === the loop of time step === \n", log);
    return r;
}

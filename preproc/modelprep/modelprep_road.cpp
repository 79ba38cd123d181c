#include "modelprep_road.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "case_folder.hpp"
#include "fatal.hpp"
#include "made_from.hpp"
#include "mp_fail.hpp"
#include "mp_steps.hpp"
#include "mp_writers.hpp"
#include "program_args.hpp"
#include "written_files.hpp"

namespace {

const char* const usage =
    "Writes the solver inputs of one analysis step from the front end's \"Ana.csv\",\n"
    "\"Prop.csv\" and \"Model.msh\" in the current folder. step: 0, or the step\n"
    "number of a later step (temperatures from \"sc-npresl-struct.tmp\"); mode: -1\n"
    "thermal, 0 electromagnetic with every coil, k electromagnetic with coil k\n"
    "alone. Files: preproc/modelprep/README.md.\n";
const char* const synopsis = "step mode";

// A decimal integer of the int range; anything else is no argument the
// program takes.
int arg_int(char** argv, int k, const char* what)
{
    const char* text = argv[k];
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) {
        const std::string complaint = std::string(what) + " " + text + " is no whole number";
        t_exit_usage(argv, synopsis, usage, complaint.c_str());
    }
    return static_cast<int>(v);
}

const char* const both_modes[] = {
    "t-dimension-data.txt", "ch-curr-data.txt", "g-celm-data.txt", "t-lcs-data.txt",
    "bh-table-data.txt",    "t-cntl-data.txt",  "t-fixc-data.txt", "t-node-data.txt",
    "t-felm-data.txt",      "t-prop-data.txt",  "g-belm-data.txt"};
const char* const thermal_only[] = {"at-tfunc-data.txt", "sc-proptv-struct.tmp",
                                    "sc-propsc-struct.tmp", "sc-belm-struct.tmp"};
const char* const thermal_step0[] = {"sc-npresl-struct.tmp", "sc-nresl-struct-00000.tmp"};
const char* const em_only[] = {"pw-cntl-data.txt", "pw-propev-data.txt", "pw-setsum-data.txt",
                               "fort.15", "as-propsg-struct.tmp"};

// The significant digits (3 to 9) that print v apart from w: a share just
// over the threshold must not read as the threshold itself.
int digits_apart(double v, double w)
{
    int digits = 3;
    for (char a[32], b[32]; digits < 9; ++digits) {
        std::snprintf(a, sizeof a, "%.*g", digits, v);
        std::snprintf(b, sizeof b, "%.*g", digits, w);
        if (std::strcmp(a, b) != 0)
            break;
    }
    return digits;
}

} // namespace

void mp_say_notes(const mp_model& m)
{
    for (const std::string& note : m.notes)
        mp_say("Note", "%s", note.c_str());
}

void mp_note_free_coils(const mp_model& m)
{
    if (m.thermal_mode() || m.run_freq() == 0.0)
        return;
    for (std::size_t r = 0; r < m.ana.regions.size(); ++r) {
        const mp_region& reg = m.ana.regions[r];
        if (reg.volt == 1 || m.region_current(reg) == 0.0)
            continue;
        const bool conducts = std::any_of(m.elems.begin(), m.elems.end(), [&](const mp_elem& e) {
            return e.region == static_cast<int>(r + 1) && m.material_of(e).cols[e.col].sigma != 0.0;
        });
        if (!conducts)
            continue;
        mp_say("Note",
               "region %zu \"COIL\" of Ana.csv (line %ld) conducts and has no voltage flag: its "
               "eddy current is free and flows against J0, so it does not carry J0 x area; the "
               "voltage flag 1 makes it a massive conductor %s",
               r + 1, reg.line,
               m.planar() ? "that carries J0 x area"
                          : "(in an axisymmetric model its J0 is then a loop voltage, V)");
    }
}

void mp_note_empty_regions(const mp_model& m)
{
    for (std::size_t r = 0; r < m.ana.regions.size(); ++r)
        if (!m.ana.regions[r].has_elems)
            mp_say("Note", "region %zu \"%s\" of Ana.csv (line %ld) has no element in Model.msh",
                   r + 1, m.ana.regions[r].name.c_str(), m.ana.regions[r].line);
}

namespace {

// The mode and step of the run, for the removal a fatal end makes.
bool stale_thermal = false;
int stale_step = 0;

// fn on each output of the run's mode and step.
void each_output(void (*fn)(const char*))
{
    for (const char* f : both_modes)
        fn(f);
    if (stale_thermal) {
        for (const char* f : thermal_only)
            fn(f);
        // At a later step the node temperatures are an input.
        if (stale_step == 0)
            for (const char* f : thermal_step0)
                fn(f);
    } else {
        for (const char* f : em_only)
            fn(f);
    }
}

void remove_stale_outputs()
{
    each_output(t_remove_stale);
}

} // namespace

int modelprep_run(int argc, char** argv)
{
    t_check_args(argc, argv, {2}, synopsis, usage);
    mp_model m;
    m.step = arg_int(argv, 1, "step");
    m.mode = arg_int(argv, 2, "mode");
    if (m.step < 0)
        mp_fail(nullptr, "step %d below 0", m.step);
    if (m.mode < -1)
        mp_fail(nullptr, "mode %d below -1", m.mode);
    t_hold_case_folder();
    // The inputs made by an earlier step are checked before this run's own
    // earlier outputs, which they may be made from, are removed; the check
    // allocates, so a failure there (memory) removes them all the same.
    stale_thermal = m.thermal_mode();
    stale_step = m.step;
    try {
        t_fatal_on_exit(remove_stale_outputs);
    } catch (...) {
        remove_stale_outputs();
        throw;
    }
    // A user's file under an output's name is moved aside before the check:
    // a run refused there removes only what is the suite's.
    t_records_begin("modelprep", nullptr, nullptr);
    t_keep_users_files("modelprep", nullptr, nullptr);
    each_output(t_keep_users_file);
    const char* inputs[] = {"Ana.csv", "Prop.csv", "Model.msh", nullptr, nullptr, nullptr};
    const char** more = inputs + 3;
    if (m.step > 0)
        *more++ = "sc-npresl-struct.tmp";
    if (m.thermal_mode())
        *more++ = "pw-eresl-struct.tmp";
    t_take_inputs(inputs);
    remove_stale_outputs();

    // Every input is read and every value computed before the first output
    // is written: a failed run leaves none of its outputs.
    mp_rd_ana(m);
    if (!m.thermal_mode())
        mp_drop_volt(m);
    if (m.thermal_mode())
        mp_find_segment(m);
    mp_rd_prop(m);
    mp_set_maxprp(m);
    mp_rd_mesh(m);
    mp_find_far_node(m);
    if (m.step > 0)
        mp_rd_npresl(m);
    if (m.thermal_mode())
        mp_rd_power(m);
    mp_compute(m);

    mp_wr_first_texts(m);
    mp_wr_bh(m);
    mp_wr_cntl(m);
    mp_wr_fixc(m);
    mp_wr_node(m);
    mp_wr_felm(m);
    mp_wr_prop(m);
    mp_wr_belm(m);
    if (m.thermal_mode()) {
        if (m.step == 0)
            mp_wr_npresl(m);
        mp_wr_tfunc();
        mp_wr_thermal_props(m);
        mp_wr_sc_belm(m);
    } else {
        mp_wr_pw_cntl(m);
        mp_wr_pw_propev();
        mp_wr_setsum(m);
        mp_wr_fort15(m);
        mp_wr_as_propsg(m);
        mp_wr_volt(m);
    }
    mp_say_notes(m);
    mp_note_empty_regions(m);
    mp_note_free_coils(m);
    if (m.held_net_current != 0.0) {
        const double share = 100.0 * std::fabs(m.held_net_current) / m.held_gross_current;
        const double limit = 100.0 * mp_net_current_rounding;
        const int digits = digits_apart(share, limit);
        mp_warn("the coils of the run carry a net current of %.6g A (J0 of Ana.csv times the "
                "area of each coil element): a go and a return coil must carry equal current, "
                "and node %d, held at A = 0, takes the rest back, so the field is wrong",
                m.held_net_current, m.held_node);
        mp_say(nullptr,
               "the net current is %.*g %% of the %.6g A the coils carry in all (the sum of "
               "|J0 x area| over their elements); up to %g %% passes as the rounding of "
               "typed values",
               digits, share, m.held_gross_current, limit);
        return 2;
    }
    return 0;
}

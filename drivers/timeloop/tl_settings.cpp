/*
 * Turns the run's small input files into a tl_step_data and the maxvlt of cntl, checking values as
 * they are read. The functions share no state in memory. A required file that is missing or cut
 * short ends the run from inside a helper, so callers get no error value; a missing circuit
 * instead leaves maxvlt at 0.
 */
#include "tl_settings.hpp"

#include "cntl_read.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "param_line.hpp"
#include "../driver_notes.hpp"
#include "struct_io.hpp"
#include "tl_files.hpp"

namespace {

// Two values at this bound still add up within a 32-bit int: R and the step count at 1000000000
// each give a last step of 2000000000, below 2147483647.
constexpr int big = 1000000000;
// Finite and below the largest double, so an infinity lies outside the range.
constexpr double huge = 1e300;

bool file_exists(const char* name)
{
    FILE* f = t_fopen_optional(name, "rb");
    if (f == nullptr)
        return false;
    std::fclose(f);
    return true;
}

} // namespace

tl_step_data tl_rd_step_data(FILE* log, const std::function<void(const tl_step_data&)>& steps_named)
{
    t_log_now_reading(log, "at-step-data.txt");
    FILE* in = t_open_or_fail("at-step-data.txt", "r", log);
    tl_step_data s;
    t_param_line p;
    p.read_count(in, log, 5);
    s.nonlinear = p.get_int_in(1, 0, 1, {"nonlinear switch"}, log);
    s.restart = p.get_int_in(2, 0, big, {"restart step R"}, log);
    s.nsteps = p.get_int_in(3, 1, big, {"step count"}, log);
    // The range comes from the limits of the cntl field itself, so both stay in agreement.
    const t_cntl_limit& maxtdat = t_cntl_limit_of(&cntl::maxtdat);
    s.maxtdat = p.get_int_in(4, maxtdat.lo, maxtdat.hi, maxtdat.name, log);
    s.convert = p.get_int_in(5, 0, 1, {"conversion switch"}, log);
    // A bad t0 line is found only after this call, so whatever the callback did has already
    // happened by then.
    steps_named(s);
    p.read_count(in, log, 1);
    s.t0 = p.get_dbl_in(1, -huge, huge, {"start time t0", "s"}, log);
    std::fclose(in);
    // t0 is the time of step R: 0 there starts a restart's time afresh.
    if (s.restart > 0 && s.t0 == 0.0) {
        // The longest text, with R = 1000000000, takes 26 characters and fits.
        char what[64];
        std::snprintf(what, sizeof what, "t0 = 0 with R = %d", s.restart);
        dr_note_at_line(log, what, "at-step-data.txt", 2,
                        "the steps of this run take the times of a fresh start's (t0 is the "
                        "time of step R)");
    }
    return s;
}

void tl_check_bh_cntl(FILE* log)
{
    std::fputs("    === Now, checking bh-cntl-data.txt ===\n", log);
    FILE* in = t_open_or_fail("bh-cntl-data.txt", "r", log);
    t_param_line p;
    // Values 2 to 5 must be present but are not looked at here.
    p.read_count(in, log, 6);
    // The scalar kind, its texts converted already: timeloop's own domain.
    const t_field_name kind{"analysis kind isw_analysis"};
    // The wide range lets a wrong kind such as 1 through to stop_field, which gives the specific
    // reason.
    if (p.get_int_in(1, 0, big, kind, log) != 0)
        p.stop_field(1, kind, "is not 0: timeloop steps the scalar analysis",
                     "  Error. bh_cntl.isw_analysis is not 0.\n", log);
    const t_field_name iswtxt{"text switch iswtxt"};
    if (p.get_int_in(6, 0, big, iswtxt, log) != 0)
        p.stop_field(6, iswtxt,
                     "is not 0: timeloop converts the texts itself, by the conversion switch "
                     "of at-step-data.txt",
                     "  Error. bh_cntl.iswtxt is not 0.\n", log);
    std::fclose(in);
}

void tl_set_circuit(cntl& c, FILE* log)
{
    c.maxvlt = 0;
    if (file_exists("t-volt-data.txt")) {
        std::fputs("    === execute circdrv.exe ===\n", log);
        // Old outputs go first; otherwise the opens after the program has run would succeed on
        // stale files and hide that it wrote nothing.
        std::remove("t-volt-data1.tmp");
        std::remove("t-volt-data2.tmp");
        tl_start_program("circdrv.exe", 0, log);
        for (const char* name : {"t-volt-data1.tmp", "t-volt-data2.tmp"})
            std::fclose(t_open_or_fail(name, "rb", log));
    } else {
        t_log_note_cant_open(log, "t-volt-data.txt");
        // circdrv's circuit of an earlier list is no circuit of this run.
        static const char* const circuit[] = {"t-volt-data1.tmp", "t-volt-data2.tmp",
                                              "t-voltp-solution.tmp", nullptr};
        t_remove_own_outputs("circdrv", circuit);
    }

    t_log_now_reading(log, "t-volt-data2.tmp");
    // Either branch leads here: whether a circuit is read depends on this file alone.
    FILE* in = t_fopen_optional("t-volt-data2.tmp", "rb");
    if (in == nullptr) {
        t_log_note_cant_open(log, "t-volt-data2.tmp");
        return;
    }
    t_take_input("t-volt-data2.tmp");
    // maxvlt, nvoltg, nvoltv, nvoltve, nvoltm
    static const char* const tags[5] = {"r:maxvlt", "r:nvoltg", "r:nvoltv", "r:nvoltve",
                                        "r:nvoltm"};
    std::int32_t v[5] = {};
    for (int k = 0; k < 5; ++k)
        if (!t_read_i32(in, v[k]))
            t_fail_struct_io(log, "t-volt-data2.tmp", tags[k]);
    std::fclose(in);
    c.maxvlt = v[0];
    // Added in 64 bits, since two counts of 2000000000 would overflow 32. nvoltve takes no part:
    // counts of 0, 0, 3, 0 in file order still give maxvlt 0.
    if (static_cast<std::int64_t>(v[1]) + v[2] + v[4] <= 0) {
        std::fputs("        Note: nvolt(=nvoltg+nvoltv+nvoltm) <= 0.\n", log);
        c.maxvlt = 0;
    }
}

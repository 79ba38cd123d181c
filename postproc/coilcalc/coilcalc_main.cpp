// coilcalc: the resistance, inductance and reactance of a coil from the
// element results of one field analysis. Reads the parameter line of
// "fort.15" and the result files of its kind; writes "coilcalc.log",
// "fort.16" (labelled) and "fort.17" (list form).
#include <cstdio>

#include "case_folder.hpp"
#include "coil_output.hpp"
#include "coil_sums.hpp"
#include "fatal.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "program_args.hpp"
#include "pw_input_domain.hpp"
#include "pw_text_form.hpp"
#include "warning.hpp"
#include "written_files.hpp"

namespace {

const char* const usage =
    "The current, resistance, inductance and reactance of a coil from the element\n"
    "results of the current folder: reads the parameter line of \"fort.15\" and the\n"
    "result files of its analysis kind, writes \"fort.16\", \"fort.17\" and the logs.\n"
    "Takes no arguments. Files: postproc/coilcalc/README.md.\n";

} // namespace

int main(int argc, char** argv)
{
    t_check_no_args(argc, argv, usage);
    t_hold_case_folder();
    // Nothing of an earlier run stays beside this one's, whichever reader
    // runs, and whatever ends this run (its own log not opened included).
    for (const char* name : {"fort.16", "fort.17", "linstatc.log", "lintranc.log", "lineddyc.log",
                             "nonstatc.log", "nontranc.log", "noneddyc.log"})
        t_remove_stale(name);
    FILE* log = t_open_log("coilcalc.log");
    static const char* const control[] = {"fort.15", nullptr};
    t_records_begin("coilcalc", log, control);
    t_keep_users_files("coilcalc", log, nullptr);
    // A missing parameter file is an error, not an empty run.
    FILE* f15 = pw_open_text("fort.15", log);
    FILE* f16 = t_open_output("fort.16", "w", log);
    FILE* f17 = t_open_output("fort.17", "w", log);
    coil_wr_banner(log);
    coil_wr_banner(f16);

    ff_line line;
    if (ff_read_line(f15, line)) {
        coil_refuse_decimal_comma(line, log);
        ff_fault fault;
        const coil_params p = coil_params_of(line, fault);
        // A typo must not read as 0 or as another number.
        coil_refuse_fault(line, fault, log);
        coil_check_params(p, line, log);
        coil_tables t;
        coil_read_results(p, t);
        const coil_result r = coil_sums(p, t, log);
        coil_wr_fort16(f16, r);
        coil_wr_fort17(f17, r);
        coil_note_rms(p, line);
    } else {
        // The banner alone and an empty fort.17 are what the front end
        // takes for no coil: say it, as no value is there to say so.
        pw_note("fort.15 is empty: no coil is computed, so fort.16 holds the banner alone and "
                "fort.17 no value");
    }

    std::fclose(f15);
    t_close_file(f16, log);
    t_close_file(f17, log);
    t_close_log(log);
    return t_run_status();
}

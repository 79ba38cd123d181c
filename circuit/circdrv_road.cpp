// circdrv: "t-cntl-data.txt" and "t-volt-data.txt" in, the circuit files out.
#include "circ_roads.hpp"
#include "circ_volt2.hpp"
#include "circdrv_tables.hpp"
#include "log_lines.hpp"
#include "written_files.hpp"

int circdrv_run()
{
    // The solvers take whatever circuit files they find: an earlier run's
    // must not outlive a run that fails, on its control file too. The
    // state before the first step goes as well, whatever the analysis: it
    // belongs to the circuit files it was numbered with.
    static const char* const stale[] = {"t-volt-data1.tmp", "t-volt-data2.tmp",
                                        "t-voltp-solution.tmp", nullptr};
    FILE* log = circ_open_log("circdrv.log", "circdrv", stale);
    circdrv_tables t;
    t.cc = circ_rd_cntl_data(circ_prog::circdrv, log);

    t_log_now_reading(log, "t-volt-data.txt");
    FILE* in = t_open_or_fail("t-volt-data.txt", "r", log);
    circdrv_rd_volt_data(t, in, log);
    std::fclose(in);
    circdrv_note_unused_props(t, log);

    t_volt2_counts n = circdrv_set_unknowns(t, log);

    circ_wr_file("writing", "t-volt-data1.tmp", [&](FILE* fp, FILE* lg) {
        circdrv_wr_volt_data1(t, fp, lg);
    }, log);
    circ_wr_file("writing", "t-volt-data2.tmp", [&](FILE* fp, FILE* lg) {
        circdrv_wr_volt_data2(t, n, fp, lg);
    }, log);
    std::fprintf(log, "\n");

    if (t.cc.isw_analysis == 1) {
        std::vector<double> chg0_vlt = circdrv_set_chg0(t, n, log);
        circ_wr_file("writing", "t-voltp-solution.tmp", [&](FILE* fp, FILE* lg) {
            circdrv_wr_voltp_solution(n, chg0_vlt, fp, lg);
        }, log);
    }

    circ_close_log(log);
    return 0;
}

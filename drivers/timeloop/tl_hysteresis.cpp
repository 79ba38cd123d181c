/*
 * Keeps the hysteresis history in step with the time loop. tl_hys_prepare runs once before the
 * loop: it sets up the ".org" history files, converts the table text and derives
 * hs-fehys-switch.tmp. In each step tl_hys_before_solver combines these with the history into
 * bh-tableh-data.tmp, and tl_hys_after_solver works the fields in hs-fehys-hresl.tmp into a new
 * history. That history becomes the ".org" the next step reads, so the two calls must enclose the
 * solver run.
 */
#include "tl_hysteresis.hpp"

#include <cstdio>
#include <filesystem>
#include <string>

#include "copy_file.hpp"
#include "hs_tables.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "tl_files.hpp"
#include "written_files.hpp"

namespace {

// "copy <from> <to>": a failed copy would let a stale history pass for the
// renewed one, so it ends the run.
void copy_or_fail(const std::string& from, const std::string& to, FILE* log)
{
    if (!copy_file(from, to))
        t_fail(log, "  Error. Can't execute copy %s %s.\n", from.c_str(), to.c_str());
    t_record_copy(from.c_str(), to.c_str());
}

// The ".org" of a restart from the per-step copy of step R.
void restore_org(const char* stem, int restart, FILE* log)
{
    const std::string step = tl_step_name((std::string(stem) + "-%05d.org").c_str(), restart);
    const std::string tmp = std::string(stem) + ".tmp";
    const std::string org = std::string(stem) + ".org";
    if (!std::filesystem::exists(step)) {
        std::fprintf(log, "    Note. Can't open %s.\n", step.c_str());
        return;
    }
    // For bh-anisocoef-hrefer, tl_hys_after_solver takes the mere existence of the ".tmp" as a
    // sign of renewal, so one left from before the restart must go.
    std::remove(tmp.c_str());
    copy_or_fail(step, org, log);
}

// The renewed ".tmp" becomes the ".org" of the next step and the step's copy.
void renew_org(const char* stem, int isteps, FILE* log)
{
    const std::string tmp = std::string(stem) + ".tmp";
    const std::string org = std::string(stem) + ".org";
    // For hs-record-data at step 7: the ".tmp" is copied to the ".org", that is renamed to
    // hs-record-data-00007.org, and the ".tmp" is then renamed to the ".org". Both names end with
    // the same contents and the ".tmp" is gone.
    copy_or_fail(tmp, org, log);
    tl_keep_step_copy(org, tl_step_name((std::string(stem) + "-%05d.org").c_str(), isteps), log);
    tl_become(tmp, org, log);
}

// "hs-record-data.org" when there is one; the steps then read the history.
FILE* open_history(FILE* log)
{
    FILE* org = t_fopen_optional("hs-record-data.org", "rb");
    if (org == nullptr)
        std::fputs("    Note. Can't open hs-record-data.org.\n", log);
    return org;
}

} // namespace

void tl_hys_prepare(const cntl& c, const tl_step_data& s, FILE* log)
{
    if (s.nonlinear != 1)
        t_fail(log, "  Error. Non-linear analysis is not choosen,\n"
                    "         for hysteresis analysis.\n");
    // A fresh start has no history, so files left by an earlier run must not be read as one.
    if (s.restart == 0) {
        std::remove("hs-record-data.org");
        std::remove("bh-anisocoef-hrefer.org");
    } else {
        restore_org("hs-record-data", s.restart, log);
        restore_org("bh-anisocoef-hrefer", s.restart, log);
    }

    static const char* const outputs[] = {"bh-table-data.txt", "hs-tableh-switch.tmp",
                                          "hs-tableh-func.tmp", "hs-fehys-switch.tmp",
                                          "bh-tableh-data.tmp", nullptr};
    t_remove_stale_list(outputs);
    t_log_now_reading(log, "hs-tableh-data.txt");
    FILE* txt = t_open_or_fail("hs-tableh-data.txt", "r", log);
    FILE* bh = t_open_result("bh-table-data.txt", "w", log);
    FILE* sw = t_open_result("hs-tableh-switch.tmp", "wb", log);
    FILE* func = t_open_result("hs-tableh-func.tmp", "wb", log);
    hs_rd_tableh_data(c, txt, bh, sw, func, log);
    std::fclose(txt);
    t_close_file(bh, log);
    t_close_file(sw, log);
    t_close_file(func, log);

    std::fputs("    === Now, setting hs-fehys-switch.tmp ===\n", log);
    FILE* felms = t_open_or_fail("t-felms-struct.tmp", "rb", log);
    // The unscaled base, which tl_prepare has to put in place before it calls this function.
    FILE* prop = t_open_or_fail("sc-prop-struct.org", "rb", log);
    // Reopens what was written above; the close before it made the file complete.
    sw = t_open_or_fail("hs-tableh-switch.tmp", "rb", log);
    FILE* fehys = t_open_result("hs-fehys-switch.tmp", "wb", log);
    hs_set_fehys_switch(c, felms, prop, sw, fehys, log);
    std::fclose(felms);
    std::fclose(prop);
    std::fclose(sw);
    t_close_file(fehys, log);
}

void tl_hys_before_solver(const cntl& c, int, FILE* log)
{
    std::fputs("      === Now, doing the hysteresis simulation ===\n", log);
    FILE* org = open_history(log);
    FILE* fehys = t_open_or_fail("hs-fehys-switch.tmp", "rb", log);
    FILE* func = t_open_or_fail("hs-tableh-func.tmp", "rb", log);
    FILE* out = t_open_result("bh-tableh-data.tmp", "wb", log);
    // org is null when there is no history yet, as in the first step of a fresh start.
    hs_set_tableh_data(c, fehys, func, org, out, log);
    if (org != nullptr)
        std::fclose(org);
    std::fclose(fehys);
    std::fclose(func);
    t_close_file(out, log);
    // The step's solver must write the fields afresh.
    std::remove("hs-fehys-hresl.tmp");
}

void tl_hys_after_solver(const cntl& c, int isteps, FILE* log)
{
    std::fputs("      === Now, renewal of hs-record-data.org\n"
               "                      and bh-anisocoef-hrefer.org ===\n",
               log);
    FILE* org = open_history(log);
    // tl_hys_before_solver removed this file, so a solver that wrote no fields ends the run here
    // instead of passing on the previous step's.
    FILE* hresl = t_open_or_fail("hs-fehys-hresl.tmp", "rb", log);
    FILE* fehys = t_open_or_fail("hs-fehys-switch.tmp", "rb", log);
    // The new history goes to a ".tmp" because the old ".org" is still being read; both are closed
    // before renew_org moves them.
    FILE* rec = t_open_result("hs-record-data.tmp", "wb", log);
    hs_renew_record_data(c, org, hresl, fehys, rec, log);
    if (org != nullptr)
        std::fclose(org);
    std::fclose(hresl);
    std::fclose(fehys);
    t_close_file(rec, log);
    renew_org("hs-record-data", isteps, log);

    // This file is optional: without it the present ".org" stays for the next step and this step
    // gets no numbered copy.
    if (std::filesystem::exists("bh-anisocoef-hrefer.tmp"))
        renew_org("bh-anisocoef-hrefer", isteps, log);
    else
        std::fputs("    Note. Can't open bh-anisocoef-hrefer.tmp.\n", log);
}

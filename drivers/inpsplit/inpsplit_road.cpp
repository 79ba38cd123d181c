#include "inpsplit_road.hpp"

#include <new>

#include "dt_writers.hpp"
#include "fatal.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "written_files.hpp"

namespace {

const char* const master[] = {"t-cntl-data.txt", nullptr};

// Logs "    === Now, writing <name> ===", creates the file, runs write(fp)
// and closes it: a control file, made from the master control file alone.
template <class Write>
void write_file(const char* name, const char* mode, FILE* log, Write write)
{
    std::fprintf(log, "    === Now, writing %s ===\n", name);
    std::fflush(log);
    const t_record_sources of_master(master);
    FILE* fp = t_open_result(name, mode, log);
    write(fp);
    t_close_file(fp, log);
}

// The files every run removes, whatever the control file says: gone
// before it is read, so that a run that stops on it leaves none of an
// earlier run's for the solvers to take. One the user wrote or edited is
// kept aside instead.
const char* const always_removed[] = {"t-kind-struct.tmp", "t-dimension-data.txt",
                                      "sc-cntl-data.txt",  "at-cntl-data.txt",
                                      "as-cntl-data.txt",  "bh-cntl-data.txt",
                                      "at-step-data.txt",  "t-skylin.txt",
                                      nullptr};

// The results the solvers and drivers wrote from an earlier split, under
// their fixed names. A failed split leaves the folder without control files,
// so nothing downstream runs on these as if they were its own: they go with
// the failure. A split that ends well keeps them (they are the next solve's
// to replace).
const char* const downstream_results[] = {
    "sc-node-resl.txt",    "sc-nresl-struct.tmp", "sc-felm-resl.txt", "sc-eresl-struct.tmp",
    "at-node-resl.txt",    "at-nresl-struct.tmp", "at-felm-resl.txt", "at-eresl-struct.tmp",
    "as-node-resl.txt",    "as-nresl-struct.tmp", "as-felm-resl.txt", "as-eresl-struct.tmp",
    "t-voltr-result.txt",  "t-voltc-result.txt",  nullptr};

void remove_downstream_results()
{
    t_remove_stale_list(downstream_results);
}

// Before the log is opened: the files of always_removed as a program of the
// suite wrote them go; a user's stays for keep_users_controls. Memory that
// runs out before they are told apart removes them all.
void remove_own_controls()
{
    try {
        for (const char* const* name = always_removed; *name != nullptr; ++name)
            if (!t_record_writer(*name).empty())
                t_remove_stale(*name);
    } catch (const std::bad_alloc&) {
        t_remove_stale_list(always_removed);
        throw;
    }
}

// Once the record has begun: a user's file of always_removed is kept as
// "<name>.user" with a Note; what is left (one never kept, a binary work
// file) goes, before the control file is read.
void keep_users_controls()
{
    for (const char* const* name = always_removed; *name != nullptr; ++name)
        t_keep_users_file(*name);
    t_remove_stale_list(always_removed);
}

} // namespace

int inpsplit_run()
{
    const dt_found_line dimension_found = dt_find_dimension_line();
    remove_own_controls();
    // The hook's registration allocates: when it fails, the results go
    // with the failure all the same.
    try {
        t_fatal_on_exit(remove_downstream_results);
    } catch (...) {
        remove_downstream_results();
        throw;
    }
    // Before anything else can fail: a run that stops on its log, a stale
    // master or a typo leaves none of an earlier split's struct files.
    dt_remove_struct_files_on_failure();
    FILE* log = t_open_log("inpsplit.log");
    std::fputs("\n  KORU-SUITE  <inpsplit> Apr.2006\n\n", log);
    t_records_begin("inpsplit", log, master);
    t_keep_users_files("inpsplit", log, nullptr);
    keep_users_controls();

    t_log_now_reading(log, "t-cntl-data.txt");
    FILE* in = t_open_or_fail("t-cntl-data.txt", "r", log);
    const dt_cntl d = dt_rd_cntl_data(in, log);
    std::fclose(in);
    const cntl& c = d.c;
    dt_take_conversion_inputs(d);
    dt_remove_conversion_outputs(d);

    write_file("t-kind-struct.tmp", "wb", log, [&](FILE* fp) { dt_wr_kind_struct(d, fp, log); });
    write_file("t-dimension-data.txt", "w", log, [&](FILE* fp) {
        dt_wr_dimension_data(d, dimension_found, fp);
    });

    const char* name = dt_cntl_file_name(c.isw_analysis);
    write_file(name, "w", log, [&](FILE* fp) { dt_wr_analysis_cntl(d, fp); });
    if (c.itmax_bh > 0)
        write_file("bh-cntl-data.txt", "w", log, [&](FILE* fp) { dt_wr_bh_cntl(d, fp); });
    if (c.nsteps > 0 && (c.isw_analysis == 0 || c.isw_analysis == 1))
        write_file("at-step-data.txt", "w", log, [&](FILE* fp) { dt_wr_step_data(d, fp); });
    if (c.isw_solv == 0)
        write_file("t-skylin.txt", "w", log, [&](FILE* fp) { dt_wr_skylin_data(d, fp, log); });

    dt_run_conversions(d, log);

    std::fputs("    === The end. ===\n", log);
    t_close_log(log);
    return 0;
}

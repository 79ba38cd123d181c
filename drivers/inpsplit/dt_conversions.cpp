/*
 * Turns inpsplit's text inputs into its binary struct files, one conversion for each switch that
 * is 1. The boundary and coil-type element files, g-belm and g-celm, also need a maximum count
 * above 0. Removing old outputs, claiming inputs and running the conversions repeat these
 * conditions separately, so a change to one must be carried to the other two. The clean-up on
 * failure ignores the switches and goes by the recorded writer of each file instead.
 */
#include <csignal>
#include <new>
#include <string>

#include <pthread.h>

#include "dt_readers.hpp"
#include "inpsplit_road.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "written_files.hpp"
#include "model/felm_read.hpp"
#include "model/lcs_read.hpp"
#include "model/nfixc_read.hpp"
#include "model/node_read.hpp"

namespace {

// Logs "    === func. <func> ===", opens `text` and `tmp`, runs
// step(in, out) and closes both; a fatal end removes `tmp` cut short.
template <class Step>
void convert(const char* func, const char* text, const char* tmp, FILE* log, Step step)
{
    // Logged before the files are opened, so that a failure to open one stands under the name of
    // its step.
    t_log_func(log, func);
    const t_record_sources of_this_conversion;
    FILE* in = t_open_or_fail(text, "r", log);
    FILE* out = t_open_result(tmp, "wb", log);
    step(in, out);
    std::fclose(in);
    // Buffered data may reach the disk only at the close, so a write can still fail here; the
    // output's close therefore gets the log, unlike the input's.
    t_close_file(out, log);
}

// Covers kinds 0 to 2, not just the current one: a split of another kind may have left its file
// under another name.
void remove_of_all_kinds(const char* (*name_of)(int))
{
    for (int kind = 0; kind <= 2; ++kind)
        t_remove_stale(name_of(kind));
}

// Written out instead of using convert because it has two inputs. The second, "t-lcs-struct.tmp",
// is itself a conversion's output and must exist by now, from this run or an earlier one.
void convert_nodes(const cntl& c, FILE* log)
{
    t_log_func(log, "t_rd_node_data");
    const t_record_sources of_this_conversion;
    FILE* lcs = t_open_or_fail("t-lcs-struct.tmp", "rb", log);
    FILE* in = t_open_or_fail("t-node-data.txt", "r", log);
    FILE* out = t_open_result("t-nodes-struct.tmp", "wb", log);
    t_rd_node_data(c, lcs, in, out, log);
    std::fclose(lcs);
    std::fclose(in);
    t_close_file(out, log);
}

// The nodal fixed conditions open their three files before the step is
// logged.
void convert_nodal_fixc(const cntl& c, FILE* log)
{
    const t_record_sources of_this_conversion;
    FILE* fixc = t_open_or_fail("n-fixc-data.txt", "r", log);
    FILE* nclcs = t_open_or_fail("n-nclcs-data.txt", "r", log);
    FILE* out = t_open_result("n-fixc-data.tmp", "wb", log);
    t_log_func(log, "n_rd_fixc_data");
    n_rd_fixc_data(c, fixc, nclcs, out, log);
    std::fclose(fixc);
    std::fclose(nclcs);
    t_close_file(out, log);
}

} // namespace

// Removes only what this run will write again. A file whose switch is 0 stays for use as it is,
// and so does "g-belms-struct.tmp" when its switch is 1 but maxbelm is 0.
void dt_remove_conversion_outputs(const dt_cntl& d)
{
    const cntl& c = d.c;
    if (c.iswcnv_lcs == 1)
        t_remove_stale("t-lcs-struct.tmp");
    if (c.iswcnv_node == 1)
        t_remove_stale("t-nodes-struct.tmp");
    if (c.iswcnv_felm == 1)
        t_remove_stale("t-felms-struct.tmp");
    if (c.iswcnv_belm == 1 && c.maxbelm > 0)
        t_remove_stale("g-belms-struct.tmp");
    if (c.iswcnv_celm == 1 && c.maxcelm > 0)
        t_remove_stale("g-celms-struct.tmp");
    if (c.iswcnv_prop == 1)
        remove_of_all_kinds(dt_prop_file_name);
    if (c.iswcnv_fixc == 1) {
        remove_of_all_kinds(dt_fixc_file_name);
        if (d.isw_nodal == 1)
            t_remove_stale("n-fixc-data.tmp");
    }
}

void dt_take_conversion_inputs(const dt_cntl& d)
{
    const cntl& c = d.c;
    // Runs parallel to texts below: entry k says whether file k is read. The node switch appears
    // twice because that conversion reads two files. A new input needs an entry at the same place
    // in both arrays, since the loop takes its length from texts alone.
    const bool on[] = {c.iswcnv_lcs == 1,
                       c.iswcnv_node == 1,
                       c.iswcnv_node == 1,
                       c.iswcnv_felm == 1,
                       c.iswcnv_belm == 1 && c.maxbelm > 0,
                       c.iswcnv_celm == 1 && c.maxcelm > 0,
                       c.iswcnv_prop == 1,
                       c.iswcnv_fixc == 1,
                       c.iswcnv_fixc == 1 && d.isw_nodal == 1,
                       c.iswcnv_fixc == 1 && d.isw_nodal == 1};
    const char* const texts[] = {"t-lcs-data.txt",  "t-lcs-struct.tmp", "t-node-data.txt",
                                 "t-felm-data.txt", "g-belm-data.txt",  "g-celm-data.txt",
                                 "t-prop-data.txt", "t-fixc-data.txt",  "n-fixc-data.txt",
                                 "n-nclcs-data.txt"};
    for (std::size_t k = 0; k < std::size(texts); ++k)
        if (on[k])
            t_take_input(texts[k]);
}

// Registers the struct files for removal should the run fail, each under the program recorded as
// its writer. A file with no recorded writer is left alone.
void dt_remove_struct_files_on_failure()
{
    // Six fixed names and two for each of three kinds make 12, and the closing null goes to index
    // 12, so 16 slots suffice. Another fixed name also means raising n.
    const char* files[16] = {"t-lcs-struct.tmp", "t-nodes-struct.tmp", "t-felms-struct.tmp",
                             "g-belms-struct.tmp", "g-celms-struct.tmp", "n-fixc-data.tmp"};
    std::size_t n = 6;
    for (int kind = 0; kind <= 2; ++kind) {
        files[n++] = dt_prop_file_name(kind);
        files[n++] = dt_fixc_file_name(kind);
    }
    files[n] = nullptr;
    // A stop that comes while they are told apart ends the run once each
    // is marked.
    sigset_t stops, before;
    sigemptyset(&stops);
    for (int sig : {SIGHUP, SIGINT, SIGPIPE, SIGQUIT, SIGTERM})
        sigaddset(&stops, sig);
    // Held back rather than ignored: a signal arriving during the loop stays pending and is
    // delivered once the old mask returns.
    pthread_sigmask(SIG_BLOCK, &stops, &before);
    try {
        for (std::size_t k = 0; k < n; ++k) {
            // One a driver's loop rewrote since (satmag's permeabilities,
            // timeloop's scaled set) is the suite's as much as inpsplit's.
            const std::string writer = t_record_writer(files[k]);
            // The list is null-terminated and holds one file, because the writer can differ from
            // file to file.
            const char* const one[] = {files[k], nullptr};
            if (!writer.empty())
                t_remove_own_outputs_on_failure(writer.c_str(), one);
        }
    } catch (const std::bad_alloc&) {
        // Memory gone before the suite's files are told from a user's: none
        // of them may be left to pass for this split's.
        t_remove_stale_list(files);
        // The old mask must return on this path too, or the exception would leave with the stop
        // signals still blocked.
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        throw;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void dt_run_conversions(const dt_cntl& d, FILE* log)
{
    const cntl& c = d.c;
    const int kind = c.isw_analysis;

    // Must come before the nodes, which read the "t-lcs-struct.tmp" written here.
    if (c.iswcnv_lcs == 1)
        convert("t_rd_lcs_data", "t-lcs-data.txt", "t-lcs-struct.tmp", log,
                [&](FILE* in, FILE* out) { t_rd_lcs_data(c, in, out, log); });
    if (c.iswcnv_node == 1)
        convert_nodes(c, log);
    if (c.iswcnv_felm == 1)
        convert("t_rd_felm_data", "t-felm-data.txt", "t-felms-struct.tmp", log,
                [&](FILE* in, FILE* out) {
                    t_rd_felm_data(c, in, out, log, t_felm_type_set::driver);
                });
    if (c.iswcnv_belm == 1 && c.maxbelm > 0)
        convert("g_rd_belm_data", "g-belm-data.txt", "g-belms-struct.tmp", log,
                [&](FILE* in, FILE* out) { g_rd_belm_data(c, in, out, log); });
    if (c.iswcnv_celm == 1 && c.maxcelm > 0)
        convert("g_rd_celm_data", "g-celm-data.txt", "g-celms-struct.tmp", log,
                [&](FILE* in, FILE* out) { g_rd_celm_data(c, in, out, log); });
    // Only the file of the current kind is written, although those of all three kinds were
    // candidates for removal.
    if (c.iswcnv_prop == 1)
        convert("dt_rd_prop_data", "t-prop-data.txt", dt_prop_file_name(kind), log,
                [&](FILE* in, FILE* out) { dt_rd_prop_data(c, kind, in, out, log); });
    if (c.iswcnv_fixc == 1) {
        convert("dt_rd_fixc_data", "t-fixc-data.txt", dt_fixc_file_name(kind), log,
                [&](FILE* in, FILE* out) { dt_rd_fixc_data(c, kind, in, out, log); });
        // The nodal conditions are converted in addition to those of "t-fixc-data.txt", not in
        // their place.
        if (d.isw_nodal == 1)
            convert_nodal_fixc(c, log);
    }
}

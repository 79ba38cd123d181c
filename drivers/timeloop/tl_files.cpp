#include <cstdio>
#include "tl_files.hpp"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include "fatal.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "run_program.hpp"
#include "warning.hpp"
#include "written_files.hpp"

namespace fs = std::filesystem;

std::string tl_step_name(const char* pattern, int isteps)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, isteps);
    return buf;
}

void tl_start_program(const char* command, int isteps, FILE* log)
{
    std::fflush(log);
    t_records_flush();
    const program_end end = run_program(command);
    if (end.status == 2) {
        const std::string when =
            isteps > 0 ? "in step " + std::to_string(isteps) : "before the first step";
        t_warn_program_tolerance(log, "      ", command, when.c_str());
    } else if (end.status != 0) {
        std::string how = started_program_end(end);
        // The step's circuit matrix and vector come from the user's own programs.
        const std::string name(command);
        if (end.not_found && (name == "circmatr.exe" || name == "circvecr.exe"))
            how += "; " + name.substr(0, name.size() - 4) +
                   " is a program outside the suite, which the user supplies";
        t_fail(log, "  Error. Can't execute %s.\n%s\n", command, how.c_str());
    }
}

namespace {

bool rename_over(const std::string& x, const std::string& y, FILE* log)
{
    std::error_code ec;
    if (!fs::exists(x, ec))
        return false;
    std::remove(y.c_str());
    if (std::rename(x.c_str(), y.c_str()) != 0)
        t_fail(log, "  Error. Can't rename %s to %s.\n", x.c_str(), y.c_str());
    return true;
}

} // namespace

bool tl_become(const std::string& x, const std::string& y, FILE* log)
{
    if (!rename_over(x, y, log))
        return false;
    t_record_copy(x.c_str(), y.c_str());
    return true;
}

bool tl_keep_step_copy(const std::string& x, const std::string& y, FILE* log)
{
    if (!rename_over(x, y, log))
        return false;
    // No block from: an earlier run's block of y goes with it.
    t_record_copy(nullptr, y.c_str());
    return true;
}

void tl_claim_fixed_outputs()
{
    static const char* const results[] = {"sc-node-resl.txt",     "sc-felm-resl.txt",
                                          "sc-nresl-struct.tmp",  "sc-eresl-struct.tmp",
                                          "t-voltr-solution.tmp", "t-voltr-result.txt",
                                          nullptr};
    static const char* const always[] = {"t-anatime-struct.tmp", "sc-npresl-struct.tmp", nullptr};
    // With the hysteresis table text the preparation's files are this
    // driver's (the B-H table text included).
    static const char* const hysteresis[] = {"bh-table-data.txt",   "hs-tableh-switch.tmp",
                                             "hs-tableh-func.tmp",  "hs-fehys-switch.tmp",
                                             "bh-tableh-data.tmp",  "hs-fehys-hresl.tmp",
                                             nullptr};
    // All gone before the claims, whose registration allocates.
    t_remove_stale_list(always);
    struct stat st {};
    if (::stat("hs-tableh-data.txt", &st) == 0)
        t_remove_stale_list(hysteresis);
    t_claim_results(results);
}

namespace {

const char* const steps_manifest = "timeloop-steps.txt";

// The last step whose copies an earlier run may have made, from its
// manifest while that is as timeloop wrote it (0 otherwise: a copy of
// unknown origin stays).
long long earlier_last_step()
{
    if (!t_is_own_output(steps_manifest, "timeloop"))
        return 0;
    // The run's own bookkeeping, no input of what it writes: opened past
    // the record, whose check would take it for a source.
    FILE* fp = std::fopen(steps_manifest, "rb");
    if (fp == nullptr)
        return 0;
    long long last = 0;
    if (std::fscanf(fp, "last-step %lld", &last) != 1)
        last = 0;
    std::fclose(fp);
    return last;
}

} // namespace

// Not a result: the copies of the steps a failed run finished stay, and so
// must the manifest that names them, its block written at once. Written
// with one system call from the stack: memory that runs out cannot leave it
// cut short.
void tl_write_steps_manifest(const tl_step_data& s, FILE* log)
{
    const long long last = static_cast<long long>(s.restart) + s.nsteps;
    char line[40];
    const int n = std::snprintf(line, sizeof line, "last-step %lld\n", last);
    t_remove_stale(steps_manifest);
    const int fd = ::open(steps_manifest, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        t_fail_cant_create(log, steps_manifest, errno);
    const bool whole = ::write(fd, line, static_cast<std::size_t>(n)) == n;
    if (::close(fd) != 0 || !whole) {
        ::unlink(steps_manifest);
        t_fail(log, "      Error. in %s(w).\n", steps_manifest);
    }
    t_record_result(steps_manifest);
    t_records_flush();
}

void tl_remove_stale_outputs(const tl_step_data& s)
{
    static const char* const stems[] = {
        "sc-node-resl",      "sc-felm-resl",    "sc-nresl-struct", "sc-eresl-struct",
        "t-anatime-struct",  "potsolv",         "magfield3d",      "permiter",
        "t-voltr-solution",  "t-voltr-result",  "hs-record-data",  "bh-anisocoef-hrefer",
        nullptr};
    static const char* const exts[] = {".txt", ".txt", ".tmp", ".tmp", ".tmp", ".log",
                                       ".log", ".log", ".tmp", ".txt", ".org", ".org",
                                       nullptr};
    const long long last = static_cast<long long>(s.restart) + s.nsteps;
    t_remove_stale_steps(stems, exts, static_cast<long long>(s.restart) + 1, last);
    // The copies an earlier run made beyond this run's last step would pass
    // for this run's.
    const long long earlier = earlier_last_step();
    if (earlier > last)
        t_remove_stale_steps(stems, exts, last + 1, earlier);
    // The converted properties become "sc-prop-struct.org" in place of an
    // earlier one.
    static const char* const converted[] = {"t-lcs-struct.tmp",   "t-nodes-struct.tmp",
                                            "t-felms-struct.tmp", "sc-prop-struct.tmp",
                                            "sc-prop-struct.org", "sc-fixc-data.tmp",
                                            nullptr};
    if (s.convert == 1)
        t_remove_stale_list(converted);
    static const char* const tfunc[] = {"at-tfunc-data.tmp", "at-vfunc-data.tmp", nullptr};
    if (s.maxtdat > 0)
        t_remove_stale_list(tfunc);
}

namespace {

// "sc-nresl-struct-<digits>.tmp"
bool is_step_result(const std::string& name)
{
    const std::string head = "sc-nresl-struct-", tail = ".tmp";
    if (name.size() <= head.size() + tail.size() || !name.starts_with(head) ||
        !name.ends_with(tail))
        return false;
    for (std::size_t k = head.size(); k < name.size() - tail.size(); ++k)
        if (name[k] < '0' || name[k] > '9')
            return false;
    return true;
}

bool later(const timespec& a, const timespec& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

} // namespace

std::string tl_find_stale_props()
{
    struct stat props {};
    if (::stat("sc-prop-struct.tmp", &props) != 0)
        return {};
    // readdir, not std::filesystem's iterator: the iterator ends the
    // process when memory runs out inside it.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("."), ::closedir);
    if (dir == nullptr) {
        if (errno == ENOMEM)
            t_exit_out_of_memory();
        return {};
    }
    bool found = false;
    timespec newest{};
    std::string newest_name;
    for (const dirent* e; (e = ::readdir(dir.get())) != nullptr;) {
        const std::string name = e->d_name;
        struct stat st {};
        if (!is_step_result(name) || ::stat(name.c_str(), &st) != 0)
            continue;
        if (!found || later(st.st_mtim, newest)) {
            found = true;
            newest = st.st_mtim;
            newest_name = name;
        }
    }
    return found && !later(props.st_mtim, newest) ? newest_name : std::string();
}

void tl_note_stale_props(const std::string& newest, FILE* log)
{
    if (!newest.empty())
        std::fprintf(log,
                     "  Note. sc-prop-struct.tmp is not newer than %s:\n"
                     "        it may hold the scaled properties of an earlier step.\n",
                     newest.c_str());
}

// Message writers and the log file with its backup chain.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "clock.hpp"
#include "hard_link.hpp"
#include "orx_log.hpp"
#include "orx_util.hpp"
#include "orxdat.hpp"

namespace {

constexpr int counted_max = 999;
constexpr int err_tag_keep = 63;
constexpr int text_keep = 255;
constexpr int err_line_cap = 256;  // ORX_ERR's formatted line: 255 characters
constexpr int backups = 6;

void raise_code(int code)
{
    if (code > ORXDAT.ERRORCODE)
        ORXDAT.ERRORCODE = code;
}

bool path_present(const char* name)
{
    return access(name, F_OK) == 0;
}

// Only a regular file is rotated: a device or a pipe named as the log stays.
bool regular_file(const char* name)
{
    struct stat st {};
    return stat(name, &st) == 0 && S_ISREG(st.st_mode);
}

// Renames without ever replacing the target.
bool rename_noreplace(const char* from, const char* to)
{
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the flag: a hard link fails when the target exists.
    if (link(from, to) != 0)
        return false;
    unlink(from);
    return true;
}

void backup_name(const char* name, int n, char* out, int cap)
{
    if (n == 0)
        std::snprintf(out, cap, "%s.bak", name);
    else
        std::snprintf(out, cap, "%s.bak%d", name, n);
}

void write_raw(const char* line);

// Every library of a process that writes a log holds a shared advisory
// lock on it while its stream is open, and keeps it past its detach (a
// duplicate of the descriptor stays open until the process ends). A log
// that is locked is in use: a library that comes to it later appends
// instead of rotating, so the log is rotated at most once per process and
// never renamed under another writer. The lock belongs to the open file,
// so separately loaded libraries see each other's without sharing a symbol.
bool held_by_a_writer(const char* name)
{
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

// Appending, so that the lines of several writers of one file interleave
// whole. A pipe nobody reads is refused instead of waited for.
FILE* open_append(const char* name)
{
    // A log shared with a folder cloned by hard links is first made this
    // folder's own, its earlier lines kept.
    if (!break_hard_link(name, true))
        return nullptr;
    int fd = open(name, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* f = fdopen(fd, "a");
    if (f == nullptr) {
        close(fd);
        return nullptr;
    }
    flock(fd, LOCK_SH | LOCK_NB);
    return f;
}

// Opens the log (rotating an old one nobody writes); a log that cannot be
// opened is message 200, a rotated one 203, so the caller learns of either.
void open_log()
{
    bool existed = path_present(ORXDAT.LOGFILE);
    bool renamed = existed && regular_file(ORXDAT.LOGFILE) && !held_by_a_writer(ORXDAT.LOGFILE) &&
                   mvFnameBk(ORXDAT.LOGFILE);
    // A log that could not be moved is kept: the new lines go behind it.
    ORXDAT.LOGSTREAM = open_append(ORXDAT.LOGFILE);
    if (ORXDAT.LOGSTREAM == nullptr) {
        ORXDAT.LOGFILE[0] = '\0';
        ORX_ERR_C("OpenLOG", 200, "Can not open log file");
        return;
    }
    if (renamed)
        ORX_ERR_C("OpenLOG", 203, "Old logfile was renamed");
}

void write_raw(const char* line)
{
    if (ORXDAT.LOGSTREAM == nullptr && ORXDAT.LOGFILE[0] != '\0')
        open_log();
    if (ORXDAT.LOGSTREAM != nullptr) {
        FILE* f = ORXDAT.LOGSTREAM;
        bool failed = std::fputs(line, f) < 0 || std::fputc('\n', f) == EOF ||
                      std::fflush(f) != 0 || std::ferror(f) != 0;
        if (failed) {
            std::fclose(f);
            ORXDAT.LOGSTREAM = nullptr;
            ORXDAT.LOGFILE[0] = '\0';
            ORX_ERR_C("ORXLOG", 201, "Can not write to logfile");
        }
    }
    if (ORXDAT.DEBUGLEVEL > 0) {
        std::fputs(line, stdout);
        std::fputc('\n', stdout);
        if (ORXDAT.DEBUGLEVEL == 1)
            std::fflush(nullptr);
    }
    if (ORXDAT.STATE == orx_state_retry)
        StartTick = trap_tick_ms();
}

bool keep_char(unsigned char c)
{
    if (orx_variant::older_writers)
        return c == ' ' || (c >= 0x21 && c <= 0x7F);
    return true;
}

} // namespace

void orx_counted_text(const char* text, int len, char* out, int cap)
{
    int n = 0;
    if (text != nullptr) {
        int limit = len < counted_max ? len : counted_max;
        for (int i = 0; i < limit && text[i] != '\0'; ++i) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (!keep_char(c))
                continue;
            if (n < cap - 1)
                out[n++] = static_cast<char>(c);
        }
    }
    while (n > 0 && (out[n - 1] == ' ' || out[n - 1] == '\t'))
        --n;
    out[n] = '\0';
}

void orx_format_line(char* out, int cap, const char* tag, int code, const char* text)
{
    if (tag == nullptr)
        tag = "";
    if (text == nullptr)
        text = "";
    if (code <= 0) {
        if (tag[0] != '\0')
            std::snprintf(out, cap, " (%-11s)       : %s", tag, text);
        else
            std::snprintf(out, cap, "                     : %s", text);
    } else {
        char kind = code < orx_variant::error_boundary ? 'W' : 'E';
        std::snprintf(out, cap, " (%-11s) %c%5.5d: %s", tag, kind, code, text);
    }
}

extern "C" {

void ORX_SetErrorCode(int code)
{
    raise_code(code);
}

void ORX_ERR_C(const char* tag, int code, const char* text)
{
    raise_code(code);
    char line[sizeof ORXMESG];
    orx_format_line(line, sizeof line, tag, code, text);
    write_raw(line);
}

void ORX_ERR(const char* tag, int taglen, const int* code, const char* text, int textlen)
{
    char t[err_tag_keep + 1];
    char m[text_keep + 1];
    orx_counted_text(tag, taglen, t, sizeof t);
    orx_counted_text(text, textlen, m, sizeof m);
    int c = code != nullptr ? *code : -1;
    raise_code(c);
    char line[err_line_cap];
    orx_format_line(line, sizeof line, t, c, m);
    write_raw(line);
}

void orx_err(const char* tag, int taglen, const int* code, const char* text, int textlen)
{
    ORX_ERR(tag, taglen, code, text, textlen);
}

void ORX_LOG(const char* text, int len)
{
    char m[text_keep + 1];
    orx_counted_text(text, len, m, sizeof m);
    write_raw(m);
}

void ORX_DBG(const char* text, int len) { ORX_LOG(text, len); }
void orx_dbg(const char* text, int len) { ORX_LOG(text, len); }
void orx_dbg_(const char* text, int len) { ORX_LOG(text, len); }

void ORX_LOG_C(const char* line)
{
    write_raw(line != nullptr ? line : "");
}

FILE* ORX_LOGOPEN()
{
    if (ORXDAT.LOGSTREAM == nullptr && ORXDAT.LOGFILE[0] != '\0')
        open_log();
    return ORXDAT.LOGSTREAM;
}

void ORX_LOGCLOSE()
{
    orx_log_close(false);
}

bool mvFnameBk(const char* name)
{
    char from[orx_path_cap + 8];
    char to[orx_path_cap + 8];
    // With the whole chain present the oldest backup goes, so that the log
    // itself can move and nothing newer is lost.
    bool full = true;
    for (int n = 0; n < backups && full; ++n) {
        backup_name(name, n, to, sizeof to);
        full = path_present(to);
    }
    if (full) {
        backup_name(name, backups - 1, to, sizeof to);
        unlink(to);
    }
    for (int n = backups - 2; n >= 0; --n) {
        backup_name(name, n, from, sizeof from);
        backup_name(name, n + 1, to, sizeof to);
        rename_noreplace(from, to);
    }
    backup_name(name, 0, to, sizeof to);
    return rename_noreplace(name, to);
}

} // extern "C"

void orx_log_close(bool keep_lock)
{
    if (ORXDAT.LOGSTREAM != nullptr) {
        // The duplicate holds the lock of the open file; it is never closed.
        if (keep_lock)
            fcntl(fileno(ORXDAT.LOGSTREAM), F_DUPFD_CLOEXEC, 0);
        std::fclose(ORXDAT.LOGSTREAM);
    }
    ORXDAT.LOGSTREAM = nullptr;
    ORXDAT.LOGFILE[0] = '\0';
}

void orx_set_unconverged(int code)
{
    if (ORXDAT.ERRORCODE < orx_code_fatal)
        ORXDAT.ERRORCODE = code;
}

namespace {

// Formats into ORXMESG and hands a copy to the writer, which may itself
// format the 200, 201 or 203 lines there.
void with_mesg(const char* format, va_list ap, const char* tag, int code, bool raw)
{
    std::vsnprintf(ORXMESG, sizeof ORXMESG, format, ap);
    char text[sizeof ORXMESG];
    std::memcpy(text, ORXMESG, sizeof text);
    if (raw)
        ORX_LOG_C(text);
    else
        ORX_ERR_C(tag, code, text);
}

} // namespace

void orx_errf(const char* tag, int code, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    with_mesg(format, ap, tag, code, false);
    va_end(ap);
}

void orx_logf(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    with_mesg(format, ap, nullptr, 0, true);
    va_end(ap);
}

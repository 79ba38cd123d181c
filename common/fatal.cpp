#include "fatal.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct open_log {
    std::string name;
    FILE* fp;   // nullptr: not checked
};

std::vector<open_log>& open_logs()
{
    static std::vector<open_log> logs;
    return logs;
}

std::vector<void (*)()>& exit_hooks()
{
    static std::vector<void (*)()> hooks;
    return hooks;
}

std::string& input_note()
{
    static std::string note;
    return note;
}

bool blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; }

// Collapses runs of blanks and drops them at both ends.
std::string squeeze(const std::string& s)
{
    std::string out;
    for (char ch : s) {
        if (blank(ch) || ch == '\n') {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += ch;
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The error as the log holds it: from its last line that holds "Error."
// to the end, on one line; the last non-blank line when none does.
std::string log_error(const std::string& name)
{
    // A log linked to a device (/dev/full reads without end) holds no text.
    struct stat st{};
    if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    FILE* fp = std::fopen(name.c_str(), "rb");
    if (fp == nullptr)
        return {};
    std::vector<std::string> lines(1);
    for (int ch; (ch = std::getc(fp)) != EOF;) {
        if (ch == '\n')
            lines.emplace_back();
        else
            lines.back() += static_cast<char>(ch);
    }
    std::fclose(fp);
    std::size_t from = lines.size();
    for (std::size_t k = lines.size(); k-- > 0;)
        if (lines[k].find("Error.") != std::string::npos) {
            from = k;
            break;
        }
    if (from == lines.size()) {
        for (std::size_t k = lines.size(); k-- > 0;)
            if (!squeeze(lines[k]).empty())
                return squeeze(lines[k]);
        return {};
    }
    std::string text;
    for (std::size_t k = from; k < lines.size(); ++k)
        text += lines[k] + ' ';
    text = squeeze(text);
    constexpr std::size_t longest = 400;
    if (text.size() > longest)
        text = text.substr(0, longest) + "...";
    return text;
}

} // namespace

void t_fatal_on_exit(void (*fn)())
{
    for (void (*h)() : exit_hooks())
        if (h == fn)
            return;
    exit_hooks().push_back(fn);
}

void t_fatal_push_log(const char* name, FILE* log)
{
    open_logs().push_back({name, log});
}

void t_fatal_pop_log()
{
    if (!open_logs().empty())
        open_logs().pop_back();
}

const char* t_fatal_log_name()
{
    return open_logs().empty() ? "" : open_logs().back().name.c_str();
}

void t_fatal_note_input(FILE* in, bool at_eof)
{
    input_note().clear();
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(in));
    std::string path(4096, '\0');
    const ssize_t n = ::readlink(link, path.data(), path.size() - 1);
    if (n <= 0)
        return;
    path.resize(static_cast<std::size_t>(n));
    const long pos = std::ftell(in);
    FILE* fp = pos < 0 ? nullptr : std::fopen(path.c_str(), "rb");
    if (fp == nullptr)
        return;
    // Line numbers from 1: the line just read, or the one that was due.
    long line = 1;
    int last = '\n';
    for (long k = 0; k < pos; ++k) {
        last = std::getc(fp);
        if (last == EOF)
            break;
        if (last == '\n')
            ++line;
    }
    std::fclose(fp);
    if (pos > 0 && last == '\n' && !at_eof)
        --line;
    const std::size_t slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    input_note() = base + ", line " + std::to_string(line);
}

namespace {

[[noreturn]] void exit_fatal(std::string text, const std::string& where)
{
    if (text.empty())
        text = "Error.";
    // A reader's line echo names its file and line number.
    const std::string& note = input_note();
    const std::string echo = " at line :";
    const std::size_t at = text.find(echo);
    if (!note.empty() && at != std::string::npos) {
        std::string rest = text.substr(at + echo.size());
        text = text.substr(0, at) + " at " + note + (rest.empty() ? "." : ":" + rest);
    } else if (!note.empty()) {
        text += " (" + note + ")";
    }
    std::string line = std::string(program_invocation_short_name) + ": " + text;
    if (!where.empty())
        line += " (log " + where + ")";
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(nullptr);
    for (void (*h)() : exit_hooks())
        h();
    std::exit(1);
}

// The name of the log fp (the innermost log when nullptr) when it did not
// take every line written to it; "" when it did or cannot be told.
std::string lost_log(FILE* fp)
{
    if (open_logs().empty())
        return {};
    const open_log* named = &open_logs().back();
    for (const open_log& log : open_logs())
        if (fp != nullptr && log.fp == fp)
            named = &log;
    if (fp == nullptr)
        fp = named->fp;
    return fp != nullptr && std::ferror(fp) != 0 ? named->name : std::string();
}

// The fatal end after the error went into a log. A log that did not take
// it is named as failed, not as holding it: the line on standard error is
// then all that is left of the error.
[[noreturn]] void exit_fatal_log(const std::string& body, FILE* fp, bool see_log)
{
    const std::string lost = lost_log(fp);
    if (!lost.empty())
        exit_fatal((body.empty() ? body : body + ' ') + "Error. in " + lost + "(w).",
                   std::string());
    const std::string where = open_logs().empty() ? std::string() : open_logs().back().name;
    exit_fatal(see_log || where.empty() ? body : log_error(where), where);
}

} // namespace

void t_exit_fatal(const char* error)
{
    std::fflush(nullptr);
    // Given text stands for a log that could not be created.
    if (error != nullptr && !squeeze(error).empty())
        exit_fatal(squeeze(error), std::string());
    exit_fatal_log(std::string(), nullptr, false);
}

void t_exit_fatal_logged(FILE* log, const char* error)
{
    std::fflush(nullptr);
    exit_fatal_log(squeeze(error), log, false);
}

void t_exit_fatal_see_log(const char* error)
{
    std::fflush(nullptr);
    exit_fatal_log(squeeze(error), nullptr, true);
}

void t_exit_fatal_at_line(const char* what, const char* file, long line)
{
    const std::string text = std::string("Error. ") + what + " at " + file + ", line " +
                             std::to_string(line) + ".";
    t_exit_fatal(text.c_str());
}

void t_exit_fatal_on_stdout(const char* error)
{
    std::fflush(nullptr);
    // Standard output that did not take the body is not named as holding it.
    const char* where = std::ferror(stdout) != 0 ? "" : " (standard output)";
    exit_fatal(squeeze(error != nullptr ? error : "") + where, std::string());
}

#include "hard_link.hpp"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "copy_file.hpp"

namespace {

// The copy being made, under the name mkostemp completes in place: a stop
// between its creation and its rename finds it here.
char temporary[PATH_MAX];
volatile sig_atomic_t temporary_exists = 0;

void forget_temporary()
{
    std::atomic_signal_fence(std::memory_order_seq_cst);
    temporary_exists = 0;
}

// The content of name copied to a new file beside it, renamed over it: the
// other links keep the old file, the name gets its own with the same bytes.
bool replace_with_copy(const char* name, mode_t mode)
{
    // A short name of the same folder: a file whose name is near the
    // longest a folder takes still gets its copy.
    const char* slash = std::strrchr(name, '/');
    const int dir_len = slash == nullptr ? 0 : static_cast<int>(slash - name + 1);
    char tmp[PATH_MAX];
    const int len = std::snprintf(tmp, sizeof tmp, "%.*s.link-XXXXXX", dir_len, name);
    if (len < 0 || len >= static_cast<int>(sizeof tmp)) {
        errno = ENAMETOOLONG;
        return false;
    }
    const int from = ::open(name, O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return false;
    std::memcpy(temporary, tmp, static_cast<std::size_t>(len) + 1);
    // The name whole before the mark that a stop reads it by.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    temporary_exists = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const int to = ::mkostemp(temporary, O_CLOEXEC);
    if (to < 0) {
        const int error = errno;
        forget_temporary();
        ::close(from);
        errno = error;
        return false;
    }
    bool ok = copy_descriptor(from, to) && ::fchmod(to, mode & 07777) == 0;
    int error = errno;
    ::close(from);
    if (::close(to) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporary, name) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok)
        ::unlink(temporary);
    forget_temporary();
    if (!ok)
        errno = error;
    return ok;
}

} // namespace

void remove_link_temporary()
{
    // Before mkostemp has filled in the name, its template names no file.
    if (temporary_exists != 0)
        ::unlink(temporary);
}

bool break_hard_link(const char* name, bool keep_content)
{
    struct stat st {};
    if (::lstat(name, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink < 2)
        return true;
    if (keep_content)
        return replace_with_copy(name, st.st_mode);
    return ::unlink(name) == 0 || errno == ENOENT;
}

FILE* fopen_unlinked(const char* name, const char* mode)
{
    const bool replaces = std::strchr(mode, 'w') != nullptr;
    const bool writes = replaces || std::strchr(mode, 'a') != nullptr ||
                        std::strchr(mode, '+') != nullptr;
    if (writes && !break_hard_link(name, !replaces))
        return nullptr;
    return std::fopen(name, mode);
}

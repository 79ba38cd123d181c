#include "hard_link.hpp"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool write_all(int fd, const char* p, ssize_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, static_cast<std::size_t>(n));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= w;
    }
    return true;
}

// Copies the whole of from into to; false with errno set on a failure.
bool copy_content(int from, int to)
{
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(from, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!write_all(to, buf, n))
            return false;
    }
}

// The content of name copied to a new file beside it, renamed over it: the
// other links keep the old file, the name gets its own with the same bytes.
bool replace_with_copy(const char* name, mode_t mode)
{
    // A short name of the same folder: a file whose name is near the
    // longest a folder takes still gets its copy.
    char tmp[PATH_MAX];
    const char* slash = std::strrchr(name, '/');
    const int dir_len = slash == nullptr ? 0 : static_cast<int>(slash - name + 1);
    const int len = std::snprintf(tmp, sizeof tmp, "%.*s.link-XXXXXX", dir_len, name);
    if (len < 0 || len >= static_cast<int>(sizeof tmp)) {
        errno = ENAMETOOLONG;
        return false;
    }
    const int from = ::open(name, O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return false;
    const int to = ::mkostemp(tmp, O_CLOEXEC);
    if (to < 0) {
        const int error = errno;
        ::close(from);
        errno = error;
        return false;
    }
    bool ok = copy_content(from, to) && ::fchmod(to, mode & 07777) == 0;
    int error = errno;
    ::close(from);
    if (::close(to) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(tmp, name) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(tmp);
        errno = error;
    }
    return ok;
}

} // namespace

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

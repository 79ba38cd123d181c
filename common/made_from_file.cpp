#include "made_from_file.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "fatal.hpp"
#include "fatal_state.hpp"

namespace {

constexpr char temp_name[] = "made-from.txt.new";

// Set while this run's temporary file is there, for the fatal end to take.
volatile sig_atomic_t temp_there = 0;

void remove_temp()
{
    if (temp_there != 0)
        ::unlink(temp_name);
}

// The new record put in the old one's place. Renamed over an existing file,
// ext4 writes the new file's blocks out at once (a tenth of a millisecond
// a start); swapped with it and the old one removed, it does not. Where the
// swap is refused (no record yet, another file system) a rename does it.
bool put_in_place()
{
    if (::renameat2(AT_FDCWD, temp_name, AT_FDCWD, t_made_from_name, RENAME_EXCHANGE) != 0)
        return ::rename(temp_name, t_made_from_name) == 0;
    if (::unlink(temp_name) == 0)
        return true;
    // Whatever stood under the name (a folder) goes back there.
    ::renameat2(AT_FDCWD, temp_name, AT_FDCWD, t_made_from_name, RENAME_EXCHANGE);
    return false;
}

} // namespace

t_record_file t_record_file_now()
{
    struct stat st {};
    if (::stat(t_made_from_name, &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return {true, t_stat_key_of(st)};
}

bool t_read_record_file(std::string& text, t_record_file& state)
{
    text.clear();
    state = {};
    int fd;
    do
        fd = ::open(t_made_from_name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    state = {true, t_stat_key_of(st)};
    // One buffer of the file's size and a byte for the read that finds its
    // end, grown only if the file grew.
    text.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == text.size())
            text.resize(text.size() + 4096);
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    ::close(fd);
    return true;
}

bool t_write_record_file(const std::string& text, t_record_file& state)
{
    t_fatal_on_exit(remove_temp);
    // A new file, never one written through a link left under the name.
    ::unlink(temp_name);
    temp_there = 1;
    int fd;
    do
        fd = ::open(temp_name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Whatever stands there (a folder) is not this run's.
        temp_there = 0;
        return false;
    }
    const bool ok = t_fatal::write_all(fd, text.data(), text.size());
    if (::close(fd) != 0 || !ok || !put_in_place()) {
        ::unlink(temp_name);
        temp_there = 0;
        return false;
    }
    temp_there = 0;
    // Taken after the rename, which changes the file's change time.
    state = t_record_file_now();
    return true;
}

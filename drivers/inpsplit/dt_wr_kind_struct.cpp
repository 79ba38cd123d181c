/*
 * Writes the binary kind record and the dimension text. The dimension file takes two steps: its
 * old bytes are captured while it still exists, then written back unchanged if they already state
 * the current code, or replaced by a fresh line.
 */
#include "dt_writers.hpp"

#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kind_record.hpp"
#include "log_lines.hpp"

void dt_wr_kind_struct(const dt_cntl& d, FILE* out, FILE* log)
{
    dt_kind_rec rec{};
    rec.isw_analysis = d.c.isw_analysis;
    rec.isw_dim = d.c.isw_dim;
    rec.isw_subkind = d.c.isw_analysis == 0 ? d.c.isw_subkind : 0;
    rec.freq = d.c.omega;
    if (!dt_write_kind(out, rec))
        t_fail_struct_io(log, "t-kind-struct.tmp", "w");
}

dt_found_line dt_find_dimension_line()
{
    dt_found_line f;
    struct stat st {};
    // Only a regular file of at most 15 bytes goes on to be opened; otherwise size stays -1.
    if (::stat("t-dimension-data.txt", &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size >= static_cast<off_t>(sizeof f.bytes))
        return f;
    const int fd = ::open("t-dimension-data.txt", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return f;
    const ssize_t n = ::read(fd, f.bytes, sizeof f.bytes);
    ::close(fd);
    // The read asks for all 16 bytes, so a file that grew or shrank since the stat gives a
    // different count and is treated as not found.
    f.size = n == st.st_size ? static_cast<int>(n) : -1;
    return f;
}

namespace {

// The found line holds the value alone, as "%d" writes it, before a line
// end with or without a blank.
bool holds(const dt_found_line& f, int value)
{
    char want[16];
    const int n = std::snprintf(want, sizeof want, "%d", value);
    // Also turns away size -1 and a value without a line end. For value 2, "2\n" leaves the rest
    // "\n" and matches; "23\n" leaves "3\n" and does not.
    if (f.size <= n || std::memcmp(f.bytes, want, static_cast<std::size_t>(n)) != 0)
        return false;
    const std::string_view rest(f.bytes + n, static_cast<std::size_t>(f.size - n));
    return rest == "\n" || rest == " \n" || rest == "\r\n" || rest == " \r\n";
}

} // namespace

void dt_wr_dimension_data(const dt_cntl& d, const dt_found_line& found, FILE* out)
{
    if (holds(found, d.c.isw_dim))
        std::fwrite(found.bytes, 1, static_cast<std::size_t>(found.size), out);
    else
        std::fprintf(out, "%d \n", d.c.isw_dim);
}

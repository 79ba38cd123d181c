#include "tl_scaled_props.hpp"

#include <algorithm>
#include <cstddef>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fatal.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "props/sc_prop.hpp"
#include "tl_list_copy.hpp"
#include "written_files.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* props = "sc-prop-struct.tmp";
constexpr const char* base = "sc-prop-struct.org";
constexpr const char* props_new = "sc-prop-struct.new";
constexpr const char* base_new = "sc-prop-struct.org.new";
constexpr const char* list = "sc-prop-scaled.txt";
constexpr const char* list_new = "sc-prop-scaled.new";
// An earlier build's list held two lines of some 40 characters.
constexpr std::size_t list_bytes = 4096;

constexpr char mark_tag[8] = {'T', 'L', 'S', 'C', 'A', 'L', 'E', 'D'};
constexpr std::size_t mark_bytes = 32;   // the tag and three uint64
constexpr std::size_t record_bytes = 88;

// FNV-1a, 64 bits.
struct fnv {
    std::uint64_t h = 14695981039346656037ull;
    void add(const unsigned char* p, std::size_t n)
    {
        for (std::size_t k = 0; k < n; ++k) {
            h ^= p[k];
            h *= 1099511628211ull;
        }
    }
};

// A file opened for reading only when it is a regular one: a device or a
// pipe under the name is never read (it could be read without end), and
// the open does not wait for a writer of a pipe.
enum class opened { absent, cannot, not_regular, regular };

struct regular_in {
    int fd = -1;
    std::uint64_t size = 0;
    regular_in() = default;
    regular_in(const regular_in&) = delete;
    regular_in& operator=(const regular_in&) = delete;
    ~regular_in()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

opened open_regular(const char* name, regular_in& f)
{
    const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOMEM)
        t_exit_out_of_memory();
    if (fd < 0)
        return errno == ENOENT ? opened::absent : opened::cannot;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return opened::not_regular;
    }
    f.fd = fd;
    f.size = static_cast<std::uint64_t>(st.st_size);
    return opened::regular;
}

// False when there is no such file; one that cannot be opened or is no
// regular file ends the run.
bool open_regular_or_fail(const char* name, regular_in& f, FILE* log)
{
    switch (open_regular(name, f)) {
    case opened::absent:
        return false;
    case opened::cannot:
        t_fail_cant_open(log, name);
    case opened::not_regular:
        t_fail(log, "  Error. %s is not a regular file.\n", name);
    case opened::regular:
        break;
    }
    return true;
}

// n bytes from offset `at`; false when the file holds fewer.
bool read_at(const regular_in& f, std::uint64_t at, unsigned char* buf, std::size_t n)
{
    while (n > 0) {
        const ssize_t got = ::pread(f.fd, buf, n, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        buf += got;
        at += static_cast<std::uint64_t>(got);
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

// The hash of the first n bytes.
std::optional<std::uint64_t> hash_of(const regular_in& f, std::uint64_t n)
{
    std::vector<unsigned char> buf(65536);
    fnv h;
    for (std::uint64_t at = 0; at < n;) {
        const std::size_t len = static_cast<std::size_t>(std::min<std::uint64_t>(buf.size(), n - at));
        if (!read_at(f, at, buf.data(), len))
            return std::nullopt;
        h.add(buf.data(), len);
        at += len;
    }
    return h.h;
}

struct base_id {
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const base_id&) const = default;
};

// The base as it is now; nullopt when it is not a regular file read whole.
std::optional<base_id> id_of_base(opened& state)
{
    regular_in f;
    state = open_regular(base, f);
    if (state != opened::regular)
        return std::nullopt;
    const std::optional<std::uint64_t> h = hash_of(f, f.size);
    if (!h)
        return std::nullopt;
    return base_id{f.size, *h};
}

// The end of the set's end record (the first record whose property number
// is 0); nullopt when no whole record of the file is one.
std::optional<std::uint64_t> end_of_records(const regular_in& f)
{
    std::vector<unsigned char> buf(record_bytes * 1024);
    for (std::uint64_t at = 0; at + record_bytes <= f.size;) {
        const std::uint64_t whole = (f.size - at) / record_bytes * record_bytes;
        const std::size_t len = static_cast<std::size_t>(std::min<std::uint64_t>(buf.size(), whole));
        if (!read_at(f, at, buf.data(), len))
            return std::nullopt;
        for (std::size_t k = 0; k < len; k += record_bytes) {
            std::int32_t nop = 0;
            std::memcpy(&nop, buf.data() + k + offsetof(sc_prop, nop), sizeof nop);
            if (nop == 0)
                return at + k + record_bytes;
        }
        at += len;
    }
    return std::nullopt;
}

// What the end of a set says of it: nothing after the end record (a fresh
// set), a mark that holds (the base it names), a mark cut short or not
// matching the records before it (a copy stopped short, a set changed
// after it was scaled), or other bytes there (a tag changed, a newline an
// editor added). Only a set that ends at its end record is fresh: one with
// a tail taken as fresh would be scaled a second time. A set without an
// end record is no scaled one; the check of a fresh set refuses it.
enum class mark_state { none, holds, damaged, tail };

struct found_mark {
    mark_state state = mark_state::none;
    base_id base;
    std::uint64_t tail = 0;   // bytes after the end record
};

found_mark mark_of(const regular_in& f)
{
    const std::optional<std::uint64_t> end = end_of_records(f);
    if (!end || *end == f.size)
        return {};
    const std::uint64_t tail = f.size - *end;
    unsigned char m[mark_bytes];
    const std::size_t tag = static_cast<std::size_t>(std::min<std::uint64_t>(tail, sizeof mark_tag));
    if (tail > mark_bytes || !read_at(f, *end, m, static_cast<std::size_t>(tail)) ||
        std::memcmp(m, mark_tag, tag) != 0)
        return {mark_state::tail, {}, tail};
    if (tail < mark_bytes)
        return {mark_state::damaged, {}, tail};
    std::uint64_t v[3];
    std::memcpy(v, m + sizeof mark_tag, sizeof v);
    if (hash_of(f, *end) != v[2])
        return {mark_state::damaged, {}, tail};
    return {mark_state::holds, base_id{v[0], v[1]}, tail};
}

// A set as an earlier build listed it.
struct listed_id {
    std::uintmax_t size = 0;
    std::int64_t mtime = 0;   // ticks of the file clock
    std::uint64_t hash = 0;
    bool operator==(const listed_id&) const = default;
};

// The earlier build's list: every line that reads whole.
std::vector<listed_id> rd_list(FILE* log)
{
    regular_in f;
    if (!open_regular_or_fail(list, f, log))
        return {};
    if (f.size > list_bytes)
        t_fail(log, "  Error. %s is longer than %zu bytes.\n", list, list_bytes);
    std::string text(static_cast<std::size_t>(f.size), '\0');
    if (!read_at(f, 0, reinterpret_cast<unsigned char*>(text.data()), text.size()))
        t_fail_struct_io(log, list, "r");
    std::vector<listed_id> ids;
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        listed_id id;
        int used = 0;
        if (line.find('\0') == std::string::npos &&
            std::sscanf(line.c_str(), "%ju %" SCNd64 " %" SCNx64 "%n", &id.size, &id.mtime,
                        &id.hash, &used) == 3 &&
            static_cast<std::size_t>(used) == line.size())
            ids.push_back(id);
    }
    return ids;
}

// Whether the set under the name is one the list names.
bool is_listed(const regular_in& f, const std::vector<listed_id>& ids)
{
    if (ids.empty())
        return false;
    std::error_code ec;
    const auto t = fs::last_write_time(props, ec);
    const std::optional<std::uint64_t> h = hash_of(f, f.size);
    if (ec || !h)
        return false;
    const listed_id now{f.size, static_cast<std::int64_t>(t.time_since_epoch().count()), *h};
    for (const listed_id& id : ids)
        if (id == now)
            return true;
    return false;
}

const char* const afresh =
    "        A fresh sc-prop-struct.tmp (inpsplit run again, or the conversion\n"
    "        switch of at-step-data.txt) starts a new run.\n";

// A set with bytes after its end record that are no mark that holds: one
// cut short or not matching its records (damaged), or any other tail.
[[noreturn]] void fail_not_fresh(const found_mark& mark, FILE* log)
{
    if (mark.state == mark_state::tail)
        t_fail(log,
               "  Error. sc-prop-struct.tmp holds %" PRIu64 " bytes after its end record that are\n"
               "         not one whole mark of scaled properties.\n%s",
               mark.tail, afresh);
    t_fail(log,
           "  Error. sc-prop-struct.tmp holds scaled properties whose mark is cut short\n"
           "         or does not match them.\n%s",
           afresh);
}

// x replaces y in one step: no moment without y.
void replace(const char* x, const char* y, FILE* log)
{
    std::error_code ec;
    fs::rename(x, y, ec);
    if (ec)
        t_fail(log, "  Error. Can't rename %s to %s.\n", x, y);
    t_record_copy(x, y);
}

// The set under "sc-prop-struct.tmp" as the run found it at its start
// (kept inputs): what tl_props_are_scaled read, open until it becomes the
// base, so that a set put under the name since (another run's step) is
// never the one taken.
opened examined_state = opened::absent;
regular_in examined;

void forget_scaled_props(FILE* log)
{
    // The list was found a regular file (or none); it must go before the
    // base is replaced, or a later run could take its sets for scaled ones.
    if (std::remove(list) != 0 && errno != ENOENT)
        t_fail(log, "  Error. Can't remove %s.\n", list);
    t_remove_stale(list_new);
    t_remove_stale(props_new);
}

// The bytes of f, read whole (its size as it is now).
std::vector<unsigned char> bytes_of(regular_in& f, FILE* log)
{
    struct stat st {};
    if (::fstat(f.fd, &st) != 0)
        t_fail_struct_io(log, props, "r");
    f.size = static_cast<std::uint64_t>(st.st_size);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(f.size));
    if (!read_at(f, 0, bytes.data(), bytes.size()))
        t_fail_struct_io(log, props, "r");
    return bytes;
}

// The length of the records up to and including the end record, each
// whole, within maxprp; otherwise the run ends naming the set.
std::size_t records_length(std::vector<unsigned char>& bytes, int maxprp, FILE* log)
{
    if (bytes.empty())
        t_fail_struct_io(log, props, "r");
    FILE* in = ::fmemopen(bytes.data(), bytes.size(), "rb");
    if (in == nullptr)
        t_exit_out_of_memory();
    const tl_list_names n{props, props, "nop", "maxprp", "      Error. prop no. over the limit.\n"};
    std::size_t length = 0;
    tl_read_list(n, &sc_prop::nop, maxprp, in, log,
                 [&](const sc_prop&, bool) { length += record_bytes; });
    std::fclose(in);
    return length;
}

} // namespace

bool tl_props_are_scaled(bool props_kept, FILE* log)
{
    const std::vector<listed_id> ids = rd_list(log);
    if (!props_kept)
        return false;
    regular_in& f = examined;
    examined_state = open_regular(props, f);
    if (examined_state != opened::regular)
        return false;
    const found_mark mark = mark_of(f);
    // Taken as a fresh set, a damaged one would be scaled a second time.
    if (mark.state == mark_state::damaged || mark.state == mark_state::tail)
        fail_not_fresh(mark, log);
    const std::optional<base_id> marked =
        mark.state == mark_state::holds ? std::optional<base_id>(mark.base) : std::nullopt;
    if (!marked && !is_listed(f, ids))
        return false;
    opened state = opened::absent;
    const std::optional<base_id> now = id_of_base(state);
    if (state == opened::absent)
        t_fail(log,
               "  Error. sc-prop-struct.tmp holds scaled properties and their base "
               "sc-prop-struct.org is missing.\n%s",
               afresh);
    // An earlier build's set names no base.
    if (marked && now != marked)
        t_fail(log,
               "  Error. sc-prop-struct.tmp holds scaled properties of a base other than "
               "sc-prop-struct.org.\n%s",
               afresh);
    return true;
}

void tl_make_base(int maxprp, bool converted, FILE* log)
{
    // The set this run converted, or the one it examined as it began.
    regular_in now;
    const opened state = converted ? open_regular(props, now) : examined_state;
    regular_in& f = converted ? now : examined;
    switch (state) {
    case opened::absent:
        return;
    case opened::cannot:
        t_fail_cant_open(log, props);
    case opened::not_regular:
        t_fail(log, "  Error. %s is not a regular file.\n", props);
    case opened::regular:
        break;
    }
    std::vector<unsigned char> bytes = bytes_of(f, log);
    const std::size_t records = records_length(bytes, maxprp, log);
    // The base is made of the very bytes checked, which end at the end
    // record: never of a set that carries a mark, whoever put it there.
    if (records != bytes.size()) {
        const found_mark mark = mark_of(f);
        if (mark.state == mark_state::holds)
            t_fail(log,
                   "  Error. sc-prop-struct.tmp holds scaled properties, which never become the "
                   "base sc-prop-struct.org.\n%s",
                   afresh);
        fail_not_fresh(mark, log);
    }
    forget_scaled_props(log);
    FILE* out = t_open_result(base_new, "wb", log);
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
        t_fail_struct_io(log, base_new, "w");
    t_close_file(out, log);
    replace(base_new, base, log);
    // The base holds the set's very bytes, so it is made from what the set
    // was made from (inpsplit's property text): a later run that takes the
    // base is refused when that text has changed since.
    t_record_copy(props, base);
    // The set has become the base: its name goes, as a rename would take
    // it, unless another set has taken the name meanwhile.
    struct stat st {}, was {};
    if (::fstat(f.fd, &was) == 0 && ::stat(props, &st) == 0 && st.st_dev == was.st_dev &&
        st.st_ino == was.st_ino)
        ::unlink(props);
}

FILE* tl_open_scaled_props(FILE* log)
{
    return t_open_result(props_new, "wb", log);
}

void tl_mark_scaled_props(FILE* out, FILE* log)
{
    const char* const write_error = "      Error. in sc-prop-struct.tmp(w).\n";
    if (std::fflush(out) != 0)
        t_fail(log, "%s", write_error);
    regular_in f;
    if (open_regular(props_new, f) != opened::regular)
        t_fail_cant_open(log, props_new);
    const std::optional<std::uint64_t> records = hash_of(f, f.size);
    if (!records)
        t_fail_struct_io(log, props_new, "r");
    opened state = opened::absent;
    const std::optional<base_id> b = id_of_base(state);
    if (!b)
        t_fail_cant_open(log, base);
    unsigned char m[mark_bytes];
    const std::uint64_t v[3] = {b->size, b->hash, *records};
    std::memcpy(m, mark_tag, sizeof mark_tag);
    std::memcpy(m + sizeof mark_tag, v, sizeof v);
    if (std::fwrite(m, 1, mark_bytes, out) != mark_bytes)
        t_fail(log, "%s", write_error);
}

void tl_place_scaled_props(FILE* out, FILE* log)
{
    t_close_file(out, log, "      Error. in sc-prop-struct.tmp(w).\n");
    replace(props_new, props, log);
    // The set under the name now speaks for itself.
    t_remove_stale(list);
}

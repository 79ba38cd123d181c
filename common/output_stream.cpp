#include "output_stream.hpp"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <new>
#include <type_traits>

#include <sys/stat.h>
#include <unistd.h>

#include "copy_file.hpp"

namespace {

constexpr std::size_t buffer_size = std::size_t{1} << 16;

struct output {
    FILE* stream = nullptr;   // the stream made over the descriptor
    FILE* opened = nullptr;   // the stream as opened, which owns the descriptor
    int fd = -1;
    t_output_kind kind = t_output_kind::output;
    // A result's bytes are hashed while each write goes at the end of what
    // was hashed and nothing else changed the file since this stream's
    // last write (seen).
    bool in_order = true;
    std::uint64_t end = 0;   // bytes hashed
    std::uint64_t at = 0;    // the descriptor's position
    t_xxh64_stream hash;
    struct stat seen {};
    // Set by t_close_output: the last write comes from its flush, and
    // nothing runs between it and the close.
    bool closing = false;
    bool wrote_closing = false;
    t_file_identity* id = nullptr;
    bool* known = nullptr;
    // A log's write under way: its bytes and the offset it began at.
    volatile sig_atomic_t in_write = 0;
    const char* writing = nullptr;
    std::size_t writing_n = 0;
    off_t writing_from = 0;
    output* next = nullptr;
    char buffer[buffer_size];
};

output* open_streams = nullptr;

// Closed outputs wait here for the next open. Each one's buffer, taken
// from the heap and given back at its close, made the heap grow and shrink
// at every file: a page fault for each page touched again.
static_assert(std::is_trivially_destructible_v<output>);
output* spare_outputs = nullptr;

output* take_output()
{
    if (output* o = spare_outputs) {
        spare_outputs = o->next;
        // The fields start over; the buffer is left as it is.
        return new (o) output;
    }
    return new (std::nothrow) output;
}

void give_back(output* o)
{
    o->next = spare_outputs;
    spare_outputs = o;
}

output* find(FILE* fp)
{
    for (output* o = open_streams; o != nullptr; o = o->next)
        if (o->stream == fp)
            return o;
    return nullptr;
}

// Whether the file is as this stream left it.
bool unchanged(const output& o)
{
    struct stat st {};
    return ::fstat(o.fd, &st) == 0 && t_stat_key_of(st) == t_stat_key_of(o.seen);
}

ssize_t write_out(void* cookie, const char* p, std::size_t n)
{
    output& o = *static_cast<output*>(cookie);
    const bool result = o.kind == t_output_kind::result;
    if (result && o.in_order && (o.at != o.end || !unchanged(o)))
        o.in_order = false;
    bool ok = true;
    if (o.kind == t_output_kind::log) {
        // A stop during the write finds what it is writing here, and the
        // descriptor's offset tells how much went out (t_output_drain).
        o.writing = p;
        o.writing_n = n;
        o.writing_from = static_cast<off_t>(o.at);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        o.in_write = 1;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        ok = write_all(o.fd, p, n);
        if (o.stream != nullptr && p == o.stream->_IO_write_base)
            o.stream->_IO_write_ptr = o.stream->_IO_write_base;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        o.in_write = 0;
    } else {
        ok = write_all(o.fd, p, n);
    }
    if (!ok) {
        o.in_order = false;
        return 0;
    }
    o.at += n;
    if (!result)
        return static_cast<ssize_t>(n);
    if (o.in_order) {
        o.hash.update(p, n);
        o.end += n;
    }
    if (o.closing)
        o.wrote_closing = true;
    else if (::fstat(o.fd, &o.seen) != 0)
        o.in_order = false;
    return static_cast<ssize_t>(n);
}

int seek_out(void* cookie, off64_t* pos, int whence)
{
    output& o = *static_cast<output*>(cookie);
    const off64_t now = ::lseek64(o.fd, *pos, whence);
    if (now < 0)
        return -1;
    *pos = now;
    o.at = static_cast<std::uint64_t>(now);
    return 0;
}

int close_out(void* cookie)
{
    output* o = static_cast<output*>(cookie);
    if (o->known != nullptr && o->in_order && o->at == o->end &&
        (o->wrote_closing || unchanged(*o))) {
        *o->id = {o->end, o->hash.digest()};
        *o->known = true;
    }
    for (output** link = &open_streams; *link != nullptr; link = &(*link)->next)
        if (*link == o) {
            *link = o->next;
            break;
        }
    const int closed = std::fclose(o->opened);
    give_back(o);
    return closed;
}

} // namespace

FILE* t_buffer_output(FILE* fp, const char* mode, t_output_kind kind)
{
    if (fp == nullptr || std::strchr(mode, 'w') == nullptr || std::strchr(mode, '+') != nullptr)
        return fp;
    struct stat st {};
    const int fd = fileno(fp);
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return fp;
    output* o = take_output();
    if (o == nullptr)
        return fp;
    o->opened = fp;
    o->fd = fd;
    o->kind = kind;
    o->seen = st;
    const cookie_io_functions_t io{nullptr, write_out, seek_out, close_out};
    FILE* stream = fopencookie(o, "w", io);
    if (stream == nullptr) {
        give_back(o);
        return fp;
    }
    std::setvbuf(stream, o->buffer, _IOFBF, buffer_size);
    // fileno names the file, as for any stream opened on one (fstat of a
    // result, the tests' stdio layer). The cookie's own functions write,
    // seek and close; the library reads the number for nothing else.
    stream->_fileno = fd;
    o->stream = stream;
    o->next = open_streams;
    open_streams = o;
    return stream;
}

int t_close_output(FILE* fp, t_file_identity& id, bool& known)
{
    known = false;
    if (output* o = find(fp); o != nullptr && o->kind == t_output_kind::result) {
        o->closing = true;
        o->id = &id;
        o->known = &known;
    }
    return std::fclose(fp);
}

void t_output_written_elsewhere(const char* name)
{
    // Most opens find no result stream open: no stat for them.
    output* o = open_streams;
    while (o != nullptr && o->kind != t_output_kind::result)
        o = o->next;
    struct stat st {};
    if (o == nullptr || ::stat(name, &st) != 0)
        return;
    for (output* o = open_streams; o != nullptr; o = o->next)
        if (o->seen.st_dev == st.st_dev && o->seen.st_ino == st.st_ino)
            o->in_order = false;
}

bool t_output_opened_as(FILE* fp, struct stat& st)
{
    const output* o = find(fp);
    if (o == nullptr)
        return false;
    st = o->seen;
    return true;
}

t_output* t_output_of(FILE* fp)
{
    return fp == nullptr ? nullptr : reinterpret_cast<t_output*>(find(fp));
}

bool t_output_drain(t_output* handle, int fd)
{
    output& o = *reinterpret_cast<output*>(handle);
    FILE* fp = o.stream;
    const char* from = fp->_IO_write_base;
    const char* to = fp->_IO_write_ptr;
    bool ok = true;
    if (o.in_write != 0) {
        // The rest of the write the signal came in: the part the file took
        // is told by the offset, the write being the descriptor's only one.
        const off_t now = ::lseek(fd, 0, SEEK_CUR);
        const off_t done = now - o.writing_from;
        if (now >= 0 && done >= 0 && static_cast<std::size_t>(done) < o.writing_n)
            ok = write_all(fd, o.writing + done, o.writing_n - static_cast<std::size_t>(done));
        // A flush of the buffer: what it holds is that write.
        if (o.writing == from)
            return ok;
    }
    if (from == nullptr || to <= from || from < fp->_IO_buf_base || to > fp->_IO_buf_end)
        return ok;
    return write_all(fd, from, static_cast<std::size_t>(to - from)) && ok;
}

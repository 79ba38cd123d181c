/*
 * Copies by two separate routes: copy_file holds the whole source in memory between two stdio
 * streams, while copy_descriptor passes fixed stack blocks to write_all.
 */
#include "copy_file.hpp"
#include "hard_link.hpp"

#include <cerrno>
#include <cstdio>
#include <new>
#include <vector>

#include <unistd.h>

bool write_all(int fd, const void* data, std::size_t n)
{
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes would leave n unchanged and loop forever, so it counts as a failure.
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool copy_descriptor(int from, int to)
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
        if (!write_all(to, buf, static_cast<std::size_t>(n)))
            return false;
    }
}

bool copy_file(const std::string& src, const std::string& dst)
{
    // A stream that memory could not be found for is no missing file.
    FILE* in = std::fopen(src.c_str(), "rb");
    if (in == nullptr && errno == ENOMEM)
        throw std::bad_alloc();
    if (in == nullptr)
        return false;
    // The source is read to its end before dst is opened, so memory use grows with the file's
    // size.
    std::vector<char> data;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
        data.insert(data.end(), buf, buf + n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    bool read_ok = std::ferror(in) == 0;
    std::fclose(in);
    if (!read_ok)
        return false;

    FILE* out = fopen_unlinked(dst.c_str(), "wb");
    if (out == nullptr && errno == ENOMEM)
        throw std::bad_alloc();
    if (out == nullptr)
        return false;
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), out) == data.size();
    // Buffered bytes may fail only at fclose, which stands first so that the stream is closed even
    // after a short write.
    ok = (std::fclose(out) == 0) && ok;
    return ok;
}

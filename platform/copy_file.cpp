#include "copy_file.hpp"
#include "hard_link.hpp"

#include <cerrno>
#include <cstdio>
#include <new>
#include <vector>

bool copy_file(const std::string& src, const std::string& dst)
{
    // A stream that memory could not be found for is no missing file.
    FILE* in = std::fopen(src.c_str(), "rb");
    if (in == nullptr && errno == ENOMEM)
        throw std::bad_alloc();
    if (in == nullptr)
        return false;
    std::vector<char> data;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
        data.insert(data.end(), buf, buf + n);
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
    ok = (std::fclose(out) == 0) && ok;
    return ok;
}

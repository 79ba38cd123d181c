// Framed records of the dump files.
#include "unf_record.hpp"

#include <cstdint>
#include <cstring>

namespace {

// Byte count of a record, false when it does not fit the 32-bit frame.
bool record_bytes(int size, int count, std::uint32_t& bytes)
{
    if (size < 0 || count < 0)
        return false;
    // Widened before multiplying: 65536 * 65536 would wrap to 0 in 32 bits. Here 4 * 600,000,000
    // gives 2,400,000,000 and is refused.
    std::int64_t n = static_cast<std::int64_t>(size) * count;
    if (n > INT32_MAX)
        return false;
    bytes = static_cast<std::uint32_t>(n);
    return true;
}

bool put_u32(std::uint32_t v, FILE* f)
{
    // Written byte by byte, so the file order does not depend on the host: 300 becomes 2C 01 00
    // 00.
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    return std::fwrite(b, 1, 4, f) == 4;
}

bool get_u32(std::uint32_t& v, FILE* f)
{
    unsigned char b[4];
    if (std::fread(b, 1, 4, f) != 4)
        return false;
    // The top byte is made unsigned first, because 128 or more shifted by 24 does not fit a signed
    // int.
    v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    return true;
}

} // namespace

extern "C" {

// Three 8-byte values make 32 bytes: 24, the data, 24. A count of 0 writes an empty frame and also
// returns 0; a failure midway leaves a partial record in the stream.
int unfwrite(const void* data, int size, int count, FILE* stream)
{
    std::uint32_t bytes = 0;
    if (stream == nullptr || !record_bytes(size, count, bytes) || (bytes > 0 && data == nullptr))
        return 0;
    if (!put_u32(bytes, stream))
        return 0;
    if (bytes > 0 && std::fwrite(data, 1, bytes, stream) != bytes)
        return 0;
    if (!put_u32(bytes, stream))
        return 0;
    return count;
}

int unfread(void* buffer, int size, int count, FILE* stream)
{
    std::uint32_t bytes = 0, lead = 0, trail = 0;
    if (stream == nullptr || !record_bytes(size, count, bytes) || (bytes > 0 && buffer == nullptr))
        return 0;
    // The stream is not rewound on a mismatch; it stays behind the leading count.
    if (!get_u32(lead, stream) || lead != bytes)
        return 0;
    if (bytes > 0 && std::fread(buffer, 1, bytes, stream) != bytes)
        return 0;
    // By now the buffer has been filled, so its contents count only when the result is nonzero.
    if (!get_u32(trail, stream) || trail != lead)
        return 0;
    return count;
}

} // extern "C"

/*
 * Builds a complete 32-bit BMP file in memory from a header and the caller's pixels. BmpFileBytes
 * checks the sizes first, then lets BmpHeaderWrite fill the front of the buffer and copies the
 * pixels unchanged behind it.
 */
#include "bmp_image.hpp"

#include <algorithm>

#include "checked_size.hpp"

namespace {

// Stores the low 16 bits, low byte first, whatever the byte order of the host.
void put16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* p, std::uint32_t v)
{
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}

}  // namespace

void BmpHeaderWrite(std::span<std::uint8_t, kBmpHeaderSize> out, const BmpHeaderFields& f)
{
    std::uint8_t* p = out.data();
    // Fields not written below rely on this zero fill, among them the compression field, where 0
    // means uncompressed.
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    p[0] = 'B';
    p[1] = 'M';
    put32(p + 2, f.image_size + kBmpHeaderSize);
    put32(p + 10, kBmpHeaderSize);
    put32(p + 14, 40);
    put32(p + 18, static_cast<std::uint32_t>(f.width));
    put32(p + 22, static_cast<std::uint32_t>(f.height));
    put16(p + 26, f.planes);
    put16(p + 28, f.bits_per_pixel);
    put32(p + 34, f.image_size);
    put32(p + 38, static_cast<std::uint32_t>(f.pixels_per_metre));
    put32(p + 42, static_cast<std::uint32_t>(f.pixels_per_metre));
}

std::vector<std::uint8_t> BmpFileBytes(int width, int height,
                                       std::span<const std::uint8_t> bgra_bottom_up)
{
    std::int64_t pixels = 0, bytes = 0;
    // The byte limit leaves room for the header, so the 32-bit file size cannot wrap. A 2 by 3
    // image needs 24 pixel bytes and gives 78 in all.
    if (width <= 0 || height <= 0 || !t_size_mul(width, height, pixels) ||
        !t_size_mul(pixels, 4, bytes) || bytes > 0xFFFFFFFFLL - kBmpHeaderSize ||
        static_cast<std::uint64_t>(bytes) != bgra_bottom_up.size())
        return {};
    std::vector<std::uint8_t> file(static_cast<std::size_t>(bytes) + kBmpHeaderSize);
    BmpHeaderFields f;
    f.width = width;
    f.height = height;
    f.image_size = static_cast<std::uint32_t>(bytes);
    BmpHeaderWrite(std::span<std::uint8_t, kBmpHeaderSize>(file.data(), kBmpHeaderSize), f);
    std::copy(bgra_bottom_up.begin(), bgra_bottom_up.end(), file.begin() + kBmpHeaderSize);
    return file;
}

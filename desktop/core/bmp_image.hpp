// BMP images: the 54-byte file and information header, and the 32-bit
// file the view writes from its read-back pixels.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct BmpHeaderFields {
    std::int32_t width = 0;
    std::int32_t height = 0;          // positive: rows stored bottom-up
    std::uint16_t planes = 1;
    std::uint16_t bits_per_pixel = 32;
    std::uint32_t image_size = 0;     // bytes of pixel data
    std::int32_t pixels_per_metre = 0;
};

inline constexpr int kBmpHeaderSize = 54;

// Writes the two headers into the first 54 bytes of out.
void BmpHeaderWrite(std::span<std::uint8_t, kBmpHeaderSize> out, const BmpHeaderFields& f);

// The 32-bit BMP file of a width by height image whose BGRA pixels come
// rows from the bottom up, without padding; empty when the sizes do not
// match or the size overflows.
std::vector<std::uint8_t> BmpFileBytes(int width, int height,
                                       std::span<const std::uint8_t> bgra_bottom_up);

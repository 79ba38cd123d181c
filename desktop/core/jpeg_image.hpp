// JpegImage: a bitmap turned into a 24-bit BMP image in memory, then
// encoded as a baseline JFIF file (fixed tables, 2x2 luma sampling).
#pragma once

#include <cstdint>
#include <vector>

// The bitmap handed to SetBitmap: 32-bit pixels, blue, green, red and an
// unused byte, rows from the top down, row_bytes apart.
struct JpegBitmap {
    int width = 0;
    int height = 0;
    int row_bytes = 0;
    int planes = 1;
    int bits_per_pixel = 32;
    const std::uint8_t* bits = nullptr;
};

class JpegImage {
public:
    // Forgets any image (called before first use).
    void Init();
    // 1 when the BMP image was built, 0 when the bitmap cannot be described
    // or memory fails.
    int SetBitmap(const JpegBitmap& bitmap);
    // 0 with the JPEG file in out; non-zero (out empty) when memory fails,
    // the output outgrows its buffer or a coefficient cannot be coded.
    int Encode(std::vector<std::uint8_t>& out) const;
    void Release();

    // The BMP image: file header, information header, bottom-up rows.
    const std::vector<std::uint8_t>& BmpImage() const { return m_Image; }

private:
    int m_Width = 0;
    int m_Height = 0;
    int m_HeaderSize = 54;
    int m_PaletteSize = 0;
    std::int64_t m_ImageSize = 0;
    std::vector<std::uint8_t> m_Image;
};

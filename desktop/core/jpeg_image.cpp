/*
 * Turns a 32-bit bitmap into a bottom-up 24-bit BMP held in memory, then compresses that BMP into
 * a baseline JPEG. SetBitmap must succeed before Encode has anything to work on; Encode reads the
 * stored rows back into colour planes, writes the headers and then walks the picture in 16x16
 * units. Blocks go through the DCT, quantisation and Huffman coding into a JpegWriter, which
 * gathers bits into bytes. The quantisation and Huffman tables written in the headers are the same
 * ones used for coding, so a change to a table reaches both sides. Failures travel up as return
 * values, and an overflow is remembered in the writer until Encode looks at it.
 */
#include "jpeg_image.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "bmp_image.hpp"
#include "checked_size.hpp"

namespace {

// Maps a position in the zigzag scan to an index in row order. Position 2, for example, gives 8,
// which is row 1, column 0. CodeBlock and WriteQuantTable must share this order, or a decoder
// would pair coefficients with the wrong divisors.
constexpr std::array<int, 64> kNaturalOrder{
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Quantisation tables in natural row order.
constexpr std::array<int, 64> kLumaQuant{
    4,  3,  2,  4,  5,  8,  11, 13, 3,  3,  3,  4,  6,  12, 12, 11, 3,  3,  4,  5,  8,  12,
    14, 12, 3,  4,  5,  6,  11, 18, 16, 13, 4,  5,  8,  12, 14, 22, 21, 16, 5,  7,  11, 13,
    17, 21, 23, 19, 10, 13, 16, 18, 21, 25, 24, 21, 15, 19, 19, 20, 23, 20, 21, 20};
constexpr std::array<int, 64> kChromaQuant{
    4,  4,  5,  10, 20, 20, 20, 20, 4,  5,  6,  14, 20, 20, 20, 20, 5,  6,  12, 20, 20, 20,
    20, 20, 10, 14, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
    20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20};

// The typical Huffman tables: code counts per length 1 to 16, then symbols.
struct HuffmanSpec {
    // The sum of these counts must equal values.size(), because BuildCodes steps through values
    // once per counted code without a bounds check.
    std::array<std::uint8_t, 16> bits;
    std::vector<std::uint8_t> values;
};

const HuffmanSpec& DcLuma()
{
    static const HuffmanSpec s{{0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
                               {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
    return s;
}

const HuffmanSpec& DcChroma()
{
    static const HuffmanSpec s{{0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
                               {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
    return s;
}

const HuffmanSpec& AcLuma()
{
    static const HuffmanSpec s{
        {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d},
        {0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51,
         0x61, 0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1,
         0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18,
         0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39,
         0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57,
         0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75,
         0x76, 0x77, 0x78, 0x79, 0x7a, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92,
         0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7,
         0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
         0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8,
         0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2,
         0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa}};
    return s;
}

const HuffmanSpec& AcChroma()
{
    static const HuffmanSpec s{
        {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77},
        {0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07,
         0x61, 0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09,
         0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25,
         0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38,
         0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56,
         0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74,
         0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89,
         0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5,
         0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba,
         0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6,
         0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2,
         0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa}};
    return s;
}

// Code and length of every symbol; length 0 where a symbol has no code.
struct HuffmanCodes {
    std::array<std::uint16_t, 256> code{};
    std::array<std::uint8_t, 256> size{};
};

// Assigns canonical codes: consecutive numbers within a length, then a shift left when moving to
// the next length. For DcLuma, symbol 0 gets 00; the counter goes to 1 and doubles to 2, so
// symbols 1 to 5 get 010 to 110; the counter is then 7 and doubles to 14, giving symbol 6 the code
// 1110. A decoder rebuilds the same codes from the counts and symbols alone.
HuffmanCodes BuildCodes(const HuffmanSpec& spec)
{
    HuffmanCodes c;
    unsigned code = 0;
    std::size_t k = 0;
    for (int len = 1; len <= 16; ++len) {
        for (int n = 0; n < spec.bits[len - 1]; ++n, ++k) {
            c.code[spec.values[k]] = static_cast<std::uint16_t>(code++);
            c.size[spec.values[k]] = static_cast<std::uint8_t>(len);
        }
        // The shift also happens for lengths that have no codes, otherwise later codes would be
        // too short a prefix and clash.
        code <<= 1;
    }
    return c;
}

// The output buffer of fixed capacity; a write beyond it marks overflow.
class JpegWriter {
public:
    // Keeps a reference, so the vector must outlive the writer and keep its size while writing
    // goes on.
    explicit JpegWriter(std::vector<std::uint8_t>& buf) : buf_(buf) {}

    bool overflow() const { return overflow_; }
    std::size_t size() const { return pos_; }

    // Once full, further bytes are dropped and the position stays put, so callers may carry on
    // writing and test overflow() later.
    void byte(unsigned v)
    {
        if (pos_ >= buf_.size()) {
            overflow_ = true;
            return;
        }
        buf_[pos_++] = static_cast<std::uint8_t>(v);
    }
    // Big-endian, as JPEG segment fields require.
    void word(unsigned v)
    {
        byte(v >> 8);
        byte(v & 0xFF);
    }
    // Bypasses the bit accumulator, so any pending bits must be flushed with pad_with_ones first,
    // or the marker would land ahead of them.
    void marker(unsigned m)
    {
        byte(0xFF);
        byte(m);
    }
    // Entropy-coded bits, most significant first; 0xFF bytes are stuffed.
    void bits(unsigned value, int count)
    {
        for (int k = count - 1; k >= 0; --k) {
            acc_ = (acc_ << 1) | ((value >> k) & 1u);
            if (++nbits_ == 8)
                flush_byte();
        }
    }
    // Fills a partly used last byte with 1 bits; on a byte boundary it writes nothing.
    void pad_with_ones()
    {
        while (nbits_ != 0)
            bits(1, 1);
    }

private:
    void flush_byte()
    {
        byte(acc_);
        // Inside coded data a decoder takes 0xFF as the start of a marker, so a zero byte follows
        // it to say it is data. Header bytes go through byte() directly and are not stuffed.
        if (acc_ == 0xFF)
            byte(0x00);
        acc_ = 0;
        nbits_ = 0;
    }

    std::vector<std::uint8_t>& buf_;
    std::size_t pos_ = 0;
    bool overflow_ = false;
    unsigned acc_ = 0;
    int nbits_ = 0;
};

// Magnitude category of v: the number of bits of |v|.
int Category(int v)
{
    unsigned a = static_cast<unsigned>(v < 0 ? -v : v);
    int n = 0;
    while (a) {
        ++n;
        a >>= 1;
    }
    return n;
}

// The low `cat` bits T.81 appends after a category code.
unsigned Magnitude(int v, int cat)
{
    // Positive values are sent as they are, negative ones as v - 1 cut to cat bits. With cat 2, 3
    // becomes 11 and -3 becomes -4, whose low two bits are 00. The leading bit thus tells the
    // sign: 1 for positive, 0 for negative.
    int bits = v < 0 ? v - 1 : v;
    return static_cast<unsigned>(bits) & ((1u << cat) - 1u);
}

// Coding state of one colour component. The tables are borrowed, not owned; previous_dc carries
// over from block to block and starts at 0, as a decoder's predictor does.
struct ComponentCoder {
    const HuffmanCodes* dc;
    const HuffmanCodes* ac;
    const std::array<int, 64>* quant;
    int previous_dc = 0;
};

using Block = std::array<int, 64>;    // samples, natural row order

struct CosTable {
    std::array<std::array<double, 8>, 8> c{};    // [sample][frequency]
    CosTable()
    {
        const double p = 0.196349540625;    // pi / 16 with pi = 3.14159265
        for (int x = 0; x < 8; ++x)
            for (int u = 0; u < 8; ++u)
                c[x][u] = std::cos((2 * x + 1) * u * p);
    }
};

// Forward DCT, each coefficient truncated toward zero, then quantised by
// truncating division.
Block Transform(const Block& f, const std::array<int, 64>& quant)
{
    // Built on the first call and reused, which spares the cosine calls in the four nested loops
    // below.
    static const CosTable t;
    const double inv_sqrt2 = 1.0 / std::sqrt(2.0);
    Block out{};
    for (int v = 0; v < 8; ++v) {
        for (int u = 0; u < 8; ++u) {
            double sum = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    sum += f[y * 8 + x] * t.c[x][u] * t.c[y][v];
            double cu = u == 0 ? inv_sqrt2 : 1.0, cv = v == 0 ? inv_sqrt2 : 1.0;
            // Both steps drop the fraction towards zero: a sum scaled to -7.9 becomes -7, and with
            // a divisor of 4 ends up as -1. Small coefficients of either sign therefore become 0
            // and lengthen the zero runs.
            int coefficient = static_cast<int>(0.25 * cu * cv * sum);
            out[v * 8 + u] = coefficient / quant[v * 8 + u];
        }
    }
    return out;
}

// Codes one block; false when a category lies beyond the tables.
bool CodeBlock(JpegWriter& w, ComponentCoder& comp, const Block& samples)
{
    Block q = Transform(samples, *comp.quant);
    // Only the difference from the same component's previous block is coded, so blocks must be
    // passed in exactly the order they appear in the file.
    int diff = q[0] - comp.previous_dc;
    comp.previous_dc = q[0];
    int cat = Category(diff);
    if (cat > 11 || comp.dc->size[cat] == 0)
        return false;
    w.bits(comp.dc->code[cat], comp.dc->size[cat]);
    if (cat)
        w.bits(Magnitude(diff, cat), cat);
    int run = 0;
    for (int k = 1; k < 64; ++k) {
        int v = q[kNaturalOrder[k]];
        if (v == 0) {
            ++run;
            continue;
        }
        // A symbol has four bits for the run, so 0xF0 stands for sixteen zeros. A run of 35 before
        // the value 3 writes 0xF0 twice, leaving run 3 and size 2, hence symbol 0x32. This waits
        // for a non-zero value, since zeros at the end are covered by the end-of-block code.
        while (run >= 16) {
            w.bits(comp.ac->code[0xF0], comp.ac->size[0xF0]);
            run -= 16;
        }
        int size = Category(v);
        int symbol = (run << 4) | size;
        // The size test comes first, so the symbol index stays within the 256 entries and the size
        // cannot spill into the run bits.
        if (size > 10 || comp.ac->size[symbol] == 0)
            return false;
        w.bits(comp.ac->code[symbol], comp.ac->size[symbol]);
        w.bits(Magnitude(v, size), size);
        run = 0;
    }
    // Symbol 0x00 ends the block early. It is left out when coefficient 63 is non-zero, because
    // the decoder already knows the block is full.
    if (run > 0)
        w.bits(comp.ac->code[0x00], comp.ac->size[0x00]);
    return true;
}

// The high half of class_id selects DC (0) or AC (1), the low half the table number. The length
// counts its own two bytes, the class byte, 16 counts and the symbols: 31 for a DC table here.
void WriteHuffmanTable(JpegWriter& w, unsigned class_id, const HuffmanSpec& spec)
{
    w.marker(0xC4);
    w.word(static_cast<unsigned>(2 + 1 + 16 + spec.values.size()));
    w.byte(class_id);
    for (std::uint8_t b : spec.bits)
        w.byte(b);
    for (std::uint8_t v : spec.values)
        w.byte(v);
}

// Entries are written as single bytes in zigzag order, so table values must stay within 1 to 255.
// The length 67 is 2 + 1 + 64.
void WriteQuantTable(JpegWriter& w, unsigned id, const std::array<int, 64>& table)
{
    w.marker(0xDB);
    w.word(67);
    w.byte(id);
    for (int k = 0; k < 64; ++k)
        w.byte(static_cast<unsigned>(table[kNaturalOrder[k]]));
}

void WriteHeaders(JpegWriter& w, int width, int height)
{
    w.marker(0xD8);
    w.marker(0xE0);
    w.word(16);
    for (char c : {'J', 'F', 'I', 'F', '\0'})
        w.byte(static_cast<unsigned char>(c));
    w.byte(1);    // version 1.02
    w.byte(2);
    w.byte(1);    // dots per inch
    w.word(96);
    w.word(96);
    w.byte(0);    // no thumbnail
    w.byte(0);
    w.marker(0xFE);
    w.word(7);
    for (char c : {'J', 'P', 'E', 'G', '\0'})
        w.byte(static_cast<unsigned char>(c));
    WriteQuantTable(w, 0, kLumaQuant);
    WriteQuantTable(w, 1, kChromaQuant);
    WriteHuffmanTable(w, 0x00, DcLuma());
    WriteHuffmanTable(w, 0x01, DcChroma());
    WriteHuffmanTable(w, 0x10, AcLuma());
    WriteHuffmanTable(w, 0x11, AcChroma());
    w.marker(0xC0);
    w.word(17);
    w.byte(8);
    // Height comes before width in the frame header, and both are 16-bit fields, which is why
    // Encode refuses larger sides.
    w.word(static_cast<unsigned>(height));
    w.word(static_cast<unsigned>(width));
    w.byte(3);
    for (unsigned comp : {0u, 1u, 2u}) {
        w.byte(comp);
        // Luma is sampled 2x2 and chroma 1x1, so one unit holds four luma blocks and one of each
        // chroma. The block order in Encode depends on these values.
        w.byte(comp == 0 ? 0x22 : 0x11);
        w.byte(comp == 0 ? 0 : 1);
    }
    w.marker(0xDA);
    w.word(12);
    w.byte(3);
    for (unsigned comp : {0u, 1u, 2u}) {
        w.byte(comp);
        // Selects DC and AC table 0 for luma and 1 for both chroma components, matching the tables
        // Encode gives to comps.
        w.byte(comp == 0 ? 0x00 : 0x11);
    }
    w.byte(0);
    w.byte(63);
    w.byte(0);
}

}  // namespace

void JpegImage::Init() { Release(); }

void JpegImage::Release()
{
    m_Image.clear();
    m_Image.shrink_to_fit();
    m_Width = m_Height = 0;
    m_ImageSize = 0;
}

int JpegImage::SetBitmap(const JpegBitmap& bm)
{
    // The old image goes first, so a rejected bitmap leaves none behind. For the same reason
    // bm.bits must not point into this object's own BMP image.
    Release();
    std::int64_t min_row = 0, row = 0, size = 0, total = 0;
    if (!bm.bits || bm.width <= 0 || bm.height <= 0 || bm.bits_per_pixel != 32 ||
        !t_size_mul(bm.width, 4, min_row) || bm.row_bytes < min_row ||
        !t_size_mul(bm.width, 3, row))
        return 0;
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    row = (row + 3) / 4 * 4;
    if (!t_size_mul(row, bm.height, size) || !t_size_add(size, m_HeaderSize, total) ||
        total > 0x7FFFFFFF || !t_try_alloc(m_Image, total))
        return 0;
    m_Width = bm.width;
    m_Height = bm.height;
    m_ImageSize = size;
    BmpHeaderFields f;
    f.width = bm.width;
    f.height = bm.height;
    f.planes = static_cast<std::uint16_t>(bm.planes);
    f.bits_per_pixel = 24;
    f.image_size = static_cast<std::uint32_t>(size);
    f.pixels_per_metre = 3780;
    BmpHeaderWrite(std::span<std::uint8_t, kBmpHeaderSize>(m_Image.data(), kBmpHeaderSize), f);
    std::uint8_t* pixels = m_Image.data() + m_HeaderSize + m_PaletteSize;
    for (int y = 0; y < bm.height; ++y) {
        const std::uint8_t* src = bm.bits + static_cast<std::int64_t>(y) * bm.row_bytes;
        // The source runs top down and the BMP bottom up, so source row 0 lands in the last stored
        // row.
        std::uint8_t* dst = pixels + static_cast<std::int64_t>(bm.height - 1 - y) * row;
        for (int x = 0; x < bm.width; ++x) {
            dst[3 * x] = src[4 * x];
            dst[3 * x + 1] = src[4 * x + 1];
            dst[3 * x + 2] = src[4 * x + 2];
        }
    }
    return 1;
}

int JpegImage::Encode(std::vector<std::uint8_t>& out) const
{
    out.clear();
    // The empty test also protects the division by h below, as a stored image has a height of at
    // least 1.
    if (m_Image.empty() || m_Width > 0xFFFF || m_Height > 0xFFFF)
        return 1;
    const int w = m_Width, h = m_Height;
    // Recovers the padded row length, since the stored size is exactly row times height.
    const std::int64_t row = m_ImageSize / h;
    std::int64_t plane_size = 0, capacity = 0;
    if (!t_size_mul(w, h, plane_size) || !t_size_mul(plane_size, 3, capacity))
        return 1;
    std::vector<std::uint8_t> red, green, blue, buf;
    // The lower bound leaves room for the headers of tiny pictures: a 1x1 image would otherwise
    // get 3 bytes, while the tables alone take hundreds.
    if (!t_try_alloc(red, plane_size) || !t_try_alloc(green, plane_size) ||
        !t_try_alloc(blue, plane_size) || !t_try_alloc(buf, std::max<std::int64_t>(10240, capacity)))
        return 1;
    const std::uint8_t* pixels = m_Image.data() + m_HeaderSize + m_PaletteSize;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = pixels + (h - 1 - y) * row;
        for (int x = 0; x < w; ++x) {
            std::int64_t at = static_cast<std::int64_t>(y) * w + x;
            blue[at] = src[3 * x];
            green[at] = src[3 * x + 1];
            red[at] = src[3 * x + 2];
        }
    }

    JpegWriter writer(buf);
    WriteHeaders(writer, w, h);
    const HuffmanCodes dc_luma = BuildCodes(DcLuma()), ac_luma = BuildCodes(AcLuma());
    const HuffmanCodes dc_chroma = BuildCodes(DcChroma()), ac_chroma = BuildCodes(AcChroma());
    // Cb and Cr share their tables but are separate entries, because each needs its own
    // previous_dc.
    std::array<ComponentCoder, 3> comps{{{&dc_luma, &ac_luma, &kLumaQuant},
                                         {&dc_chroma, &ac_chroma, &kChromaQuant},
                                         {&dc_chroma, &ac_chroma, &kChromaQuant}}};
    std::array<int, 256> y_unit{}, cb_unit{}, cr_unit{};
    for (int uy = 0; uy < (h + 15) / 16; ++uy) {
        for (int ux = 0; ux < (w + 15) / 16; ++ux) {
            for (int j = 0; j < 16; ++j) {
                // Units reaching past the edge repeat the last row or column. A width of 20 gives
                // two units across, and in the second the columns 20 to 31 all read column 19.
                int py = std::min(uy * 16 + j, h - 1);
                for (int i = 0; i < 16; ++i) {
                    int px = std::min(ux * 16 + i, w - 1);
                    std::int64_t at = static_cast<std::int64_t>(py) * w + px;
                    double r = red[at], g = green[at], b = blue[at];
                    // Luma is shifted by 128 to centre it on zero, so white gives about 127. The
                    // chroma formulas are centred already and need no shift.
                    y_unit[j * 16 + i] = static_cast<int>(0.29891 * r + 0.58661 * g + 0.11448 * b - 128);
                    cb_unit[j * 16 + i] = static_cast<int>(0.5 * b - (0.33126 * g + 0.16874 * r));
                    cr_unit[j * 16 + i] = static_cast<int>(0.5 * r - 0.41869 * g - 0.08131 * b);
                }
            }
            Block cb{}, cr{};
            for (int j = 0; j < 8; ++j) {
                for (int i = 0; i < 8; ++i) {
                    // Chroma is halved by taking the top-left sample of every 2x2 group, without
                    // averaging.
                    cb[j * 8 + i] = cb_unit[(2 * j) * 16 + 2 * i];
                    cr[j * 8 + i] = cr_unit[(2 * j) * 16 + 2 * i];
                }
            }
            for (int quarter = 0; quarter < 4; ++quarter) {
                Block y_block{};
                // Luma blocks go left to right, then top to bottom: quarter 2 starts at column 0,
                // row 8. Cb and Cr follow, as the interleaved scan requires.
                int ox = (quarter % 2) * 8, oy = (quarter / 2) * 8;
                for (int j = 0; j < 8; ++j)
                    for (int i = 0; i < 8; ++i)
                        y_block[j * 8 + i] = y_unit[(oy + j) * 16 + ox + i];
                if (!CodeBlock(writer, comps[0], y_block))
                    return 1;
            }
            if (!CodeBlock(writer, comps[1], cb) || !CodeBlock(writer, comps[2], cr))
                return 1;
            // Checked once per unit so that a full buffer ends the work early; the writes in
            // between are harmlessly dropped.
            if (writer.overflow())
                return 1;
        }
    }
    writer.pad_with_ones();
    writer.marker(0xD9);
    // The padding and the end marker can themselves hit the limit, so a last test is needed. Until
    // the move below, out stays empty, which is what callers see on failure.
    if (writer.overflow())
        return 1;
    buf.resize(writer.size());
    out = std::move(buf);
    return 0;
}

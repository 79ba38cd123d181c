// The image encoders: the 32-bit BMP file, JpegImage's 24-bit BMP in
// memory and its baseline JFIF file, checked by hand-coded bit patterns
// and by an independent decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "bmp_image.hpp"
#include "jpeg_image.hpp"
#include "work_folder.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
using selka_test::WorkFolder;

std::uint32_t le32(const Bytes& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

std::uint16_t le16(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }

// A top-down BGRA bitmap filled by colour(x, y) -> {r, g, b}.
struct TestBitmap {
    int width, height;
    Bytes bits;
    template <class F>
    TestBitmap(int w, int h, F colour) : width(w), height(h), bits(std::size_t(w) * h * 4)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto [r, g, b] = colour(x, y);
                std::uint8_t* p = &bits[(std::size_t(y) * w + x) * 4];
                p[0] = b;
                p[1] = g;
                p[2] = r;
                p[3] = 0xFF;
            }
    }
    JpegBitmap bitmap() const { return {width, height, width * 4, 1, 32, bits.data()}; }
};

struct Rgb {
    std::uint8_t r, g, b;
};

Bytes encode(const TestBitmap& bm)
{
    JpegImage jpeg;
    jpeg.Init();
    EXPECT_EQ(jpeg.SetBitmap(bm.bitmap()), 1);
    Bytes out;
    EXPECT_EQ(jpeg.Encode(out), 0);
    jpeg.Release();
    return out;
}

// Markers and lengths of the segments before the scan, and the entropy-
// coded bytes between the scan header and EOI.
struct JpegLayout {
    std::vector<std::pair<int, int>> segments;
    Bytes scan;
    bool ends_with_eoi = false;
};

JpegLayout layout(const Bytes& f)
{
    JpegLayout l;
    if (f.size() < 4 || f[0] != 0xFF || f[1] != 0xD8)
        return l;
    std::size_t at = 2;
    while (at + 4 <= f.size() && f[at] == 0xFF) {
        int marker = f[at + 1], length = (f[at + 2] << 8) | f[at + 3];
        l.segments.push_back({marker, length});
        at += 2 + length;
        if (marker == 0xDA)
            break;
    }
    if (f.size() >= at + 2) {
        l.scan.assign(f.begin() + at, f.end() - 2);
        l.ends_with_eoi = f[f.size() - 2] == 0xFF && f[f.size() - 1] == 0xD9;
    }
    return l;
}

std::string tool(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        std::filesystem::path p = std::filesystem::path(dir) / name;
        if (std::filesystem::exists(p))
            return p.string();
    }
    return {};
}

// Pixels of a binary PPM as written by djpeg.
std::vector<Rgb> read_ppm(const std::string& path, int& w, int& h)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> w >> h >> maxval;
    in.get();
    std::vector<Rgb> px(std::size_t(w) * h);
    in.read(reinterpret_cast<char*>(px.data()), std::streamsize(px.size() * 3));
    return magic == "P6" && maxval == 255 && in ? px : std::vector<Rgb>{};
}

TEST(BmpImage, ThirtyTwoBitFileOfAThreeByTwoViewport)
{
    Bytes pixels(3 * 2 * 4);
    for (std::size_t k = 0; k < pixels.size(); ++k)
        pixels[k] = static_cast<std::uint8_t>(k + 1);
    Bytes f = BmpFileBytes(3, 2, pixels);
    ASSERT_EQ(f.size(), 78u);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    EXPECT_EQ(le32(f, 2), 78u);
    EXPECT_EQ(le32(f, 6), 0u);
    EXPECT_EQ(le32(f, 10), 54u);
    EXPECT_EQ(le32(f, 14), 40u);
    EXPECT_EQ(le32(f, 18), 3u);
    EXPECT_EQ(le32(f, 22), 2u);
    EXPECT_EQ(le16(f, 26), 1);
    EXPECT_EQ(le16(f, 28), 32);
    EXPECT_EQ(le32(f, 30), 0u);
    EXPECT_EQ(le32(f, 34), 24u);
    for (std::size_t at = 38; at < 54; ++at)
        EXPECT_EQ(f[at], 0) << at;
    // The read-back's bottom row comes first, unpadded.
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), f.begin() + 54));
    EXPECT_TRUE(BmpFileBytes(3, 2, Bytes(23)).empty());
    EXPECT_TRUE(BmpFileBytes(0, 2, {}).empty());
}

TEST(JpegImage, InMemoryBmpIsTwentyFourBitBottomUpAndPadded)
{
    TestBitmap bm(5, 2, [](int x, int y) { return std::tuple<int, int, int>(10 * x, 100 + y, 200); });
    JpegImage jpeg;
    jpeg.Init();
    ASSERT_EQ(jpeg.SetBitmap(bm.bitmap()), 1);
    const Bytes& b = jpeg.BmpImage();
    // A row of width 5 holds 15 bytes and one of padding.
    ASSERT_EQ(b.size(), 54u + 2 * 16);
    EXPECT_EQ(le32(b, 2), 54u + 32);
    EXPECT_EQ(le32(b, 10), 54u);
    EXPECT_EQ(le32(b, 14), 40u);
    EXPECT_EQ(le32(b, 18), 5u);
    EXPECT_EQ(le32(b, 22), 2u);
    EXPECT_EQ(le16(b, 26), 1);
    EXPECT_EQ(le16(b, 28), 24);
    EXPECT_EQ(le32(b, 34), 32u);
    EXPECT_EQ(le32(b, 38), 3780u);
    EXPECT_EQ(le32(b, 42), 3780u);
    // Stored bottom-up: the bitmap's top row (y 0) is the second row.
    EXPECT_EQ(b[54 + 16 + 3 * 4 + 0], 200);    // blue of x 4, y 0
    EXPECT_EQ(b[54 + 16 + 3 * 4 + 1], 100);
    EXPECT_EQ(b[54 + 16 + 3 * 4 + 2], 40);
    EXPECT_EQ(b[54 + 1], 101);    // green of x 0, y 1
    EXPECT_EQ(b[54 + 15], 0);     // padding
    EXPECT_EQ(b[54 + 31], 0);

    EXPECT_EQ(jpeg.SetBitmap({0, 2, 0, 1, 32, bm.bits.data()}), 0);
    EXPECT_EQ(jpeg.SetBitmap({5, 2, 20, 1, 32, nullptr}), 0);
    EXPECT_EQ(jpeg.SetBitmap({5, 2, 20, 1, 24, bm.bits.data()}), 0);
    Bytes out{1, 2};
    EXPECT_NE(jpeg.Encode(out), 0);    // no image after the failures
    EXPECT_TRUE(out.empty());
}

TEST(JpegImage, HeaderSegmentsAndTheirOrder)
{
    TestBitmap bm(20, 3, [](int x, int) { return std::tuple<int, int, int>(x * 10, 50, 90); });
    Bytes f = encode(bm);
    const Bytes app0{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01,
                     0x02, 0x01, 0x00, 0x60, 0x00, 0x60, 0x00, 0x00,
                     0xFF, 0xFE, 0x00, 0x07, 'J', 'P', 'E', 'G', 0x00};
    ASSERT_GT(f.size(), app0.size());
    EXPECT_TRUE(std::equal(app0.begin(), app0.end(), f.begin()));
    JpegLayout l = layout(f);
    const std::vector<std::pair<int, int>> expected{
        {0xE0, 16},  {0xFE, 7},   {0xDB, 67},  {0xDB, 67},  {0xC4, 31}, {0xC4, 31},
        {0xC4, 181}, {0xC4, 181}, {0xC0, 17}, {0xDA, 12}};
    EXPECT_EQ(l.segments, expected);
    EXPECT_TRUE(l.ends_with_eoi);
    // DQT 0 in zig-zag order begins 4 3 3 3 3 2; table 1 begins 4 4 4 5.
    std::size_t dqt = app0.size();
    EXPECT_EQ(Bytes(f.begin() + dqt + 4, f.begin() + dqt + 11), (Bytes{0, 4, 3, 3, 3, 3, 2}));
    EXPECT_EQ(Bytes(f.begin() + dqt + 73, f.begin() + dqt + 78), (Bytes{1, 4, 4, 4, 5}));
    // SOF0: precision 8, height 3, width 20, Y 2x2 on table 0, Cb and Cr 1x1
    // on table 1; SOS selectors 0/0, 1/1, 1/1 and spectral 0 to 63.
    const Bytes sof{0xFF, 0xC0, 0, 17, 8, 0, 3, 0, 20, 3, 0, 0x22, 0, 1, 0x11, 1, 2, 0x11, 1,
                    0xFF, 0xDA, 0, 12, 3, 0, 0x00, 1, 0x11, 2, 0x11, 0, 63, 0};
    std::size_t sof_at = dqt + 2 * 69 + 2 * 33 + 2 * 183;
    EXPECT_EQ(Bytes(f.begin() + sof_at, f.begin() + sof_at + sof.size()), sof);
}

TEST(JpegImage, UniformGreyCodesOnlyZeroCoefficients)
{
    // Y = 0 and Cb = Cr = 0 everywhere: every block is DC difference 0 and
    // EOB. One unit: four times "00" "1010" (luma) then "00" "00" twice.
    for (auto [w, h, units] : {std::tuple{16, 16, 1}, std::tuple{40, 20, 6}}) {
        TestBitmap bm(w, h, [](int, int) { return std::tuple<int, int, int>(128, 128, 128); });
        JpegLayout l = layout(encode(bm));
        Bytes expected;
        for (int k = 0; k < units; ++k)
            expected.insert(expected.end(), {0x28, 0xA2, 0x8A, 0x00});
        EXPECT_EQ(l.scan, expected) << w << "x" << h;
        EXPECT_TRUE(l.ends_with_eoi);
    }
}

TEST(JpegImage, EdgeUnitsRepeatTheLastColumnAndRow)
{
    auto colour = [](int x, int y) {
        return std::tuple<int, int, int>((x * 37 + y * 11) % 256, (x * x + 3 * y) % 256,
                                         (200 - 5 * x + y * y) % 256);
    };
    // 1 x 1: the unit repeats its single pixel, as a uniform 16 x 16 does.
    auto one = [](int, int) { return std::tuple<int, int, int>(30, 140, 220); };
    EXPECT_EQ(layout(encode(TestBitmap(1, 1, one))).scan,
              layout(encode(TestBitmap(16, 16, one))).scan);
    // Width 17: the second unit column repeats column 17; height 9 the same
    // for row 9.
    TestBitmap narrow(17, 9, colour);
    TestBitmap wide(32, 16, [&](int x, int y) { return colour(std::min(x, 16), std::min(y, 8)); });
    EXPECT_EQ(layout(encode(narrow)).scan, layout(encode(wide)).scan);
}

TEST(JpegImage, IndependentDecoderReadsItWithinThirtyDecibels)
{
    std::string djpeg = tool("djpeg");
    if (djpeg.empty())
        GTEST_SKIP() << "djpeg (libjpeg-turbo-progs) is not installed";
    WorkFolder dir;
    struct Size {
        int w, h;
    };
    for (Size s : {Size{1, 1}, Size{17, 5}, Size{97, 61}}) {
        // Gentle colour ramps with a brighter disc: the kind of picture a
        // scene is, without the chroma edges that point sampling smears.
        TestBitmap bm(s.w, s.h, [](int x, int y) {
            int lift = std::hypot(x - 48, y - 30) < 15 ? 50 : 0;
            return std::tuple<int, int, int>(40 + x + lift, 60 + 2 * y + lift,
                                             200 - x * y / 40 + lift / 2);
        });
        Bytes f = encode(bm);
        std::ofstream(dir.file("t.jpg"), std::ios::binary)
            .write(reinterpret_cast<const char*>(f.data()), std::streamsize(f.size()));
        ASSERT_EQ(dir.run(djpeg, {"-ppm", "-outfile", dir.file("t.ppm").string(),
                                  dir.file("t.jpg").string()}),
                  0)
            << dir.stderr_text();
        EXPECT_TRUE(dir.stderr_text().empty()) << dir.stderr_text();
        int w = 0, h = 0;
        std::vector<Rgb> px = read_ppm(dir.file("t.ppm").string(), w, h);
        ASSERT_EQ(w, s.w);
        ASSERT_EQ(h, s.h);
        ASSERT_EQ(px.size(), std::size_t(w) * h);
        double se = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* src = &bm.bits[(std::size_t(y) * w + x) * 4];
                const Rgb& d = px[std::size_t(y) * w + x];
                se += std::pow(d.r - src[2], 2) + std::pow(d.g - src[1], 2) + std::pow(d.b - src[0], 2);
            }
        double mse = se / (3.0 * w * h);
        double psnr = mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
        EXPECT_GE(psnr, 30.0) << s.w << "x" << s.h;
    }
}

}  // namespace

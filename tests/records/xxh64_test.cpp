// The content hash against vectors of the reference xxhsum -H1.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "made_from.hpp"

namespace {

// The same table of inputs and expected hashes checks t_xxh64 in a single call and t_xxh64_stream
// fed in pieces. The lengths run from zero to about a million bytes, so that inputs shorter than a
// 32-byte stripe, and stripes with a tail left over, are both met.
std::string bytes_0_to_99()
{
    std::string s;
    for (int i = 0; i < 100; ++i)
        s += static_cast<char>(i);
    return s;
}

// 1,000,003 bytes (i * 7 + 3) mod 256: many stripes and a 3-byte tail.
std::string long_pattern()
{
    std::string s(1000003, '\0');
    // The values wrap at 256: index 36 gives 255 and index 37 gives 262 - 256 = 6.
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<char>((i * 7 + 3) % 256);
    return s;
}

struct Vector {
    const char* what;
    std::string data;
    std::uint64_t hash;
};

const std::vector<Vector>& vectors()
{
    static const std::vector<Vector> v = {
        {"empty", "", 0xef46db3751d8e999ULL},
        {"one byte", "a", 0xd24ec4f1a98c6e5bULL},
        {"three bytes", "abc", 0x44bc2cf5ad770999ULL},
        {"39 bytes: a stripe, words and bytes",
         "Nobody inspects the spammish repetition", 0xfbcea83c8a378bf1ULL},
        {"100 bytes 0..99", bytes_0_to_99(), 0x6ac1e58032166597ULL},
        {"1000003 bytes", long_pattern(), 0x293d731da18115efULL},
    };
    return v;
}

TEST(Xxh64, MatchesTheReferenceVectors)
{
    for (const Vector& v : vectors())
        EXPECT_EQ(t_xxh64(v.data.data(), v.data.size()), v.hash) << v.what;
}

// Pieces that straddle the 32-byte stripes every way give the one-shot hash.
TEST(Xxh64, StreamInPiecesEqualsOneShot)
{
    // The sizes are taken in turn and start again after the tenth. The 0 makes an empty update in
    // mid-stream, which must change nothing.
    const std::vector<std::size_t> piece_sizes = {1, 7, 31, 32, 33, 0, 64, 5, 4096, 3};
    for (const Vector& v : vectors()) {
        t_xxh64_stream s;
        std::size_t at = 0;
        for (std::size_t k = 0; at < v.data.size(); ++k) {
            // The last piece is cut to what is left: 100 bytes go in as 1, 7, 31, 32 and then 29
            // in place of 33.
            const std::size_t n = std::min(piece_sizes[k % piece_sizes.size()], v.data.size() - at);
            s.update(v.data.data() + at, n);
            at += n;
        }
        EXPECT_EQ(s.digest(), v.hash) << v.what;
    }
}

} // namespace

// XXH64 (Yann Collet's 64-bit xxHash), the content hash of the made-from
// record: fast enough to hash a model's largest struct file in a fraction
// of the time its reader parses it.
#include "file_identity.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr std::uint64_t p1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t p2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t p3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t p4 = 0x85EBCA77C2B2AE63ULL;
constexpr std::uint64_t p5 = 0x27D4EB2F165667C5ULL;

// The hash is defined on little-endian words.
template <class T> T read_le(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big && sizeof v == 8)
        v = __builtin_bswap64(v);
    else if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap32(v);
    return v;
}

std::uint64_t read64(const unsigned char* p) { return read_le<std::uint64_t>(p); }
std::uint32_t read32(const unsigned char* p) { return read_le<std::uint32_t>(p); }

std::uint64_t round(std::uint64_t acc, std::uint64_t input)
{
    acc += input * p2;
    acc = std::rotl(acc, 31);
    return acc * p1;
}

std::uint64_t merge(std::uint64_t acc, std::uint64_t v)
{
    acc ^= round(0, v);
    return acc * p1 + p4;
}

// The 32-byte stripes of [p, end) into the four lanes; returns where the
// last whole stripe ends.
const unsigned char* stripes(std::uint64_t* v, const unsigned char* p, const unsigned char* end)
{
    for (; end - p >= 32; p += 32) {
        v[0] = round(v[0], read64(p));
        v[1] = round(v[1], read64(p + 8));
        v[2] = round(v[2], read64(p + 16));
        v[3] = round(v[3], read64(p + 24));
    }
    return p;
}

// The end of the hash: the lanes (or the seed of a short input), the
// length, the last 0..31 bytes and the avalanche.
std::uint64_t finish(const std::uint64_t* v, std::uint64_t seed, std::uint64_t total,
                     const unsigned char* p, std::size_t n)
{
    std::uint64_t h;
    if (total >= 32) {
        h = std::rotl(v[0], 1) + std::rotl(v[1], 7) + std::rotl(v[2], 12) + std::rotl(v[3], 18);
        for (int k = 0; k < 4; ++k)
            h = merge(h, v[k]);
    } else {
        h = seed + p5;
    }
    h += total;
    for (; n >= 8; p += 8, n -= 8) {
        h ^= round(0, read64(p));
        h = std::rotl(h, 27) * p1 + p4;
    }
    if (n >= 4) {
        h ^= static_cast<std::uint64_t>(read32(p)) * p1;
        h = std::rotl(h, 23) * p2 + p3;
        p += 4;
        n -= 4;
    }
    for (; n > 0; ++p, --n) {
        h ^= *p * p5;
        h = std::rotl(h, 11) * p1;
    }
    h ^= h >> 33;
    h *= p2;
    h ^= h >> 29;
    h *= p3;
    h ^= h >> 32;
    return h;
}

} // namespace

t_xxh64_stream::t_xxh64_stream(std::uint64_t seed)
    : v_{seed + p1 + p2, seed + p2, seed, seed - p1}, seed_(seed), buf_{}
{
}

void t_xxh64_stream::update(const void* data, std::size_t n)
{
    if (n == 0)
        return;
    const auto* p = static_cast<const unsigned char*>(data);
    const unsigned char* end = p + n;
    total_ += n;
    if (held_ > 0) {
        const std::size_t take = std::min(n, sizeof buf_ - held_);
        std::memcpy(buf_ + held_, p, take);
        held_ += take;
        p += take;
        if (held_ < sizeof buf_)
            return;
        stripes(v_, buf_, buf_ + sizeof buf_);
        held_ = 0;
    }
    p = stripes(v_, p, end);
    held_ = static_cast<std::size_t>(end - p);
    std::memcpy(buf_, p, held_);
}

std::uint64_t t_xxh64_stream::digest() const
{
    return finish(v_, seed_, total_, buf_, held_);
}

std::uint64_t t_xxh64(const void* data, std::size_t n, std::uint64_t seed)
{
    t_xxh64_stream s(seed);
    s.update(data, n);
    return s.digest();
}

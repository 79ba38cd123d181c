// Expected struct-file bytes built field by field by the tests, and fields
// read back from the bytes a step wrote.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace selka_test {

// Little-endian bytes as the struct files hold them.
struct Bytes {
    std::string s;
    Bytes& i32(std::int32_t v)
    {
        s.append(reinterpret_cast<const char*>(&v), 4);
        return *this;
    }
    Bytes& f64(double v)
    {
        s.append(reinterpret_cast<const char*>(&v), 8);
        return *this;
    }
    Bytes& zeros(std::size_t n)
    {
        s.append(n, '\0');
        return *this;
    }
};

// 16-byte node-value records (int32 node, int32 0, double value) of the
// nodes given, in that order, then the end record.
inline std::string node_value_bytes(const std::vector<int>& nogs, double value)
{
    Bytes b;
    for (int nog : nogs)
        b.i32(nog).i32(0).f64(value);
    return b.zeros(16).s;
}

// The field at `offset`; 0 when the bytes end before it.
inline double f64_at(const std::string& bytes, std::size_t offset)
{
    double v = 0.0;
    if (offset + 8 <= bytes.size())
        std::memcpy(&v, bytes.data() + offset, 8);
    return v;
}

inline std::int32_t i32_at(const std::string& bytes, std::size_t offset)
{
    std::int32_t v = 0;
    if (offset + 4 <= bytes.size())
        std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// Whole records followed by the all-zero end record.
template <class Rec>
std::string records_bytes(const std::vector<Rec>& recs)
{
    std::string s;
    for (const Rec& r : recs)
        s.append(reinterpret_cast<const char*>(&r), sizeof r);
    const Rec end{};
    s.append(reinterpret_cast<const char*>(&end), sizeof end);
    return s;
}

// The records of a list file up to its end record (leading number noe 0).
template <class Rec>
std::vector<Rec> records_of(const std::string& bytes)
{
    std::vector<Rec> out;
    for (std::size_t at = 0; at + sizeof(Rec) <= bytes.size(); at += sizeof(Rec)) {
        Rec r;
        std::memcpy(&r, bytes.data() + at, sizeof r);
        if (r.noe == 0)
            break;
        out.push_back(r);
    }
    return out;
}

} // namespace selka_test

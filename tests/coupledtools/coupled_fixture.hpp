// Record bytes of the coupling tools' struct files, built field by field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "struct_bytes.hpp"
#include "work_folder.hpp"

namespace coupled_test {

using selka_test::Bytes;
using selka_test::f64_at;
using selka_test::i32_at;
using selka_test::WorkFolder;

// sc_nresl / at_nresl: node number, unused word, temperature (16 bytes).
inline std::string nresl(int nog, double t)
{
    return Bytes().i32(nog).i32(0).f64(t).s;
}

// sc_felm (232 bytes): number, type, property, 20 node slots, the rest 0.
inline std::string sc_felm(int noe, int nop, const std::vector<int>& nodes)
{
    Bytes b;
    b.i32(noe).i32(nodes.size() == 4 ? 204 : 203).i32(nop);
    for (int k = 0; k < 20; ++k)
        b.i32(k < static_cast<int>(nodes.size()) ? nodes[k] : 0);
    return b.zeros(232 - 92).s;
}
inline std::string sc_felm_end()
{
    return std::string(232, '\0');
}

// sc_propsc (80 bytes): number, flag 1, eight heat sources q, capacity.
inline std::string propsc(int noe, double q, double cap)
{
    Bytes b;
    b.i32(noe).i32(1);
    for (int k = 0; k < 8; ++k)
        b.f64(q + k);
    return b.f64(cap).s;
}

// pw_eresl (56 bytes): number, type, property, reserved, em, pm, pe, pj, p0.
inline std::string pw(int noe, double pj, int nop = 1, int reserved = 0)
{
    return Bytes().i32(noe).i32(203).i32(nop).i32(reserved).f64(1.5).f64(2.5).f64(3.5).f64(pj)
        .f64(4.5).s;
}

inline std::vector<double> pj_of(const std::string& bytes)
{
    std::vector<double> out;
    for (std::size_t at = 0; at + 56 <= bytes.size(); at += 56)
        out.push_back(f64_at(bytes, at + 40));
    return out;
}

// Whether the log holds the line exactly.
inline bool has_line(const std::string& log, const std::string& line)
{
    for (const std::string& l : selka_test::lines_of(log))
        if (l == line)
            return true;
    return false;
}

} // namespace coupled_test

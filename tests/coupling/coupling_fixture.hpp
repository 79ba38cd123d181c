// Small coupled models written as the struct files the coupling steps read:
// circuit files, element and node records, field vectors.
#pragma once

#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "circuit/volt_records.hpp"
#include "cntl.hpp"
#include "felm_struct.hpp"
#include "node_struct.hpp"
#include "struct_bytes.hpp"
#include "work_folder.hpp"

namespace coupling_test {

using cplx = std::complex<double>;
using selka_test::Bytes;

// A control record with small limits.
inline cntl limits(int maxvlt = 4)
{
    cntl c;
    c.maxnog = 20;
    c.maxfelm = 10;
    c.maxprp = 4;
    c.maxndim = 20;
    c.maxnzero = 20;
    c.maxvlt = maxvlt;
    c.pi = t_cntl_pi;
    c.rad = t_cntl_rad;
    return c;
}

// One branch of "t-volt-data2.tmp": number, unknown, constants V, phase, R,
// L, C, charge, coupling factor, and its two nodes.
struct Branch {
    int novlt, iuv;
    double constv[7];
    int icon[2] = {0, 0};
};

struct Diode {
    int novlt, table, isign;
};

struct Table {
    int table;
    std::vector<t_volt_vi> pts;
};

// "t-volt-data2.tmp" of a circuit: counts, grad list {ngrad, iug}, branches,
// node list {node, ium}, diode part.
struct Data2 {
    int maxvlt = 4;
    int nvoltg = 0, nvoltv = 0, nvoltve = 0, nvoltm = 0;
    std::vector<std::pair<int, int>> grads;
    std::vector<Branch> branches;
    std::vector<std::pair<int, int>> nodes;
    int maxtdat_diod = 0, itermax_diod = 0;
    double eps_diod = 0.0;
    std::vector<Diode> diodes;
    std::vector<Table> tables;
    std::string bytes() const;
};

// "t-volt-data1.tmp": per property {nop, iswvlt, ngrad} and, for iswvlt 1,
// its branches {novlt, iswjh, nx, ny, nz, lnon}.
struct Edge1 {
    int novlt, iswjh;
    double n[3];
    int lnon = 0;
};
struct Prop1 {
    int nop, iswvlt, ngrad;
    std::vector<Edge1> edges;
};
std::string data1_bytes(int maxvlt, const std::vector<Prop1>& props);

// int32 n then n values (solution files; the unit-source vectors add a
// trailing n).
template <class V>
std::string vector_bytes(const std::vector<V>& v, bool trailer = false)
{
    Bytes b;
    b.i32(static_cast<int>(v.size()));
    for (const V& x : v)
        b.s.append(reinterpret_cast<const char*>(&x), sizeof x);
    if (trailer)
        b.i32(static_cast<int>(v.size()));
    return b.s;
}

// The square matrix file of a circuit: int32 n, n x n values row by row.
template <class V>
std::string matrix_bytes(const std::vector<V>& rows)
{
    int n = 0;
    while (static_cast<std::size_t>(n * n) < rows.size())
        ++n;
    Bytes b;
    b.i32(n);
    for (const V& x : rows)
        b.s.append(reinterpret_cast<const char*>(&x), sizeof x);
    return b.s;
}

// Values of a file written as int32 n then n values of V, from byte `at`.
template <class V>
std::vector<V> values_of(const std::string& file, std::size_t at = 4)
{
    std::vector<V> out;
    const int n = selka_test::i32_at(file, at - 4);
    for (int k = 0; k < n && at + (k + 1) * sizeof(V) <= file.size(); ++k) {
        V v;
        std::memcpy(&v, file.data() + at + k * sizeof(V), sizeof v);
        out.push_back(v);
    }
    return out;
}

// "t-lcs-struct.tmp" holding only its end record.
std::string lcs_end_bytes();

// "t-felm-cntr.tmp" records {noe, x, y} and the end marker.
std::string cntr_bytes(const std::vector<std::pair<int, std::pair<double, double>>>& elems);

// Records with their end record.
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

// "t-matrix-index.tmp" of ndim unknowns all coupled to each other.
std::string full_index_bytes(int ndim);

} // namespace coupling_test

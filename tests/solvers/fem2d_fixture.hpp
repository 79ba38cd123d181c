// Small models of the numbering, matrix-index and element-record tests,
// written as the struct files the steps read; expected bytes built field by
// field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../common/model_fixture.hpp"
#include "cntl.hpp"

namespace fem2d_test {

using model_test::Bytes;

enum class Kind { harmonic, transient, scalar };

struct Node {
    int nog;
    double x, y, z = 0.0;
};

struct Elem {
    int noe, type, nop;
    std::vector<int> nodes;
};

// A fixed node; with noi > 0 a dependency. The imaginary part is written
// only by the harmonic analysis.
struct Fix {
    int nog;
    double re, im = 0.0;
    int noi = 0;
    double acoef = 1.0;
};

struct Belm {
    int nob, type;
    std::vector<int> nodes;
};

// "t-nodes-struct.tmp" with its end record.
inline std::string nodes_bytes(const std::vector<Node>& nodes)
{
    Bytes b;
    for (const Node& n : nodes)
        b.i32(n.nog).zeros(4).f64(n.x).f64(n.y).f64(n.z);
    b.zeros(32);
    return b.s;
}

// "t-felms-struct.tmp" with its end record.
inline std::string felms_bytes(const std::vector<Elem>& elems)
{
    Bytes b;
    for (const Elem& e : elems) {
        b.i32(e.noe).i32(e.type).i32(e.nop);
        for (int k = 0; k < 20; ++k)
            b.i32(k < static_cast<int>(e.nodes.size()) ? e.nodes[k] : 0);
    }
    b.zeros(92);
    return b.s;
}

// A fixed-condition struct file: the eddy-current analyses first hold an
// edge list (`edges` records of arbitrary values), then the nodes; each list
// ends with a lone int32 0.
inline std::string fixc_bytes(Kind kind, const std::vector<Fix>& fixes, int edges = 0)
{
    Bytes b;
    if (kind != Kind::scalar) {
        for (int i = 1; i <= edges; ++i) {
            b.i32(i).i32(i + 1).f64(0.5);
            if (kind == Kind::harmonic)
                b.f64(-0.5);
            b.i32(0).i32(0).f64(1.0);
        }
        b.i32(0);
    }
    for (const Fix& f : fixes) {
        b.i32(f.nog).f64(f.re);
        if (kind == Kind::harmonic)
            b.f64(f.im);
        b.i32(f.noi).f64(f.acoef);
    }
    b.i32(0);
    return b.s;
}

inline int belm_size(Kind kind)
{
    return kind == Kind::harmonic ? 240 : kind == Kind::transient ? 144 : 160;
}

// A boundary-element file: number, type, a value count, node numbers from
// byte 12, the rest zero; then the zero end record.
inline std::string belm_bytes(Kind kind, const std::vector<Belm>& belms)
{
    const std::size_t size = static_cast<std::size_t>(belm_size(kind));
    Bytes b;
    for (const Belm& e : belms) {
        b.i32(e.nob).i32(e.type).i32(1);
        for (int n : e.nodes)
            b.i32(n);
        b.zeros(size - 12 - 4 * e.nodes.size());
    }
    b.zeros(size);
    return b.s;
}

// One expected node record: 64 bytes with a complex fixed value in the
// harmonic analysis, 56 bytes otherwise; z is always 0.0.
inline void node_record(Bytes& b, Kind kind, int nog, double x, double y, int nufai,
                        double re, double im, double acoef)
{
    b.i32(nog).zeros(4).f64(x).f64(y).f64(0.0).i32(nufai).zeros(4).f64(re);
    if (kind == Kind::harmonic)
        b.f64(im);
    b.f64(acoef);
}

inline void node_end(Bytes& b, Kind kind)
{
    b.zeros(kind == Kind::harmonic ? 64 : 56);
}

// Limits of a small model.
inline cntl numb_limits(int maxnog = 20, int maxfelm = 20, int maxndim = 20, int maxnzero = 20)
{
    cntl c;
    c.maxnog = maxnog;
    c.maxfelm = maxfelm;
    c.maxbelm = 20;
    c.maxprp = 10;
    c.maxndim = maxndim;
    c.maxnzero = maxnzero;
    c.maxedg = 10;
    c.eps_zero = 1e-60;
    return c;
}

inline const char* prefix(Kind kind)
{
    return kind == Kind::harmonic ? "as" : kind == Kind::transient ? "at" : "sc";
}

inline std::string name(Kind kind, const std::string& rest)
{
    return std::string(prefix(kind)) + "-" + rest;
}

} // namespace fem2d_test

// Fixtures of the result-step tests: record files written by code, the
// steps run in a forked child on named files, expected table lines
// formatted from the printf forms the tables use.
#pragma once

#include <gtest/gtest.h>

#include <complex>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "cntl.hpp"
#include "felm_struct.hpp"
#include "node_struct.hpp"
#include "work_folder.hpp"

namespace resl_test {

using cplx = std::complex<double>;
using selka_test::Outcome;
using selka_test::WorkFolder;

// Raw bytes of one record or value.
template <class T>
std::string raw(const T& v)
{
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

// A record list followed by its end record (a value-initialised T).
template <class T>
std::string list_file(const std::vector<T>& recs)
{
    std::string s;
    for (const T& r : recs)
        s += raw(r);
    return s + raw(T{});
}

// A solution file: int32 ndim, then the values.
template <class V>
std::string solution_file(const std::vector<V>& x)
{
    std::string s = raw(static_cast<std::int32_t>(x.size()));
    for (const V& v : x)
        s += raw(v);
    return s;
}

// Control record with small limits.
inline cntl small_cntl()
{
    cntl c;
    c.maxnog = 20;
    c.maxfelm = 20;
    c.maxprp = 5;
    c.maxndim = 20;
    c.eps_zero = 1e-60;
    return c;
}

template <class Node, class F>
Node node_rec(int nog, double x, double y, int nufai, F fai0, double acoef = 1.0)
{
    Node r{};
    r.nog = nog;
    r.x = x;
    r.y = y;
    r.nufai = nufai;
    r.fai0 = fai0;
    r.acoef = acoef;
    return r;
}

template <class Felm>
Felm felm_rec(int noe, int type, int nop, std::initializer_list<int> nodes)
{
    Felm f{};
    f.noe = noe;
    f.itype = type;
    f.nop = nop;
    int k = 0;
    for (int n : nodes)
        f.nodes[k++] = n;
    return f;
}

// Opens inputs "rb" and outputs "wb" in the order given ("" gives nullptr)
// and closes them when it goes.
class Streams {
public:
    Streams(std::initializer_list<const char*> in, std::initializer_list<const char*> out)
    {
        for (const char* n : in)
            fp_.push_back(*n ? std::fopen(n, "rb") : nullptr);
        for (const char* n : out)
            fp_.push_back(*n ? std::fopen(n, "wb") : nullptr);
    }
    ~Streams()
    {
        for (FILE* f : fp_)
            if (f != nullptr)
                std::fclose(f);
    }
    Streams(const Streams&) = delete;
    Streams& operator=(const Streams&) = delete;
    FILE* operator[](std::size_t i) const { return fp_.at(i); }

private:
    std::vector<FILE*> fp_;
};

// The files of an analysis: struct-file prefix, field and circuit solutions.
struct kind_files {
    const char* prefix;     // "as", "at", "sc"
    const char* solution;
    const char* voltsol;
};
inline const kind_files harmonic_files{"as", "t-femc-solution.tmp", "t-voltc-solution.tmp"};
inline const kind_files transient_files{"at", "t-femr-solution.tmp", "t-voltr-solution.tmp"};
inline const kind_files scalar_files{"sc", "t-femr-solution.tmp", ""};

// Runs a node step on the analysis' files in the folder.
using node_step_fn = void (*)(cntl, FILE*, FILE*, FILE*, FILE*, FILE*);
inline Outcome run_node_step(const WorkFolder& w, node_step_fn step, const cntl& c,
                             const kind_files& k)
{
    const std::string p = k.prefix;
    const std::string node = p + "-node-struct.tmp", txt = p + "-node-resl.txt",
                      rec = p + "-nresl-struct.tmp";
    return selka_test::run_captured(w.path(), [&](FILE* log) {
        Streams s({node.c_str(), k.solution}, {txt.c_str(), rec.c_str()});
        step(c, s[0], s[1], s[2], s[3], log);
    });
}

// Runs an eddy-current element step; fourth is the file of the fourth slot
// (propep or npresl), "" when its switch is off. The circuit files are
// opened when nvolte is above 0.
using eddy_step_fn = void (*)(cntl, FILE*, FILE*, FILE*, FILE*, FILE*, FILE*, FILE*, FILE*,
                              FILE*, FILE*, int, FILE*);
inline Outcome run_eddy_step(const WorkFolder& w, eddy_step_fn step, const cntl& c,
                             const kind_files& k, const std::string& fourth, int nvolte)
{
    const std::string p = k.prefix;
    const std::string node = p + "-node-struct.tmp", felm = p + "-felm-struct.tmp",
                      propsg = c.iswpropsg == 1 ? p + "-propsg-struct.tmp" : "",
                      txt = p + "-felm-resl.txt", rec = p + "-eresl-struct.tmp";
    const bool circ = nvolte > 0;
    return selka_test::run_captured(w.path(), [&](FILE* log) {
        Streams s({node.c_str(), felm.c_str(), propsg.c_str(), fourth.c_str(), k.solution,
                   circ ? "t-volt-data1.tmp" : "", circ ? "t-volt-data2.tmp" : "",
                   circ ? k.voltsol : ""},
                  {txt.c_str(), rec.c_str()});
        step(c, s[0], s[1], s[2], s[3], s[4], s[8], s[9], s[5], s[6], s[7], nvolte, log);
    });
}

// An eddy-current result record with the given in-plane B and H and the
// out-of-plane J and E.
template <class R, class V>
R eddy_eresl(int noe, int type, int nop, const V b[2], const V h[2], V jz, V ez)
{
    R r{};
    r.noe = noe;
    r.itype = type;
    r.nop = nop;
    r.b[0] = b[0];
    r.b[1] = b[1];
    r.h[0] = h[0];
    r.h[1] = h[1];
    r.j[2] = jz;
    r.e[2] = ez;
    return r;
}

// printf into a string.
inline std::string fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
inline std::string fmt(const char* f, ...)
{
    char buf[512];
    va_list ap;
    va_start(ap, f);
    std::vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return buf;
}

// The record at index k of a record file.
template <class T>
T rec_at(const std::string& file, std::size_t k)
{
    T r{};
    EXPECT_GE(file.size(), (k + 1) * sizeof(T));
    if (file.size() >= (k + 1) * sizeof(T))
        std::memcpy(&r, file.data() + k * sizeof(T), sizeof(T));
    return r;
}

inline bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Ends with the fatal exit status and the given lines at the end of the log.
inline void expect_fatal(const Outcome& o, const std::string& tail)
{
    EXPECT_EQ(o.status, 1);
    ASSERT_GE(o.log.size(), tail.size()) << o.log;
    EXPECT_EQ(o.log.substr(o.log.size() - tail.size()), tail) << o.log;
}

} // namespace resl_test

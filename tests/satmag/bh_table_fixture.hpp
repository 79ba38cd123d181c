// Shared pieces of the B-H table tests: table text and struct bytes built
// from points, steps run in a forked child on named files, and an in-memory
// log for the routines that only warn.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../common/model_fixture.hpp"
#include "bh_tables.hpp"

namespace bh_test {

using model_test::Bytes;
using model_test::f64_at;
using model_test::i32_at;
using selka_test::Outcome;
using selka_test::WorkFolder;

struct Pt {
    double h, b, mu;
};

// Point lines "k H B mu" of one block and the closing line.
inline std::string block_text(const std::vector<Pt>& pts, const char* eol = "\n")
{
    std::string s;
    char buf[128];
    for (std::size_t k = 0; k < pts.size(); ++k) {
        std::snprintf(buf, sizeof buf, "%9d %.10g %.10g %.10g%s", static_cast<int>(k + 1),
                      pts[k].h, pts[k].b, pts[k].mu, eol);
        s += buf;
    }
    return s + "0 0 0 0" + eol;
}

// Struct bytes of one block: notd, then the points.
inline Bytes& block_bytes(Bytes& b, const std::vector<Pt>& pts)
{
    b.i32(static_cast<int>(pts.size()));
    for (const Pt& p : pts)
        b.f64(p.h).f64(p.b).f64(p.mu);
    return b;
}

// Table switches as the struct file holds them.
inline Bytes& head_bytes(Bytes& b, int notbl, int iswr, int isoi, int lnoi, int noic, int iswh)
{
    return b.i32(notbl).i32(iswr).i32(isoi).i32(lnoi).i32(noic).i32(iswh);
}

inline cntl table_limits(int maxprp, int maxtdat, double eps_zero = 1e-60)
{
    cntl c = model_test::limits(10, 10, maxprp);
    c.maxtdat = maxtdat;
    c.eps_zero = eps_zero;
    return c;
}

// A log held in memory, for routines whose warnings the test reads.
struct MemLog {
    char* buf = nullptr;
    std::size_t size = 0;
    FILE* fp = open_memstream(&buf, &size);
    ~MemLog()
    {
        std::fclose(fp);
        std::free(buf);
    }
    std::string text()
    {
        std::fflush(fp);
        return std::string(buf, size);
    }
};

} // namespace bh_test

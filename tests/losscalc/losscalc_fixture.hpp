// Record bytes of the power step's inputs, in-process runs of the driver's
// steps, and the power records they write.
#pragma once

#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <string>
#include <vector>

#include "losscalc_road.hpp"
#include "pw_cntl.hpp"
#include "struct_bytes.hpp"
#include "work_folder.hpp"

namespace losscalc_test {

using cplx = std::complex<double>;
using selka_test::Bytes;
using selka_test::WorkFolder;

struct V3 {
    double x = 0, y = 0, z = 0;
};
struct C3 {
    cplx x = 0, y = 0, z = 0;
};

inline Bytes& put(Bytes& b, const V3& v)
{
    return b.f64(v.x).f64(v.y).f64(v.z);
}
inline Bytes& put(Bytes& b, const C3& v)
{
    for (cplx c : {v.x, v.y, v.z})
        b.f64(c.real()).f64(c.imag());
    return b;
}

// Element records: number, type, property at 0, 4, 8; j0 at 216 (at, 3
// doubles) or 336 (as, 3 complex); sizes 232, 256, 408.
inline std::string sc_felm(int noe, int type, int nop)
{
    Bytes b;
    b.i32(noe).i32(type).i32(nop).zeros(232 - 12);
    return b.s;
}
inline std::string at_felm(int noe, int type, int nop, V3 j0 = {})
{
    Bytes b;
    b.i32(noe).i32(type).i32(nop).zeros(216 - 12);
    put(b, j0).zeros(256 - 240);
    return b.s;
}
inline std::string as_felm(int noe, int type, int nop, C3 j0 = {})
{
    Bytes b;
    b.i32(noe).i32(type).i32(nop).zeros(336 - 12);
    put(b, j0).zeros(408 - 384);
    return b.s;
}

// The end record of the kind's element file.
inline std::string felm_end(int kind)
{
    return std::string(kind == 2 ? 408 : kind == 1 ? 256 : 232, '\0');
}

// Result records: sc (b or je at 16, h or e at 40; 64 bytes), at (b, h, je,
// e at 16, 40, 64, 88; 112 bytes), as (b, h, je, jd, e complex at 16, 64,
// 112, 160, 208; 256 bytes).
inline std::string sc_eresl(int noe, V3 first, V3 second)
{
    Bytes b;
    b.i32(noe).i32(204).i32(1).i32(0);
    put(put(b, first), second);
    return b.s;
}
inline std::string at_eresl(int noe, V3 bv, V3 h, V3 je, V3 e)
{
    Bytes b;
    b.i32(noe).i32(204).i32(1).i32(0);
    put(put(put(put(b, bv), h), je), e);
    return b.s;
}
inline std::string as_eresl(int noe, C3 bv, C3 h, C3 je = {}, C3 jd = {}, C3 e = {})
{
    Bytes b;
    b.i32(noe).i32(204).i32(1).i32(0);
    put(put(put(put(put(b, bv), h), je), jd), e);
    return b.s;
}

// "t-felm-cntr.tmp" and "t-felm-vole.tmp" records; each file ends with a
// lone int32 0.
inline std::string cntr(int noe, V3 c)
{
    Bytes b;
    b.i32(noe);
    return put(b, c).s;
}
inline std::string vole(int noe, double v)
{
    return Bytes().i32(noe).f64(v).s;
}
inline std::string end_i32()
{
    return Bytes().i32(0).s;
}

// "t-lcs-struct.tmp": a local system with identity axes at the origin.
inline std::string lcs(int lno, int isw)
{
    Bytes b;
    b.i32(lno).i32(isw).f64(0).f64(0).f64(0);
    for (int k = 0; k < 9; ++k)
        b.f64(k % 4 == 0 ? 1.0 : 0.0);
    return b.s;
}
inline std::string lcs_end()
{
    return std::string(104, '\0');
}

// "pw-propev-struct.tmp" (64 bytes) and "pw-e0vect-struct.tmp" (56 bytes).
inline std::string propev(int nop, int isw, C3 e0, int lnoe)
{
    Bytes b;
    b.i32(nop).i32(isw);
    return put(b, e0).i32(lnoe).i32(0).s;
}
inline std::string propev_end()
{
    return std::string(64, '\0');
}
inline std::string e0vect(int noe, int isw, C3 e0)
{
    Bytes b;
    b.i32(noe).i32(isw);
    return put(b, e0).s;
}

// The densities of a power record.
struct Powers {
    int noe = 0, itype = 0, nop = 0;
    double em = 0, pm = 0, pe = 0, pj = 0, p0 = 0;
};

// The power records of "pw-eresl-struct.tmp", the end record included.
inline std::vector<Powers> read_powers(const std::string& bytes)
{
    std::vector<Powers> out;
    for (std::size_t at = 0; at + 56 <= bytes.size(); at += 56) {
        Powers p;
        p.noe = selka_test::i32_at(bytes, at);
        p.itype = selka_test::i32_at(bytes, at + 4);
        p.nop = selka_test::i32_at(bytes, at + 8);
        p.em = selka_test::f64_at(bytes, at + 16);
        p.pm = selka_test::f64_at(bytes, at + 24);
        p.pe = selka_test::f64_at(bytes, at + 32);
        p.pj = selka_test::f64_at(bytes, at + 40);
        p.p0 = selka_test::f64_at(bytes, at + 48);
        out.push_back(p);
    }
    return out;
}

// A control record as the driver fills it: limits 10 and 10.
inline pw_cntl base_cntl(int kind, int dimension)
{
    pw_cntl pc;
    pc.kind = kind;
    pc.mode = 0;
    pc.maxfelm = 10;
    pc.maxprp = 10;
    pc.dimension = dimension;
    return pc;
}

// Runs the power step (the driver's file opening included) in a child.
inline selka_test::Outcome run_power(const WorkFolder& wf, const pw_cntl& pc)
{
    return selka_test::run_captured(wf.path(), [&](FILE* log) {
        pw_run_power_step(pw_common_cntl(pc), pc, log);
    });
}

// Writes the inputs of a power step whose local systems and impressed
// fields are empty unless given.
inline void write_power_inputs(const WorkFolder& wf, int kind, const std::string& felm,
                               const std::string& eresl, const std::string& centres,
                               const std::string& lcs_bytes = lcs_end(),
                               const std::string& propev_bytes = propev_end())
{
    const pw_kind_files names = pw_kind_file_names(kind);
    wf.write(names.felm, felm);
    wf.write(names.eresl, eresl);
    wf.write("t-felm-cntr.tmp", centres);
    wf.write("t-lcs-struct.tmp", lcs_bytes);
    wf.write("pw-propev-struct.tmp", propev_bytes);
}

} // namespace losscalc_test

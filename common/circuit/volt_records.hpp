// Records of the binary circuit files.
//
// "t-volt-data1.tmp" (how the regions are coupled):
//   int32 maxvlt;
//   per coupled property, ascending: t_volt1_prop_rec; when iswvlt is 1 its
//     branches, ascending: t_volt1_edge_rec ..., then a lone int32 0;
//   a lone int32 0.
// "t-volt-data2.tmp" (unknowns, branch data, diodes):
//   t_volt2_counts;
//   t_volt2_grad_rec ..., int32 0;  t_volt2_edge_rec ..., int32 0;
//   t_volt2_node_rec ..., int32 0;  t_volt2_diode_head;
//   when maxtdat_diod > 0: t_volt2_diode_rec ..., int32 0; per table a
//     t_volt2_table_head and notable_diod t_volt_vi points, then int32 0.
// "t-voltp-solution.tmp": int32 nvolt, nvolt doubles (fsolr), int32 nvoltv,
//   nvoltv doubles (chg0).
// "t-voltc-matrix.tmp": int32 nvolt, nvolt * nvolt t_volt_cplx row by row.
// "t-voltc-vector.tmp": int32 nvolt, nvolt t_volt_cplx.
//
// No record has padding except the spelled-out pad of t_volt_nvect. Every
// record is transferred field by field so that a failure names its field:
// the helpers return that field's tag, or nullptr when all went well. A list
// entry's leading number is read alone (0 ends the list), the rest with the
// *_tail reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "circuit/field_io.hpp"

// Direction of a branch current in a region, scaled by the branch's weight.
struct t_volt_nvect {
    double nx, ny, nz;
    std::int32_t lnon;      // local coordinate system, 0 = global
    std::int32_t pad;       // written as 0
};
static_assert(sizeof(t_volt_nvect) == 32);
static_assert(offsetof(t_volt_nvect, ny) == 8 && offsetof(t_volt_nvect, nz) == 16);
static_assert(offsetof(t_volt_nvect, lnon) == 24 && offsetof(t_volt_nvect, pad) == 28);

// ---- t-volt-data1.tmp ----------------------------------------------------

struct t_volt1_prop_rec {
    std::int32_t nop;       // property number, 1..maxprp
    std::int32_t iswvlt;    // -1 grad-phi region, 1 branch-driven region
    std::int32_t ngrad;     // grad group, 0 = none
};
static_assert(sizeof(t_volt1_prop_rec) == 12);
static_assert(offsetof(t_volt1_prop_rec, iswvlt) == 4 && offsetof(t_volt1_prop_rec, ngrad) == 8);

struct t_volt1_edge_rec {
    std::int32_t novlt;     // branch number, 1..maxvlt
    std::int32_t iswjh;     // 1 current along z, 2 impressed field in-plane
    t_volt_nvect nvect;
};
static_assert(sizeof(t_volt1_edge_rec) == 40);
static_assert(offsetof(t_volt1_edge_rec, iswjh) == 4 && offsetof(t_volt1_edge_rec, nvect) == 8);

inline const char* t_write_volt1_prop(FILE* fp, const t_volt1_prop_rec& r)
{
    return t_fields_out{fp}.put(r.nop, "nop").put(r.iswvlt, "iswvlt").put(r.ngrad, "ngrad").failed;
}

inline const char* t_read_volt1_prop_tail(FILE* fp, t_volt1_prop_rec& r)
{
    return t_fields_in{fp}.get(r.iswvlt, "iswvlt").get(r.ngrad, "ngrad").failed;
}

inline const char* t_write_volt1_edge(FILE* fp, const t_volt1_edge_rec& r)
{
    return t_fields_out{fp}.put(r.novlt, "novlt").put(r.iswjh, "iswjh").put(r.nvect, "nvect").failed;
}

inline const char* t_read_volt1_edge_tail(FILE* fp, t_volt1_edge_rec& r)
{
    return t_fields_in{fp}.get(r.iswjh, "iswjh").get(r.nvect, "nvect").failed;
}

// ---- t-volt-data2.tmp ----------------------------------------------------

inline constexpr int t_volt_nconst = 7;   // constants per branch

struct t_volt2_counts {
    std::int32_t maxvlt;
    std::int32_t nvoltg;    // grad-phi unknowns
    std::int32_t nvoltv;    // branch unknowns
    std::int32_t nvoltve;   // of which coupled to the regions (numbered first)
    std::int32_t nvoltm;    // node unknowns
};
static_assert(sizeof(t_volt2_counts) == 20);
static_assert(offsetof(t_volt2_counts, nvoltg) == 4 && offsetof(t_volt2_counts, nvoltv) == 8);
static_assert(offsetof(t_volt2_counts, nvoltve) == 12 && offsetof(t_volt2_counts, nvoltm) == 16);

// Size of the circuit vector, kept in 64 bits so that the sum of three
// int32 counts cannot wrap.
inline std::int64_t t_volt_nvolt(const t_volt2_counts& n)
{
    return std::int64_t{n.nvoltg} + n.nvoltv + n.nvoltm;
}

struct t_volt2_grad_rec {
    std::int32_t ngrad;
    std::int32_t iug;
};
static_assert(sizeof(t_volt2_grad_rec) == 8 && offsetof(t_volt2_grad_rec, iug) == 4);

struct t_volt2_edge_rec {
    std::int32_t novlt;
    std::int32_t iuv;
    double constv[t_volt_nconst];   // source V, phase (rad), R, L, C, charge, coupling
    std::int32_t icon[2];           // first and second node, 0 = none
};
static_assert(sizeof(t_volt2_edge_rec) == 72);
static_assert(offsetof(t_volt2_edge_rec, iuv) == 4 && offsetof(t_volt2_edge_rec, constv) == 8);
static_assert(offsetof(t_volt2_edge_rec, icon) == 64);

struct t_volt2_node_rec {
    std::int32_t node;
    std::int32_t ium;
};
static_assert(sizeof(t_volt2_node_rec) == 8 && offsetof(t_volt2_node_rec, ium) == 4);

struct t_volt2_diode_head {
    std::int32_t maxtdat_diod;  // points per table, 0 = no diodes
    std::int32_t itermax_diod;
    double eps_diod;
};
static_assert(sizeof(t_volt2_diode_head) == 16);
static_assert(offsetof(t_volt2_diode_head, itermax_diod) == 4);
static_assert(offsetof(t_volt2_diode_head, eps_diod) == 8);

struct t_volt2_diode_rec {
    std::int32_t novlt;
    std::int32_t not_diod;      // table number
    std::int32_t isign_diod;    // direction -1, 0 or 1
};
static_assert(sizeof(t_volt2_diode_rec) == 12);
static_assert(offsetof(t_volt2_diode_rec, not_diod) == 4);
static_assert(offsetof(t_volt2_diode_rec, isign_diod) == 8);

struct t_volt2_table_head {
    std::int32_t not_diod;
    std::int32_t notable_diod;  // number of t_volt_vi points that follow
};
static_assert(sizeof(t_volt2_table_head) == 8 && offsetof(t_volt2_table_head, notable_diod) == 4);

// One point of a diode table: voltage, current.
struct t_volt_vi {
    double v, i;
};
static_assert(sizeof(t_volt_vi) == 16 && offsetof(t_volt_vi, i) == 8);

inline const char* t_read_volt2_counts(FILE* fp, t_volt2_counts& n)
{
    return t_fields_in{fp}
        .get(n.maxvlt, "maxvlt")
        .get(n.nvoltg, "nvoltg")
        .get(n.nvoltv, "nvoltv")
        .get(n.nvoltve, "nvoltve")
        .get(n.nvoltm, "nvoltm")
        .failed;
}

inline const char* t_write_volt2_grad(FILE* fp, const t_volt2_grad_rec& r)
{
    return t_fields_out{fp}.put(r.ngrad, "ngrad").put(r.iug, "iug").failed;
}

inline const char* t_read_volt2_grad_tail(FILE* fp, t_volt2_grad_rec& r)
{
    return t_fields_in{fp}.get(r.iug, "iug").failed;
}

inline const char* t_write_volt2_edge(FILE* fp, const t_volt2_edge_rec& r)
{
    return t_fields_out{fp}
        .put(r.novlt, "novlt")
        .put(r.iuv, "iuv")
        .put(r.constv, "constv")
        .put(r.icon, "icon")
        .failed;
}

inline const char* t_read_volt2_edge_tail(FILE* fp, t_volt2_edge_rec& r)
{
    return t_fields_in{fp}.get(r.iuv, "iuv").get(r.constv, "constv").get(r.icon, "icon").failed;
}

inline const char* t_write_volt2_node(FILE* fp, const t_volt2_node_rec& r)
{
    return t_fields_out{fp}.put(r.node, "node").put(r.ium, "ium").failed;
}

inline const char* t_read_volt2_node_tail(FILE* fp, t_volt2_node_rec& r)
{
    return t_fields_in{fp}.get(r.ium, "ium").failed;
}

inline const char* t_write_volt2_diode_head(FILE* fp, const t_volt2_diode_head& h)
{
    return t_fields_out{fp}
        .put(h.maxtdat_diod, "maxtdat_diod")
        .put(h.itermax_diod, "itermax_diod")
        .put(h.eps_diod, "eps_diod")
        .failed;
}

inline const char* t_read_volt2_diode_head(FILE* fp, t_volt2_diode_head& h)
{
    return t_fields_in{fp}
        .get(h.maxtdat_diod, "maxtdat_diod")
        .get(h.itermax_diod, "itermax_diod")
        .get(h.eps_diod, "eps_diod")
        .failed;
}

inline const char* t_write_volt2_diode(FILE* fp, const t_volt2_diode_rec& r)
{
    return t_fields_out{fp}
        .put(r.novlt, "novlt_diod")
        .put(r.not_diod, "not_diod")
        .put(r.isign_diod, "isign_diod")
        .failed;
}

inline const char* t_read_volt2_diode_tail(FILE* fp, t_volt2_diode_rec& r)
{
    return t_fields_in{fp}.get(r.not_diod, "not_diod").get(r.isign_diod, "isign_diod").failed;
}

// The table head and its points; the points are given by the caller.
inline const char* t_write_volt2_table(FILE* fp, const t_volt2_table_head& h, const t_volt_vi* points)
{
    t_fields_out out{fp};
    out.put(h.not_diod, "not_diod").put(h.notable_diod, "notable_diod");
    if (out.failed == nullptr && h.notable_diod > 0 &&
        !t_write_array(fp, points, static_cast<std::size_t>(h.notable_diod)))
        out.failed = "v-i for diode";
    return out.failed;
}

inline const char* t_read_volt2_table_count(FILE* fp, t_volt2_table_head& h)
{
    return t_fields_in{fp}.get(h.notable_diod, "notable_diod").failed;
}

inline const char* t_read_volt2_table_points(FILE* fp, const t_volt2_table_head& h, t_volt_vi* points)
{
    if (h.notable_diod > 0 && !t_read_array(fp, points, static_cast<std::size_t>(h.notable_diod)))
        return "v-i for diode";
    return nullptr;
}

// ---- t-voltc-matrix.tmp, t-voltc-vector.tmp -------------------------------

// A complex value in a file: real part, imaginary part.
struct t_volt_cplx {
    double re, im;
};
static_assert(sizeof(t_volt_cplx) == 16 && offsetof(t_volt_cplx, im) == 8);

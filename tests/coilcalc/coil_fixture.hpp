// Result files of a small coil model for coilcalc, written record by record
// in the three analyses' layouts, with the second result set beside them.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "felm_struct.hpp"
#include "model/felm_cntr_record.hpp"
#include "model/nodes_record.hpp"
#include "resl_records.hpp"
#include "struct_bytes.hpp"
#include "work_folder.hpp"

namespace coil_fix {

using cplx = std::complex<double>;

// One element's fields; the transient and static files take the real parts.
struct Elem {
    int noe = 0, type = 204;
    double vole = 0.0;
    double cx = 0.0;   // centre x (the radius of an axisymmetric model)
    cplx j0[3] = {}, b[3] = {}, h[3] = {}, je[3] = {}, e[3] = {};
};

using selka_test::records_bytes;

// A record of the element's number and type, every other field 0.
template <class Rec>
Rec numbered(const Elem& el)
{
    Rec r{};
    r.noe = el.noe;
    r.itype = el.type;
    return r;
}

inline void re3(double* out, const cplx* v)
{
    for (int k = 0; k < 3; ++k)
        out[k] = v[k].real();
}

// Every input of the three kinds and of both result sets (the second set
// equal to the first).
inline void write_all(const selka_test::WorkFolder& wf, const std::vector<Elem>& elems)
{
    std::vector<t_nodes> nodes;
    for (int n = 1; n <= 4; ++n)
        nodes.push_back({n, 0, 0.1 * n, 0.0, 0.0});
    wf.write("t-nodes-struct.tmp", records_bytes(nodes));

    std::vector<sc_felm> scf;
    std::vector<at_felm> atf;
    std::vector<as_felm> asf;
    std::vector<sc_eresl> sce;
    std::vector<at_eresl> ate;
    std::vector<as_eresl> ase;
    selka_test::Bytes cntr, vole;
    for (const Elem& el : elems) {
        scf.push_back(numbered<sc_felm>(el));
        at_felm t = numbered<at_felm>(el);
        re3(t.j0, el.j0);
        atf.push_back(t);
        as_felm a = numbered<as_felm>(el);
        for (int k = 0; k < 3; ++k)
            a.j0[k] = el.j0[k];
        asf.push_back(a);

        sc_eresl sr = numbered<sc_eresl>(el);
        re3(sr.b, el.b);
        re3(sr.h, el.h);
        sce.push_back(sr);
        at_eresl tr = numbered<at_eresl>(el);
        re3(tr.b, el.b);
        re3(tr.h, el.h);
        re3(tr.j, el.je);
        re3(tr.e, el.e);
        ate.push_back(tr);
        as_eresl ar = numbered<as_eresl>(el);
        for (int k = 0; k < 3; ++k) {
            ar.b[k] = el.b[k];
            ar.h[k] = el.h[k];
            ar.j[k] = el.je[k];
            ar.e[k] = el.e[k];
        }
        ase.push_back(ar);
        cntr.i32(el.noe).f64(el.cx).f64(0.5).f64(0.0);
        vole.i32(el.noe).f64(el.vole);
    }
    wf.write("t-felm-cntr.tmp", cntr.i32(0).s);
    wf.write("t-felm-vole.tmp", vole.i32(0).s);
    wf.write("sc-felm-struct.tmp", records_bytes(scf));
    wf.write("at-felm-struct.tmp", records_bytes(atf));
    wf.write("as-felm-struct.tmp", records_bytes(asf));
    std::vector<at_nresl> rn;
    std::vector<as_nresl> cn;
    for (int n = 1; n <= 4; ++n) {
        rn.push_back({n, 0, 0.0});
        cn.push_back({n, 0, {}});
    }
    for (const char* set : {"", "2"}) {
        const std::string s = set;
        wf.write("sc-nresl" + s + "-struct.tmp", records_bytes(rn));
        wf.write("at-nresl" + s + "-struct.tmp", records_bytes(rn));
        wf.write("as-nresl" + s + "-struct.tmp", records_bytes(cn));
        wf.write("sc-eresl" + s + "-struct.tmp", records_bytes(sce));
        wf.write("at-eresl" + s + "-struct.tmp", records_bytes(ate));
        wf.write("as-eresl" + s + "-struct.tmp", records_bytes(ase));
    }
}

// Two elements whose sums are exact in binary:
//   transient: e1 jc = 2 + 1, E = 4 (z), B.H = 1*3 + 2*4, volume 0.5;
//              e2 B.H = 0.5*2, volume 0.25, no current;
//   harmonic:  e1 jc = 3 + 1i, E = 4 + 2i, B.H adds Im bx * Im hx = 1.
inline std::vector<Elem> two_elements()
{
    Elem e1;
    e1.noe = 1;
    e1.type = 204;
    e1.vole = 0.5;
    e1.cx = 0.0;
    e1.j0[2] = {2.0, 1.0};
    e1.je[2] = {1.0, 0.0};
    e1.e[2] = {4.0, 2.0};
    e1.b[0] = {1.0, 1.0};
    e1.b[1] = 2.0;
    e1.h[0] = {3.0, 1.0};
    e1.h[1] = 4.0;
    Elem e2;
    e2.noe = 2;
    e2.type = 203;
    e2.vole = 0.25;
    e2.cx = 2.0;
    e2.b[0] = 0.5;
    e2.h[0] = 2.0;
    return {e1, e2};
}

// The banner "coilcalc.log" and "fort.16" open with.
inline const std::string banner =
    "\n\n"
    "          coilcalc : Pellam Post Program\n"
    "                  Calculate Inductance include non-linear materials.\n"
    "                      Aug.09 version\n"
    "          Copyright (c) Pellam, all rights reserved.\n"
    "\n";

} // namespace coil_fix

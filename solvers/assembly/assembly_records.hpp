// Per-element and boundary-element input records of the assemblies.
// Each opens with int32 element number and int32 flag (1 = the values apply).
#pragma once

#include <cstddef>
#include <cstdint>

// "as-propsg-struct.tmp" and "at-propsg-struct.tmp" (80 bytes): a 3 x 3
// conductivity tensor; the assemblies use only sigma_zz.
struct t_propsg {
    std::int32_t noe = 0;
    std::int32_t iswitch = 0;
    double sigma[3][3] = {};
};
static_assert(sizeof(t_propsg) == 80 && offsetof(t_propsg, sigma) == 8);

// "as-propep-struct.tmp" (80 bytes): checked by element number only.
struct t_propep {
    std::int32_t noe = 0;
    std::int32_t iswitch = 0;
    double values[9] = {};
};
static_assert(sizeof(t_propep) == 80);

// "as-h0vect-struct.tmp" (440 bytes): Hx, Hy, Hz as (real, imaginary)
// arrays; entry p (1..4) is the field at Gauss point p.
struct as_h0vect {
    std::int32_t noe = 0;
    std::int32_t iswitch = 0;
    double h[6][9] = {};
};
static_assert(sizeof(as_h0vect) == 440 && offsetof(as_h0vect, h) == 8);

// "at-h0vect-struct.tmp", "sc-h0vect-struct.tmp" (224 bytes): Hx, Hy, Hz.
struct at_h0vect {
    std::int32_t noe = 0;
    std::int32_t iswitch = 0;
    double h[3][9] = {};
};
static_assert(sizeof(at_h0vect) == 224 && offsetof(at_h0vect, h) == 8);
using sc_h0vect = at_h0vect;

// "sc-propsc-struct.tmp" (80 bytes): source per Gauss point (from 0) and
// the capacity.
struct sc_propsc {
    std::int32_t noe = 0;
    std::int32_t iswitch = 0;
    double q[8] = {};
    double cap = 0.0;
};
static_assert(sizeof(sc_propsc) == 80 && offsetof(sc_propsc, q) == 8 &&
              offsetof(sc_propsc, cap) == 72);

// "as-belm-struct.tmp" (240 bytes): a given tangential H on a boundary line.
struct as_belm {
    std::int32_t nob = 0;
    std::int32_t itype = 0;      // 102 or 103
    std::int32_t nval = 0;       // 2: one value per Gauss point
    std::int32_t nodes[3] = {};
    double unused0[3] = {};
    double hx_re[4] = {};
    double hx_im[4] = {};
    double hy_re[4] = {};
    double hy_im[4] = {};
    double unused1[8] = {};
};
static_assert(sizeof(as_belm) == 240 && offsetof(as_belm, nodes) == 12 &&
              offsetof(as_belm, hx_re) == 48 && offsetof(as_belm, hx_im) == 80 &&
              offsetof(as_belm, hy_re) == 112 && offsetof(as_belm, hy_im) == 144);

// "at-belm-struct.tmp" (144 bytes).
struct at_belm {
    std::int32_t nob = 0;
    std::int32_t itype = 0;
    std::int32_t nval = 0;
    std::int32_t nodes[3] = {};
    double unused0[3] = {};
    double hx[4] = {};
    double hy[4] = {};
    double unused1[4] = {};
};
static_assert(sizeof(at_belm) == 144 && offsetof(at_belm, nodes) == 12 &&
              offsetof(at_belm, hx) == 48 && offsetof(at_belm, hy) == 80);

// "sc-belm-struct.tmp" (160 bytes): convection and a given flux.
struct sc_belm {
    std::int32_t nob = 0;
    std::int32_t itype = 0;
    std::int32_t nval = 0;
    std::int32_t nodes[3] = {};
    double unused0[3] = {};
    double qx[4] = {};
    double qy[4] = {};
    double unused1[4] = {};
    double h = 0.0;        // heat-transfer coefficient
    double t_inf = 0.0;    // ambient value
};
static_assert(sizeof(sc_belm) == 160 && offsetof(sc_belm, nodes) == 12 &&
              offsetof(sc_belm, qx) == 48 && offsetof(sc_belm, qy) == 80 &&
              offsetof(sc_belm, h) == 144 && offsetof(sc_belm, t_inf) == 152);

// "at-npresl-struct.tmp", "sc-npresl-struct.tmp" (16 bytes): the node's
// value at the previous step.
struct t_npresl {
    std::int32_t nog = 0;
    std::int32_t pad0 = 0;
    double value = 0.0;
};
static_assert(sizeof(t_npresl) == 16 && offsetof(t_npresl, value) == 8);

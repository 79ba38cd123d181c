// The shapes of the solver libraries' exported entries, for the tests that
// load a library and look its entries up by name.
#pragma once

// ORXAMG4ED (liborxamg4ed.so).
using amg4ed_entry = int (*)(double*, double*, int*, double*, double*, double*, const int*,
                             const int*, const int*, const int*, const float*, int, int, int, int,
                             double, int, int, int, double, double);
// ORXAMG2D and ORXAMGD (liborxamgd.so).
using amg2d_entry = int (*)(double*, double*, int*, double*, double*, double*, int*, int*,
                            const int*, const int*, int, int, int, int, double, int, int, int,
                            double, double);
using amgd_entry = int (*)(double*, double*, int*, double*, double*, double*, int*, int*, int,
                           int, int, double, int, int, double);
// DCGSOLV, ZCGSOLV (V double, complex) and their _QLN forms with P.
template <class V>
using cg_entry = int (*)(V*, double*, int*, V*, V*, V*, const int*, const int*, int, int, int,
                         double, int, int, double, int);
template <class V>
using cg_qln_entry = int (*)(V*, double*, int*, V*, V*, V*, V*, const int*, const int*, int, int,
                             int, double, int, int, double, int);

// The dense circuit system of a coupled eddy-current analysis as the two
// circuit solves build it: the circuit description of "t-volt-data2.tmp",
// the circuit matrix and vector, the coupling terms, the field solution and
// the unit-source solutions and loads. V is std::complex<double> (harmonic)
// or double (transient). Index k (0-based) of the circuit vector is row and
// column k of F.
#pragma once

#include <complex>
#include <cstdio>
#include <vector>

#include "circuit/volt_records.hpp"
#include "cntl.hpp"

// File names and read tags of one analysis.
struct t_volt_names {
    const char* matrix;        // "t-voltc-matrix.tmp"
    const char* vector;        // "t-voltc-vector.tmp"
    const char* femdv;         // "t-voltc-femdv.tmp"
    const char* fem_solution;  // "t-femc-solution.tmp"
    const char* kind;          // "femc": the numbered files t-<kind>-solution-%05d.tmp
    const char* matrix_tag;    // "r:fmatr,fmati"
    const char* vector_tag;    // "r:fvecr,fveci"
    const char* diag_tag;      // femdv diagonal term
    const char* const_tag;     // femdv constant term
};

extern const t_volt_names t_voltc_names;
extern const t_volt_names t_voltr_names;

template <class V>
struct t_volt_system {
    t_volt2_counts n{};
    int nvolt = 0;
    int nvolte = 0;
    std::vector<int> iu_grd, iu_vlt, iu_vltm;   // maxvlt each
    std::vector<double> const_vlt;              // 7 * maxvlt
    std::vector<double> fact_vlt;               // nvolt: coupling factor of each row
    std::vector<V> F;                           // nvolt x nvolt, row by row
    std::vector<V> b;                           // nvolt; y after the solve
    int ndim = 0;
    std::vector<V> x;                           // ndim: x0, then the corrected field
    std::vector<V> v;                           // nvolte x ndim: unit-source solutions
    std::vector<V> h;                           // nvolte x ndim: unit-source loads

    V& f(int r, int k) { return F[static_cast<std::size_t>(r) * nvolt + k]; }
};

// "t-volt-data2.tmp" up to the node list: maxvlt (must be the control
// record's), the counts (nvolte must be nvoltg + nvoltve, nvolt at least 1)
// and the three lists. factor: the coupling factor of the grad-phi rows
// (omega or 1/dt, 0 when it is at or below the zero tolerance); a branch row
// gets factor * c7.
template <class V>
void t_rd_volt_system_data2(const cntl& c, int nvolte, double factor, FILE* data2,
                            t_volt_system<V>& s, FILE* log);

// Allocates F and b (zero) for s.nvolt.
template <class V>
void t_alloc_volt_system(t_volt_system<V>& s, FILE* log);

// F and b from the circuit matrix and vector files (each count must be nvolt).
template <class V>
void t_rd_volt_system_fvec(const t_volt_names& nm, FILE* matrix, FILE* vector,
                           t_volt_system<V>& s, FILE* log);

// The femdv terms: F(u,u) += fdiagr(u), b(u) += unit * fact(u) * fvaddr(u)
// (unit: j in the harmonic, 1 in the transient analysis).
template <class V>
void t_add_volt_femdv(const t_volt_names& nm, FILE* femdv, V unit, t_volt_system<V>& s,
                      FILE* log);

// x0 from the field solution file and, with unit sources, every v_u and h_u
// from their numbered files (opened here).
template <class V>
void t_rd_volt_fem_vectors(const cntl& c, const t_volt_names& nm, t_volt_system<V>& s,
                           FILE* log);

// F(k,u) += unit * fact(k) * sum h_k v_u and b(k) -= unit * fact(k) * sum h_k x0.
template <class V>
void t_add_volt_coupling(V unit, t_volt_system<V>& s);

// After t_add_volt_coupling: when the field solve found its right side zero
// (t_zero_rhs_pending) and every entry of b is zero too, the whole
// system's right side is zero: "      Warning. norm of right-side vector is
// zero." in the log.
template <class V>
void t_check_zero_rhs(const t_volt_system<V>& s, FILE* log);

// Gaussian elimination without row exchange, in place; b becomes y. A pivot
// whose size (|p|^2 for complex, |p| for real values) is below eps_zero, or
// that is exactly 0, logs "the full-matrix is singular." with the 0-based
// row and ends the run.
template <class V>
void t_solve_volt_full(t_volt_system<V>& s, double eps_zero, FILE* log);

// x(i) += sum_u v_u(i) y(u).
template <class V>
void t_renew_fem_solution(t_volt_system<V>& s);

// Rewrites the field solution file: int32 ndim, ndim values ("(w1)", "(w2)").
template <class V>
void t_wr_fem_solution(const t_volt_names& nm, const t_volt_system<V>& s, FILE* log);

// Stops the run when a value of the circuit solution y is not finite
// ("(w:fsolr)" of `name`), before any file of the solve is written.
template <class V>
void t_check_volt_solution(const t_volt_system<V>& s, const char* name, FILE* log);

// Writes int32 nvolt and the nvolt values of y to the circuit solution file
// ("(w:nvolt)", "(w:fsolr)").
template <class V>
void t_wr_volt_solution(const t_volt_system<V>& s, FILE* fp, const char* name, FILE* log);

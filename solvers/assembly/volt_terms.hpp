// Circuit coupling terms of the eddy-current assemblies: per unit source u
// (the grad-phi unknowns 1..nvoltg, then the voltage-driven branches coupled
// to the model) the field load of a unit value of u (`vvectr`), a diagonal
// term (`fdiagr`) and a constant term (`fvaddr`), gathered in the element
// loop. V is std::complex<double> (harmonic; the coupling parts are real
// except fvaddr) or double (transient).
#pragma once

#include <complex>
#include <cstdio>
#include <vector>

#include "lazy_table.hpp"
#include "circuit/volt_files.hpp"
#include "cntl.hpp"
#include "model/lcs_record.hpp"

template <class V>
struct t_volt_terms {
    int nvolte = 0;
    int ndim = 0;
    t_volt_desc desc;
    t_table<t_lcs> lcs_data;     // maxprp local systems
    std::vector<double> nvect_vlt;   // 3 * maxvlt: branch directions at the element centre
    std::vector<V> svvecr;           // 20 * nvolte: the element's part, source u from 20*(u-1)
    std::vector<V> vvectr;           // ndim * nvolte: the unit-source loads
    std::vector<V> fdiagr;           // nvolte
    std::vector<V> fvaddr;           // nvolte
};

// What the coupling needs of one element.
template <class V>
struct t_volt_felm {
    int noe = 0;
    int nop = 0;
    int type = 0;
    double sigma = 0.0;
    const double (*coord)[3] = nullptr;  // n rows of x, y, z
    const V* aval0 = nullptr;            // n fixed values
    const V* prev = nullptr;             // n previous-step values (0 when not read)
};

// Allocates the arrays (in the order of the allocation messages) and loads
// the circuit description and the local systems.
//   data1, data2, lcs: input, "t-volt-data1.tmp", "t-volt-data2.tmp",
//   "t-lcs-struct.tmp" open for binary reading at their start
template <class V>
void t_prep_volt_terms(const cntl& c, int nvolte, int ndim, FILE* data1, FILE* data2,
                       FILE* lcs, t_volt_terms<V>& t, FILE* log);

// True when the element is a grad-phi conductor of an analysis with grad-phi
// unknowns (its axisymmetric source then takes the grad-phi form).
template <class V>
bool t_volt_is_gradphi(const t_volt_terms<V>& t, int nop);

// Per element before its Gauss points: reads its centre from
// "t-felm-cntr.tmp" (cntr, open at the element's record), turns the branch
// directions, clears svvecr and checks the conductivity of a grad-phi
// conductor against eps_zero.
template <class V>
void t_volt_felm_begin(const cntl& c, t_volt_terms<V>& t, const t_volt_felm<V>& e, FILE* cntr,
                       FILE* log);

// The coupling terms of the element's Gauss points into svvecr, fdiagr and
// fvaddr. Returns false when the Jacobian is illegal.
template <class V>
bool t_volt_felm_points(const cntl& c, t_volt_terms<V>& t, const t_volt_felm<V>& e);

// Scatter of the element's svvecr into vvectr with the dependency
// coefficients: vvectr(u, a) += acoef(i) * svvecr(u, i) for each node i with
// equation number a >= 0 (eq: 0-based, negative for a fixed node).
void eas_add_volt_vector(const double acoef[20], const int eq[20], int nvolte, int n,
                         std::vector<std::complex<double>>& vvectr,
                         const std::vector<std::complex<double>>& svvecr);
void eat_add_volt_vector(const double acoef[20], const int eq[20], int nvolte, int n,
                         std::vector<double>& vvectr, const std::vector<double>& svvecr);

// Writes "t-femc-vector-%05d.tmp" (eas) or "t-femr-vector-%05d.tmp" (eat)
// for u = 1..nvolte, each opened and closed here: int32 ndim, ndim values,
// int32 ndim_trailer.
void eas_wr_volt_vector(int nvolte, int ndim, int ndim_trailer,
                        const std::vector<std::complex<double>>& vvectr, FILE* log);
void eat_wr_volt_vector(int nvolte, int ndim, int ndim_trailer, const std::vector<double>& vvectr,
                        FILE* log);

// Writes the femdv file ("t-voltc-femdv.tmp" or "t-voltr-femdv.tmp", given by
// the driver open for binary writing): int32 nvolte, then per source fdiagr
// and fvaddr.
template <class V>
void t_wr_volt_femdv(const t_volt_terms<V>& t, FILE* femdv, const char* name, FILE* log);

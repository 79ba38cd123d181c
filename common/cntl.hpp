// The control record of one run: limits, switches, solver choice, tolerances.
// Filled once by the program's main function and handed by value to every
// step; nothing of it is written to a file as such.
#pragma once

#include <cstdint>

struct cntl {
    int isw_analysis = 0;   // 0 scalar, 1 transient, 2 harmonic
    int isw_dim = 0;        // 0 planar x-y, 1 axisymmetric r-z, 2 three-dimensional
    int isw_subkind = 0;
    int maxnog = 0;         // highest node number
    int maxfelm = 0;        // highest finite-element number
    int maxbelm = 0;        // highest boundary-element number
    int maxcelm = 0;        // highest g-element number
    int maxprp = 0;         // highest property / local-system number
    int maxtdat = 0;
    int maxndim = 0;        // limit on unknowns
    int maxnzero = 0;       // limit on non-zero terms of one matrix row
    int maxedg = 0;         // limit on the edge part of the fixed conditions
    int maxvlt = 0;         // circuit size; 0 when no circuit is coupled
    int isw_variant = 0;
    int iswnumb = 0;
    int iswtxt = 0;
    int iswcnv_lcs = 0, iswcnv_node = 0, iswcnv_felm = 0, iswcnv_belm = 0,
        iswcnv_celm = 0, iswcnv_prop = 0, iswcnv_fixc = 0;
    int isproptv = 0;
    int iswpropsg = 0;
    int iswh0vect = 0;
    int iswj0vect = 0;
    int iswbelm = 0;
    int iswpropep = 0;
    int iswpropcp = 0;
    int iswtrans = 0;
    int isw_solv = 0;       // 0 skyline, 1 CG family, 2 Gauss-Seidel, 3 library
    int iopt_solv = 0;
    int iskylin = 0;
    int max_matdiv = 0;
    int itmax_solv = 0;
    double eps_solv = 0.0;
    double acc_solv = 0.0;
    int lop1 = 0;
    int lu0sw = 0;
    double rto = 0.2;       // orxamgd's coarse ratio when the file gives 0
    double eps_zero = 1e-60;
    int itmax_bh = 0;
    double eps_bh = 0.0;
    int iswconv_bh = 0;
    double coef_bh = 0.0;
    int nsteps = 0;
    double delta_t = 0.0;
    int istep_restart = 0;
    double time_start = 0.0;
    double omega = 0.0;     // rad/s in the harmonic solver
    double pi = 0.0;
    double rad = 0.0;
};

inline constexpr double t_cntl_pi = 3.1415926;
inline constexpr double t_cntl_rad = 0.017453292222222222;
inline constexpr double t_cntl_two_pi = 6.2831852;
inline constexpr double t_cntl_eps_zero_default = 1e-60;

// The element tables of one coilcalc run, indexed by element number - 1
// and sized to the largest element number of the element file.
#pragma once

#include <cstdio>
#include <vector>

// Element numbers and list lengths (end record included) stop here.
constexpr int coil_limit = 1000001;

struct coil_elem {
    int type = 0;   // 0: the number is not used
    double b[3] = {}, h[3] = {}, e[3] = {}, jc[3] = {};   // jc = j0 + je
    double b_im[3] = {}, h_im[3] = {}, e_im[3] = {}, jc_im[3] = {};
    double b2[3] = {}, h2[3] = {}, b2_im[3] = {}, h2_im[3] = {};   // second result set
    double vole = 0.0;
    double cntr[3] = {};
};

struct coil_tables {
    std::vector<coil_elem> elem;
};

// The entry of element noe (1..coil_limit), the tables grown to hold it; an
// allocation failure logs its line and ends the run.
coil_elem& coil_grow(coil_tables& t, int noe, FILE* log);

// The entry of element noe, or nullptr when the tables do not reach it.
coil_elem* coil_find(coil_tables& t, int noe);

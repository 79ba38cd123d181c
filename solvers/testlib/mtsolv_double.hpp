// What the stand-in library of the wrappers' tests records of its last
// call, and how the test sets its answer.
#pragma once

#include <string>
#include <vector>

struct mtsolv_double_call {
    std::string entry;  // "ORXAMGD", "DCGSOLV" or "ZCGSOLV"
    int nd = 0, ns = 0, mstep = 0, lop1 = 0, lu0sw = 0, colnum = 0;
    double eps = 0.0, last = 0.0;  // last: RTO or Ganma
    std::vector<double> ad, alu, b, x_in;
    std::vector<int> lnt, lnd;
};

extern "C" {
// The last call's arguments (entry empty before the first).
const mtsolv_double_call* mtsolv_double_last();
// code below 1000 with solve: X = the dense solution of the rows passed
// (full rows for ORXAMGD, the upper triangle mirrored for DCGSOLV);
// otherwise X(i) = 100 + i. Abrs and Nstp get 1e-12 and 7. trace, when not
// null, names a file that each call appends its entry's name to.
void mtsolv_double_set(int code, bool solve, const char* trace);
}

// The stand-in entries: record, answer as set, solve densely on request.
#include "mtsolv_double.hpp"

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <utility>
#include "../../tests/support/dense_solve.hpp"

// C linkage keeps the names unmangled, and default visibility exports them even from a build that
// hides its symbols.
#define DOUBLE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// State shared by all entries. Each solver call replaces last_call, while the answer settings stay
// until mtsolv_double_set changes them. There is no lock, so calls must come one at a time.
mtsolv_double_call last_call;
int answer_code = 0;
bool answer_solve = true;
std::string trace_file;

using test_support::dense_solve;

// The call's sizes, settings and row layout into last_call.
mtsolv_double_call& record(const char* entry, const int* LNT, const int* LND, int ND, int NS,
                           int MSTEP, double EPS, int Lop1, int Lu0sw, double last, int Colnum)
{
    mtsolv_double_call& c = last_call;
    // Clears what an earlier call left. After ZCGSOLV, which passes on no matrix or vectors, ad,
    // alu, b and x_in are therefore empty.
    c = mtsolv_double_call{};
    c.entry = entry;
    c.nd = ND;
    c.ns = NS;
    c.mstep = MSTEP;
    c.eps = EPS;
    c.lop1 = Lop1;
    c.lu0sw = Lu0sw;
    c.last = last;
    c.colnum = Colnum;
    // LNT has one entry per off-diagonal value (NS), LND one count per row (ND). Copies keep the
    // record readable after the caller frees its arrays.
    c.lnt.assign(LNT, LNT + NS);
    c.lnd.assign(LND, LND + ND);
    return c;
}

int answer(const char* entry, double* X, double* Abrs, int* Nstp, const double* AD,
           const double* ALU, const double* B, const int* LNT, const int* LND, int ND, int NS,
           int MSTEP, double EPS, int Lop1, int Lu0sw, double last, int Colnum, bool mirror)
{
    mtsolv_double_call& c =
        record(entry, LNT, LND, ND, NS, MSTEP, EPS, Lop1, Lu0sw, last, Colnum);
    c.ad.assign(AD, AD + ND);
    c.alu.assign(ALU, ALU + NS);
    c.b.assign(B, B + ND);
    // X is both input and output, so the starting values must be saved before the answer
    // overwrites them.
    c.x_in.assign(X, X + ND);
    // The file is opened and closed on each call, so the line is on file before the answer is
    // worked out. If it cannot be opened, the answer is unaffected.
    if (!trace_file.empty()) {
        if (FILE* f = std::fopen(trace_file.c_str(), "a")) {
            std::fprintf(f, "%s\n", entry);
            std::fclose(f);
        }
    }
    *Abrs = 1e-12;
    *Nstp = 7;
    // No system is solved on this path: ND = 3 gives X = 100, 101, 102.
    if (answer_code >= 1000 || !answer_solve) {
        for (int i = 0; i < ND; ++i)
            X[i] = 100.0 + i;
        return answer_code;
    }
    std::vector<double> a(static_cast<std::size_t>(ND) * ND, 0.0);
    // m runs on through ALU and LNT across the rows, and LND[i] says how many entries row i takes.
    // Columns count from 1, hence the - 1, and repeated columns add up. Example: AD = {4, 5}, LND
    // = {1, 0}, LNT = {2}, ALU = {1} gives rows (4, 1) and (0, 5), or (4, 1) and (1, 5) with
    // mirror.
    int m = 0;
    for (int i = 0; i < ND; ++i) {
        a[i * ND + i] = AD[i];
        for (int n = 0; n < LND[i]; ++n, ++m) {
            a[i * ND + LNT[m] - 1] += ALU[m];
            if (mirror)
                a[(LNT[m] - 1) * ND + i] += ALU[m];
        }
    }
    std::vector<double> x = dense_solve(a, ND, c.b);
    for (int i = 0; i < ND; ++i)
        X[i] = x[i];
    return answer_code;
}

} // namespace

// The pointer stays valid, but the next solver call changes what it points to, so read or copy the
// fields before that.
DOUBLE_EXPORT const mtsolv_double_call* mtsolv_double_last()
{
    return &last_call;
}

DOUBLE_EXPORT void mtsolv_double_set(int code, bool solve, const char* trace)
{
    answer_code = code;
    answer_solve = solve;
    // A std::string cannot be assigned from null, so null becomes the empty name, which turns
    // tracing off.
    trace_file = trace != nullptr ? trace : "";
}

DOUBLE_EXPORT int ORXAMGD(double* X, double* Abrs, int* Nstp, double* AD, double* ALU,
                          double* B, const int* LNT, const int* LND, int ND, int NS, int MSTEP,
                          double EPS, int LOP1, int LU0SW, double RTO)
{
    // This entry has no Colnum argument, so 0 is recorded, and RTO takes the place that Ganma has
    // in the other entries.
    return answer("ORXAMGD", X, Abrs, Nstp, AD, ALU, B, LNT, LND, ND, NS, MSTEP, EPS, LOP1, LU0SW,
                  RTO, 0, false);
}

DOUBLE_EXPORT int DCGSOLV(double* X, double* Abrs, int* Nstp, double* AD, double* ALU,
                          double* B, const int* LNT, const int* LND, int ND, int NS, int MSTEP,
                          double EPS, int Lop1, int Lu0sw, double Ganma, int Colnum)
{
    return answer("DCGSOLV", X, Abrs, Nstp, AD, ALU, B, LNT, LND, ND, NS, MSTEP, EPS, Lop1, Lu0sw,
                  Ganma, Colnum, true);
}

// The complex entry only records its call and leaves X(i) = 100 + i.
DOUBLE_EXPORT int ZCGSOLV(std::complex<double>* X, double* Abrs, int* Nstp,
                          std::complex<double>*, std::complex<double>*, std::complex<double>*,
                          const int* LNT, const int* LND, int ND, int NS, int MSTEP, double EPS,
                          int Lop1, int Lu0sw, double Ganma, int Colnum)
{
    record("ZCGSOLV", LNT, LND, ND, NS, MSTEP, EPS, Lop1, Lu0sw, Ganma, Colnum);
    *Abrs = 1e-12;
    *Nstp = 7;
    for (int i = 0; i < ND; ++i)
        X[i] = 100.0 + i;
    return answer_code;
}

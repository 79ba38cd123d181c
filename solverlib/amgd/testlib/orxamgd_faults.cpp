// ORXAMGD in front of the library's: the call goes on to the library's
// entry, and one allocation made during it fails, so that a program's
// handling of the library's memory error runs end to end.
//   ORXAMGD_FAIL_AT=k       allocation k (from 0) of every call fails:
//                           operator new throws std::bad_alloc, its
//                           nothrow form gives null (failing_new.cpp)
//   ORXAMGD_COUNT_FILE=name each call appends its count of allocations
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "failing_new.hpp"

namespace {

using entry_fn = int (*)(double*, double*, int*, double*, double*, double*, const int*,
                         const int*, int, int, int, double, int, int, double);

} // namespace

extern "C" __attribute__((visibility("default"))) int
ORXAMGD(double* X, double* Abrs, int* Nstp, double* AD, double* ALU, double* B, const int* LNT,
        const int* LND, int ND, int NS, int MSTEP, double EPS, int LOP1, int LU0SW, double RTO)
{
    const auto library = reinterpret_cast<entry_fn>(dlsym(RTLD_NEXT, "ORXAMGD"));
    if (library == nullptr)
        return 20200;
    const char* at = std::getenv("ORXAMGD_FAIL_AT");
    const long before = mtsolv_test::allocations_made();
    mtsolv_test::fail_allocation(at != nullptr ? std::atol(at) : -1);
    const int code =
        library(X, Abrs, Nstp, AD, ALU, B, LNT, LND, ND, NS, MSTEP, EPS, LOP1, LU0SW, RTO);
    mtsolv_test::fail_allocation(-1);
    const long made = mtsolv_test::allocations_made() - before;
    if (const char* name = std::getenv("ORXAMGD_COUNT_FILE")) {
        if (FILE* f = std::fopen(name, "a")) {
            std::fprintf(f, "%ld\n", made);
            std::fclose(f);
        }
    }
    return code;
}

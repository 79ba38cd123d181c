// ORXAMGD in front of the library's: the call goes on to the library's
// entry, and one allocation made during it fails, so that a program's
// handling of the library's memory error runs end to end.
//   ORXAMGD_FAIL_AT=k       allocation k (from 0) of every call fails:
//                           operator new throws std::bad_alloc, its
//                           nothrow form gives null
//   ORXAMGD_COUNT_FILE=name each call appends its count of allocations
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#define FAULTS_EXPORT __attribute__((visibility("default")))

namespace {

std::atomic<bool> inside{false};
std::atomic<long> made{0};
long fail_at = -1;

void* allocate(std::size_t size)
{
    if (inside.load() && made.fetch_add(1) == fail_at)
        throw std::bad_alloc();
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void* allocate_nothrow(std::size_t size) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}

using entry_fn = int (*)(double*, double*, int*, double*, double*, double*, const int*,
                         const int*, int, int, int, double, int, int, double);

} // namespace

FAULTS_EXPORT void* operator new(std::size_t size) { return allocate(size); }
FAULTS_EXPORT void* operator new[](std::size_t size) { return allocate(size); }
FAULTS_EXPORT void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate_nothrow(size);
}
FAULTS_EXPORT void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate_nothrow(size);
}
FAULTS_EXPORT void operator delete(void* p) noexcept { std::free(p); }
FAULTS_EXPORT void operator delete[](void* p) noexcept { std::free(p); }
FAULTS_EXPORT void operator delete(void* p, std::size_t) noexcept { std::free(p); }
FAULTS_EXPORT void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
FAULTS_EXPORT void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
FAULTS_EXPORT void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

extern "C" FAULTS_EXPORT int ORXAMGD(double* X, double* Abrs, int* Nstp, double* AD, double* ALU,
                                     double* B, const int* LNT, const int* LND, int ND, int NS,
                                     int MSTEP, double EPS, int LOP1, int LU0SW, double RTO)
{
    const auto library = reinterpret_cast<entry_fn>(dlsym(RTLD_NEXT, "ORXAMGD"));
    if (library == nullptr)
        return 20200;
    const char* at = std::getenv("ORXAMGD_FAIL_AT");
    fail_at = at != nullptr ? std::atol(at) : -1;
    made.store(0);
    inside.store(true);
    const int code =
        library(X, Abrs, Nstp, AD, ALU, B, LNT, LND, ND, NS, MSTEP, EPS, LOP1, LU0SW, RTO);
    inside.store(false);
    if (const char* name = std::getenv("ORXAMGD_COUNT_FILE")) {
        if (FILE* f = std::fopen(name, "a")) {
            std::fprintf(f, "%ld\n", made.load());
            std::fclose(f);
        }
    }
    return code;
}

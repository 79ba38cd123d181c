// shell_host LIB ENTRY DUMP [COUNT] [LIB2]: loads LIB, reads the row-storage
// dump DUMP and calls ENTRY of LIB with its system COUNT times (and once the
// same entry of LIB2 after each call, when given). Prints per call the
// result, Abrs, Nstp and X, and "fenv changed" when a call left the
// floating-point modes other than it found them. Exit status 0, or 2 on a
// usage, load or dump error.
#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dlfcn.h>

#include "dump_read.hpp"

namespace {

using entry_fn = int (*)(double* X, double* Abrs, int* Nstp, const double* AD, const double* ALU,
                         const double* B, const int* LNT, const int* LND, int ND, int NS);

entry_fn load(const char* lib, const char* name)
{
    void* h = dlopen(lib, RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) {
        std::fprintf(stderr, "shell_host: %s\n", dlerror());
        return nullptr;
    }
    auto f = reinterpret_cast<entry_fn>(dlsym(h, name));
    if (f == nullptr)
        std::fprintf(stderr, "shell_host: %s\n", dlerror());
    return f;
}

// The modes of the environment: enabled traps and rounding (the status
// flags are the call's to clear).
struct fp_modes {
    int traps;
    int rounding;
    bool operator==(const fp_modes&) const = default;
};

fp_modes modes()
{
    return {fegetexcept(), fegetround()};
}

int call(const char* label, entry_fn f, const orx_ns22_dump& d)
{
    std::vector<double> x(static_cast<std::size_t>(d.nd), 0.0);
    std::vector<double> b = d.b;
    b.resize(static_cast<std::size_t>(d.nd), 0.0);
    double abrs = -1.0;
    int nstp = -1;
    fp_modes before = modes();
    int r = f(x.data(), &abrs, &nstp, d.ad.data(), d.alu.data(), b.data(), d.lnt.data(),
              d.lnd.data(), d.nd, d.ns);
    if (!(modes() == before))
        std::printf("%s fenv changed\n", label);
    std::printf("%s returned %d Abrs %.3e Nstp %d X", label, r, abrs, nstp);
    for (double v : x)
        std::printf(" %.10g", v);
    std::printf("\n");
    std::fflush(stdout);
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: shell_host LIB ENTRY DUMP [COUNT] [LIB2]\n");
        return 2;
    }
    orx_ns22_dump d;
    std::string error;
    if (!orx_read_ns22_dump(argv[3], d, error)) {
        std::fprintf(stderr, "shell_host: %s\n", error.c_str());
        return 2;
    }
    if (d.elemsize != 8) {
        std::fprintf(stderr, "shell_host: %s: complex dumps are not called\n", argv[3]);
        return 2;
    }
    entry_fn first = load(argv[1], argv[2]);
    if (first == nullptr)
        return 2;
    entry_fn second = nullptr;
    if (argc > 5 && (second = load(argv[5], argv[2])) == nullptr)
        return 2;
    int count = argc > 4 ? std::atoi(argv[4]) : 1;
    for (int i = 0; i < count; ++i) {
        call("first", first, d);
        if (second != nullptr)
            call("second", second, d);
    }
    return 0;
}

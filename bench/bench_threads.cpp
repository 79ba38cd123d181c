#include "bench_threads.hpp"

#include <dlfcn.h>
#include <omp.h>

#include <cstring>

void t_bench_one_thread()
{
    // No active parallel level: a region, whatever its num_threads clause,
    // runs as a team of one.
    omp_set_max_active_levels(0);
    using set_threads = void (*)(int);
    if (void* f = dlsym(RTLD_DEFAULT, "openblas_set_num_threads"))
        reinterpret_cast<set_threads>(f)(1);
}

const char* t_bench_blas_library()
{
    Dl_info info{};
    void* f = dlsym(RTLD_DEFAULT, "dgemm_");
    if (f == nullptr || dladdr(f, &info) == 0 || info.dli_fname == nullptr)
        return "?";
    const char* slash = std::strrchr(info.dli_fname, '/');
    return slash != nullptr ? slash + 1 : info.dli_fname;
}

#include <Eigen/CholmodSupport>

#include "bench_measure.hpp"
#include "bench_threads.hpp"

void t_bench_cholmod(t_bench_result& r)
{
    // Its supernodal factorisation would run parallel regions of four
    // threads, whose barriers wait for busy cores on a loaded machine.
    t_bench_one_thread();
    Eigen::CholmodSupernodalLLT<t_bench_sparse<double>, Eigen::Lower> s;
    t_bench_measure<double>(s, r);
}

#include <Eigen/CholmodSupport>

#include "bench_measure.hpp"

void t_bench_cholmod(t_bench_result& r)
{
    Eigen::CholmodSupernodalLLT<t_bench_sparse<double>, Eigen::Lower> s;
    t_bench_measure<double>(s, r);
}

// satmag-n1: the nonlinear B-H iteration, calling the two-dimensional
// eddy-current solvers' library builds in process.
#include "satmag_road.hpp"

extern "C" int main_harmsolv_n1();
extern "C" int main_transolv_n1();

int main()
{
    return satmag_run(satmag_solvers{main_harmsolv_n1, main_transolv_n1});
}

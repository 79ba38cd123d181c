// satmag: the nonlinear B-H iteration, starting every solver as a program.
#include "satmag_road.hpp"

int main()
{
    return satmag_run(satmag_solvers{});
}

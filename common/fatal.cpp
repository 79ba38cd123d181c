#include "fatal.hpp"

#include <cstdio>
#include <cstdlib>

void t_exit_fatal()
{
    std::fflush(nullptr);
    std::exit(1);
}

/*
 * Console start of circmat_run, whose return value becomes the exit status.
 */
#include "circ_roads.hpp"

int main()
{
    return circmat_run();
}

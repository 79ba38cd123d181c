/*
 * Passes the command line unchanged to delmesh_run and returns its result.
 */
#include "dm_run.hpp"

int main(int argc, char** argv)
{
    return delmesh_run(argc, argv);
}

/*
 * Passes the command line to modelprep_run and returns its result as exit status.
 */
#include "modelprep_road.hpp"

int main(int argc, char** argv)
{
    return modelprep_run(argc, argv);
}

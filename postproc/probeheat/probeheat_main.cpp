// probeheat control output geometry post log
#include "ph_run.hpp"

int main(int argc, char** argv)
{
    return probeheat_run(argc, argv);
}

#include "circ_roads.hpp"

int main()
{
    return circvec_run();
}

#include "inpsplit_road.hpp"

int main()
{
    return inpsplit_run();
}

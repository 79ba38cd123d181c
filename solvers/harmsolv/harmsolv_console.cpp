#include "harmsolv_road.hpp"

int main()
{
    return harmsolv_run(nullptr);
}

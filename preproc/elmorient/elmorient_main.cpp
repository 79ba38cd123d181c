// elmorient: copies "t-felm-data.txt" to "n-felm-data.txt" with every
// element's nodes counter-clockwise in the x-y plane, the coordinates
// taken from "t-node-data.txt".
#include <cstdio>

#include "fatal.hpp"
#include "orient_write.hpp"

namespace {

FILE* open_or_fail(const char* name, const char* mode)
{
    FILE* fp = std::fopen(name, mode);
    if (fp == nullptr) {
        std::printf("  Error. Can't open %s.\n", name);
        t_exit_fatal();
    }
    return fp;
}

} // namespace

int main()
{
    // Inputs are only read: a missing one is an error, never an empty list.
    FILE* felm = open_or_fail("t-felm-data.txt", "r");
    FILE* node = open_or_fail("t-node-data.txt", "r");
    const std::vector<orient_felm> list = orient_rd_felm(felm);
    const orient_coords xyz = orient_rd_nodes(node);
    std::fclose(node);

    std::rewind(felm);
    FILE* out = open_or_fail("n-felm-data.txt", "w");
    orient_wr_felm(felm, list, xyz, out);
    std::fclose(felm);
    const bool failed = std::ferror(out) != 0;
    if (std::fclose(out) != 0 || failed) {
        std::printf("  Error. in n-felm-data.txt(w).\n");
        t_exit_fatal();
    }
    return 0;
}

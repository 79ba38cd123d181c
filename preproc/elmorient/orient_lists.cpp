#include "orient_lists.hpp"

#include "fatal.hpp"
#include "ff_reader.hpp"

namespace {

[[noreturn]] void fail_line(const char* what, const char* file, long line)
{
    std::printf("  Error. %s in %s, line %ld.\n", what, file, line);
    t_exit_fatal();
}

} // namespace

std::vector<orient_felm> orient_rd_felm(FILE* fp)
{
    const char* file = "t-felm-data.txt";
    std::vector<orient_felm> list;
    ff_params<ff_orient> p;
    long lineno = 0;
    for (;;) {
        ++lineno;
        if (!rdprm(fp, p) || p.ival[0] == 0)
            break;
        if (list.size() == orient_max_felm)
            fail_line("more than 1000000 elements", file, lineno);
        orient_felm e;
        e.noe = p.ival[0];
        e.nop = p.ival[2];
        ++lineno;
        if (!rdprm(fp, p))
            break;
        for (int k = 0; k < 8; ++k) {
            if (p.ival[k] < 0 || p.ival[k] > orient_max_nog)
                fail_line("node no. over the limit", file, lineno);
            e.nodes[k] = p.ival[k];
        }
        list.push_back(e);
    }
    return list;
}

orient_coords orient_rd_nodes(FILE* fp)
{
    const char* file = "t-node-data.txt";
    orient_coords xyz(1);
    ff_params<ff_orient> p;
    for (long lineno = 1;; ++lineno) {
        if (!rdprm(fp, p) || p.ival[0] == 0)
            break;
        const int nog = p.ival[0];
        if (nog < 0 || nog > orient_max_nog)
            fail_line("node no. over the limit", file, lineno);
        if (static_cast<std::size_t>(nog) >= xyz.size())
            xyz.resize(static_cast<std::size_t>(nog) + 1);
        xyz[nog] = {p.rval[2], p.rval[3], p.rval[4]};
    }
    return xyz;
}

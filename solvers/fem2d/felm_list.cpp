/*
 * Reads the element list and passes on only elements whose type and node numbers have been
 * checked. The type code fixes the node count, which then limits both the node check and what the
 * callback may use.
 */
#include "felm_list.hpp"

#include "list_read.hpp"
#include "log_lines.hpp"

int t_felm2d_node_count(int type)
{
    switch (type) {
    case 203:
        return 3;
    case 204:
        return 4;
    case 206:
        return 6;
    case 208:
        return 8;
    default:
        return 0;
    }
}

void t_rd_felms_checked(const cntl& c, FILE* felms, FILE* log,
                        const std::function<void(const t_felms&, int)>& on_element)
{
    const t_list_spec spec{"t-felms-struct.tmp", "noe", "maxfelm",
                           "      Error. finite element no. over the limit.\n", c.maxfelm};
    t_rd_list(felms, spec, &t_felms::noe, log, [&](const t_felms& e) {
        const int n = t_felm2d_node_count(e.type);
        if (n == 0)
            t_fail(log,
                   "      Error. finite element type no. is illegal.\n"
                   "             noe = %d .\n",
                   e.noe);
        // Only the first n entries are tested, since the rest are unused for this type: for 203
        // these are node[0] to node[2]. The callback can therefore use node[j] - 1 as an index
        // below maxnog.
        for (int j = 0; j < n; ++j)
            if (e.node[j] < 1 || e.node[j] > c.maxnog)
                t_fail(log,
                       "      Error. fem-connection node no. over the limit.\n"
                       "             element no. = %d j = %d .\n",
                       e.noe, j + 1);
        on_element(e, n);
    });
}

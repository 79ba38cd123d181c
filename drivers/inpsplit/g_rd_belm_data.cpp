#include "dt_readers.hpp"
#include "g_belms_record.hpp"
#include "g_elm_list.hpp"

namespace {

// Node count of a boundary-element type allowed for the dimension, else 0.
int belm_nodes(int type, int isw_dim)
{
    if (isw_dim == 2) {
        switch (type) {
        case 203: return 3;
        case 204: return 4;
        case 206: return 6;
        case 208: return 8;
        default: return 0;
        }
    }
    switch (type) {
    case 102: return 2;
    case 103: return 3;
    default: return 0;
    }
}

// Sides of the element's face when the header asks for all of them: a
// line has 2 ends, a triangle 3 sides, a quadrilateral 4.
int belm_sides(int type)
{
    switch (type) {
    case 203:
    case 206:
        return 3;
    case 204:
    case 208:
        return 4;
    default:
        return 2;
    }
}

} // namespace

void g_rd_belm_data(cntl c, FILE* in, FILE* out, FILE* log)
{
    static const g_elm_names names{
        "g-belm-data.txt", "g-belms-struct.tmp", "nob", "maxbelm",
        "bounday element", "boundary element no. nob", "boundary element type",
        "face sides"};
    t_log_in_func(log, "g_rd_belm_data");
    t_log_reading(log, names.text);
    g_rd_elm_list<g_belms>(
        names, c.maxbelm, 2, c.maxnog, g_write_belms, in, out, log,
        [&](int type) { return belm_nodes(type, c.isw_dim); },
        [](g_belms& r, const g_elm_head& h, const int* nodes, int n) {
            r.nob = h.no;
            r.type = h.type;
            r.nside = h.value3 == 2 ? belm_sides(h.type) : 1;
            for (int k = 0; k < n; ++k)
                r.node[k] = nodes[k];
        });
}

/*
 * Converts the coil element text into t_felms records by giving the shared list reader its names,
 * limits, node-count rule and record filler.
 */
#include "dt_readers.hpp"
#include "g_elm_list.hpp"
#include "model/felms_record.hpp"

void g_rd_celm_data(cntl c, FILE* in, FILE* out, FILE* log)
{
    static const g_elm_names names{
        "g-celm-data.txt", "g-celms-struct.tmp", "noce", "maxcelm",
        "coil element", "g-element no. noce", "g-element type", "property no. nop"};
    t_log_in_func(log, "g_rd_celm_data");
    t_log_reading(log, names.text);
    // A g-element is a quadrilateral in a 2-D model and a hexahedron in a
    // 3-D one.
    const int allowed = c.isw_dim == 2 ? 308 : 204;
    g_rd_elm_list<t_felms>(
        names, c.maxcelm, c.maxprp, c.maxnog, t_write_felms, in, out, log,
        [&](int type) { return type == allowed ? type % 100 : 0; },
        [](t_felms& r, const g_elm_head& h, const int* nodes, int n) {
            r.noe = h.no;
            r.type = h.type;
            r.nop = h.value3;
            for (int k = 0; k < n; ++k)
                r.node[k] = nodes[k];
        });
}

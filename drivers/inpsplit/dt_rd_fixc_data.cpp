/*
 * Turns the fixed-condition text into the struct file of the analysis kind. The kind selects the
 * output name and the value type, real or complex; two template readers then work through the same
 * open stream, edge lines first and node lines second, so their calls must keep the order of the
 * text.
 */
#include <algorithm>
#include <complex>

#include "dt_readers.hpp"
#include "log_lines.hpp"
#include "props/fixc_list.hpp"

const char* dt_fixc_file_name(int isw_analysis)
{
    static const char* const names[] = {"sc-fixc-data.tmp", "at-fixc-data.tmp",
                                        "as-fixc-data.tmp"};
    // Any code other than 1 or 2 falls to index 0, which keeps the lookup inside the three names.
    return names[isw_analysis == 1 || isw_analysis == 2 ? isw_analysis : 0];
}

void dt_rd_fixc_data(cntl c, int isw_analysis, FILE* in, FILE* out, FILE* log)
{
    const int kind = isw_analysis == 1 || isw_analysis == 2 ? isw_analysis : 0;
    const char* tmp = dt_fixc_file_name(kind);
    const t_fixc_list_names edges{"t-fixc-data.txt", tmp, "-a", "n1", "maxedg"};
    const t_fixc_list_names nodes{"t-fixc-data.txt", tmp, "-f", "nog", "maxnog"};

    t_log_in_func(log, "dt_rd_fixc_data");
    t_log_reading(log, "t-fixc-data.txt");

    // The edge list always has room for its end line.
    cntl ce = c;
    ce.maxedg = std::max(c.maxedg, 1);

    // Every line carries amplitude and phase; the real kinds keep the
    // amplitude.
    switch (kind) {
    case 2:
        t_rd_fixc_edge_text<std::complex<double>>(ce, edges, in, out, log, true);
        t_rd_fixc_node_text<std::complex<double>>(c, nodes, in, out, log, true);
        break;
    case 1:
        t_rd_fixc_edge_text<double>(ce, edges, in, out, log, true);
        t_rd_fixc_node_text<double>(c, nodes, in, out, log, true);
        break;
    default:
        // The edge reader still runs, without an output file, because the node lines come after
        // the edge lines in the stream.
        t_rd_fixc_edge_text<double>(ce, edges, in, nullptr, log, true);
        t_rd_fixc_node_text<double>(c, nodes, in, out, log, true);
        break;
    }
}

#include "log_lines.hpp"
#include "props/fixc_list.hpp"
#include "props/props_steps.hpp"

// Converts the transient fixed conditions into real field-by-field records.
//   in:  input, "at-fixc-data.txt": edge lines of 6 values, then node lines
//        of 4 values, each list ended by a leading 0
//   out: output, "at-fixc-data.tmp", edge records (32 bytes) and node
//        records (24 bytes), each list ended by an int32 0
void at_rd_fixc_data(cntl c, FILE* in, FILE* out, FILE* log)
{
    t_log_in_func(log, "at_rd_fixc_data");
    t_log_reading(log, "at-fixc-data.txt");
    t_rd_fixc_edge_text<double>(c, at_fixc_edge_names, in, out, log);
    t_rd_fixc_node_text<double>(c, at_fixc_node_names, in, out, log);
}

#include "log_lines.hpp"
#include "props/fixc_list.hpp"
#include "props/props_steps.hpp"

// Converts the scalar fixed potentials into real field-by-field records.
//   in:  input, "sc-fixc-data.txt": node lines of 4 values ended by nog 0
//   out: output, "sc-fixc-data.tmp", node records (24 bytes) and an int32 0
void sc_rd_fixc_data(cntl c, FILE* in, FILE* out, FILE* log)
{
    t_log_in_func(log, "sc_rd_fixc_data");
    t_log_reading(log, "sc-fixc-data.txt");
    t_rd_fixc_node_text<double>(c, sc_fixc_node_names, in, out, log);
}

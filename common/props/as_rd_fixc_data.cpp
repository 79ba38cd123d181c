#include "log_lines.hpp"
#include "props/fixc_list.hpp"
#include "props/props_steps.hpp"

// Converts the harmonic fixed conditions, values given as amplitude and phase
// in degrees, into complex field-by-field records.
//   in:  input, "as-fixc-data.txt": edge lines of 7 values, then node lines
//        of 5 values, each list ended by a leading 0
//   out: output, "as-fixc-data.tmp", edge records (40 bytes) and node
//        records (32 bytes), each list ended by an int32 0
void as_rd_fixc_data(cntl c, FILE* in, FILE* out, FILE* log)
{
    t_log_in_func(log, "as_rd_fixc_data");
    t_log_reading(log, "as-fixc-data.txt");
    t_rd_fixc_edge_text<std::complex<double>>(c, as_fixc_edge_names, in, out, log);
    t_rd_fixc_node_text<std::complex<double>>(c, as_fixc_node_names, in, out, log);
}

/*
 * Converts the model texts into binary record files and, for a numbering run, derives the element
 * centres from those records. The steps hand data to each other only through files on disk. The
 * local systems go first because the node step reads their records back, while the element step
 * needs just its own text. The centres step reads the node and element records, so these must
 * exist already, from this run's conversion or an earlier one.
 */
#include "model_steps.hpp"

#include "log_lines.hpp"
#include "written_files.hpp"
#include "model/felm_cntr.hpp"
#include "model/felm_read.hpp"
#include "model/lcs_read.hpp"
#include "model/node_read.hpp"

void t_road_rd_model_data(const cntl& c, FILE* log, t_felm_type_set set)
{
    t_log_func(log, "t_rd_lcs_data");
    FILE* lcs_txt = t_open_or_fail("t-lcs-data.txt", "r", log);
    FILE* lcs_struct = t_open_result("t-lcs-struct.tmp", "wb", log);
    t_rd_lcs_data(c, lcs_txt, lcs_struct, log);
    t_close_file(lcs_txt, log);
    t_close_file(lcs_struct, log);

    t_log_func(log, "t_rd_node_data");
    // The variable is reused for reading; closing the written stream first is what puts the
    // complete records on disk.
    lcs_struct = t_open_or_fail("t-lcs-struct.tmp", "rb", log);
    FILE* node_txt = t_open_or_fail("t-node-data.txt", "r", log);
    FILE* nodes_struct = t_open_result("t-nodes-struct.tmp", "wb", log);
    t_rd_node_data(c, lcs_struct, node_txt, nodes_struct, log);
    t_close_file(lcs_struct, log);
    t_close_file(node_txt, log);
    t_close_file(nodes_struct, log);

    t_log_func(log, "t_rd_felm_data");
    FILE* felm_txt = t_open_or_fail("t-felm-data.txt", "r", log);
    FILE* felms_struct = t_open_result("t-felms-struct.tmp", "wb", log);
    t_rd_felm_data(c, felm_txt, felms_struct, log, set);
    t_close_file(felm_txt, log);
    t_close_file(felms_struct, log);
}

void t_road_set_felm_cntr(const cntl& c, FILE* log, t_felm_type_set set)
{
    t_log_func(log, "t_set_felm_cntr");
    FILE* nodes_struct = t_open_or_fail("t-nodes-struct.tmp", "rb", log);
    FILE* felms_struct = t_open_or_fail("t-felms-struct.tmp", "rb", log);
    FILE* felm_cntr = t_open_result("t-felm-cntr.tmp", "wb", log);
    t_set_felm_cntr(c, nodes_struct, felms_struct, felm_cntr, log, set);
    t_close_file(nodes_struct, log);
    t_close_file(felms_struct, log);
    t_close_file(felm_cntr, log);
}

/*
 * Loads the numbered circuit, with more tables for circmat than for circvec. The file is read in
 * sequence, so the order of the calls is fixed: the branch limit, which sizes the tables, then the
 * counts, grad groups, branches and nodes. Tables that circvec doesn't keep go to the list readers
 * empty.
 */
#include "circ_volt2.hpp"

#include <limits>

#include "circuit/alloc_or_fail.hpp"
#include "circuit/volt_data2.hpp"
#include "log_lines.hpp"

void circ_rd_volt_data2(circ_prog prog, circ_volt2& v, FILE* fp, FILE* log)
{
    const bool mat = prog == circ_prog::circmat;
    const int maxvlt = t_rd_volt2_maxvlt(fp, log);
    t_alloc_or_fail(v.const_vlt, t_size_prod(maxvlt, t_volt_nconst), "const_vlt", log);
    if (mat) {
        t_alloc_or_fail(v.iconnec_vlt, t_size_prod(maxvlt, 2), "iconnec_vlt", log);
        t_alloc_or_fail(v.iu_grd, maxvlt, "iu_grd", log);
    }
    t_alloc_or_fail(v.iu_vlt, maxvlt, "iu_vlt", log);
    if (mat)
        t_alloc_or_fail(v.iu_vltm, maxvlt, "iu_vltm", log);

    v.n = t_rd_volt2_counts(fp, maxvlt, log);
    v.nvolt = t_volt_nvolt(v.n);
    if (v.nvolt < 1)
        t_fail(log, "      Error. nvolt <= 0.\n");
    // The count is held in 64 bits so that this test can work: 2147483648 unknowns are refused
    // here instead of wrapping in an int.
    if (v.nvolt > std::numeric_limits<std::int32_t>::max())
        t_fail(log, "      Error. nvolt over the limit.\n");

    t_rd_volt2_grad_list(fp, v.n, v.iu_grd, log);
    t_rd_volt2_edge_list(fp, v.n, {v.iu_vlt, v.const_vlt, v.iconnec_vlt}, log);
    t_rd_volt2_node_list(fp, v.n, v.iu_vltm, log);
}

void circ_load_volt_data2(circ_prog prog, circ_volt2& v, FILE* log)
{
    t_log_now_reading(log, t_volt_data2_file);
    FILE* fp = t_open_or_fail(t_volt_data2_file, "rb", log);
    circ_rd_volt_data2(prog, v, fp, log);
    std::fclose(fp);
    std::fprintf(log, "\n");
}

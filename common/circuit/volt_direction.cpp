/*
 * Looks up the scaled direction stored for a property and branch and, when it names a local
 * system, has it turned at the element centre. n is written last, after lnon has passed its check.
 */
#include "circuit/volt_direction.hpp"

#include "log_lines.hpp"
#include "model/lcs_table.hpp"
#include "model/lcs_transform.hpp"

void t_volt_direction(const cntl& c, const t_volt_desc& d, std::span<const t_lcs> lcs_data,
                      int nop, int novlt, const double centre[3], double n[3], FILE* log)
{
    const t_volt_nvect& v = d.nvect_prp[t_volt_pb(d.maxvlt, nop, novlt)];
    if (v.lnon < 0 || v.lnon > c.maxprp)
        t_fail(log,
               "      Error. lnon no. over the limit.\n"
               "             nop = %d novlt = %d lnon = %d \n",
               nop, novlt, v.lnon);
    double q[3] = {v.nx, v.ny, v.nz};
    // With lnon 0 the stored components are already global and go out unchanged.
    if (v.lnon > 0) {
        t_lcs lcs{};
        t_get_lcs_data(lcs_data, lcs, v.lnon, log);
        const double p[3] = {centre[0], centre[1], centre[2]};
        t_trans_lcs_vector(std::span<double, 3>(q), std::span<const double, 3>(p), c.eps_zero,
                           lcs);
    }
    n[0] = q[0];
    n[1] = q[1];
    n[2] = q[2];
}

/*
 * Writes both record kinds one field at a time, in layout order, and stops at the first failure.
 */
#include "model/nfixc_record.hpp"

const char* n_write_fixc(FILE* fp, const n_fixc_rec& rec)
{
    // Members of a packed struct may be misaligned; this copy gives the array writer an aligned
    // pair to point to.
    const double a0[2] = {rec.a0_re, rec.a0_im};
    if (!t_write_i32(fp, rec.nog))
        return "w-nog1";
    if (!t_write_i32(fp, rec.ic))
        return "w-ic";
    if (!t_write_array(fp, a0, 2))
        return "w-a0";
    if (!t_write_i32(fp, rec.noind))
        return "w-noind";
    if (!t_write_i32(fp, rec.icind))
        return "w-icind";
    if (!t_write_f64(fp, rec.acoef))
        return "w-acoef";
    return nullptr;
}

const char* n_write_nclcs(FILE* fp, const n_nclcs_rec& rec)
{
    if (!t_write_i32(fp, rec.nog))
        return "w-nog2";
    if (!t_write_i32(fp, rec.lnoc))
        return "w-lnoc";
    return nullptr;
}

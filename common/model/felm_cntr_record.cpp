/*
 * Moves centre records between a binary file and the struct in two transfers, the number and then
 * the coordinates, and reports which one failed. The checked reader builds on this to follow an
 * element list in step.
 */
#include "model/felm_cntr_record.hpp"

#include "log_lines.hpp"
#include "struct_io.hpp"

t_felm_cntr_io t_read_felm_cntr(FILE* fp, t_felm_cntr& rec)
{
    std::int32_t noe = 0;
    double xyz[3] = {};
    if (!t_read_i32(fp, noe))
        return t_felm_cntr_io::noe;
    rec.noe = noe;
    if (!t_read_array(fp, xyz, 3))
        return t_felm_cntr_io::coords;
    rec.x = xyz[0];
    rec.y = xyz[1];
    rec.z = xyz[2];
    return t_felm_cntr_io::ok;
}

t_felm_cntr_io t_write_felm_cntr(FILE* fp, const t_felm_cntr& rec)
{
    const double xyz[3] = {rec.x, rec.y, rec.z};
    if (!t_write_i32(fp, rec.noe))
        return t_felm_cntr_io::noe;
    if (!t_write_array(fp, xyz, 3))
        return t_felm_cntr_io::coords;
    return t_felm_cntr_io::ok;
}

void t_rd_felm_cntr_next(FILE* fp, int noe, double* xyz, FILE* log)
{
    t_felm_cntr rec{};
    t_felm_cntr_io io = t_read_felm_cntr(fp, rec);
    if (io == t_felm_cntr_io::noe)
        t_fail_struct_io(log, "t-felm-cntr.tmp", "r1");
    // Tested before the coordinates' failure: the lone 0 at the end of the file, met too early, is
    // reported as a different number and not as a short read.
    if (rec.noe != noe)
        t_fail(log,
               "      Error. in t-felm-cntr.tmp(r1).\n"
               "             finite element no. is different. \n"
               "             noe = %d, noet = %d \n",
               noe, rec.noe);
    if (io == t_felm_cntr_io::coords)
        t_fail_struct_io(log, "t-felm-cntr.tmp", "r2");
    xyz[0] = rec.x;
    xyz[1] = rec.y;
    xyz[2] = rec.z;
}

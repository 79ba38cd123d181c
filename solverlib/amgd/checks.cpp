// The entry's checks: null arguments and sizes, values and ranges, then the
// row structure (repeated columns, the count).
#include "amg_entry_checks.hpp"
#include "amgd.hpp"

namespace {

const char* const tag = "ORXAMGD";

void arguments(const amgd_call& a)
{
    orx_null_arguments(tag, a);
    if (a.LPV == nullptr) ORX_ERR_C(tag, 20038, "LPV=NULL");
    if (a.LPM == nullptr) ORX_ERR_C(tag, 20039, "LPM=NULL");
    if (a.NV <= 0) ORX_ERR_C(tag, 20001, "NV<=0");
    if (a.NV > a.ND) ORX_ERR_C(tag, 20001, "NV>ND");
    amg_entry::size_arguments(tag, a);
}

void values(const amgd_call& a)
{
    amg_entry::system_values(tag, a);
    if (amg_entry::ints_outside(a.LPV, a.ND, 1, a.NV))
        ORX_ERR_C(tag, 20023, "LPV < 1 || NV < LPV");
    if (amg_entry::ints_outside(a.LPM, a.ND, 1, 2147483647)) ORX_ERR_C(tag, 20024, "LPM < 1");
}

} // namespace

void amgd_check(const amgd_call& a)
{
    arguments(a);
    if (ORXDAT.ERRORCODE > 999)
        return;
    values(a);
    if (ORXDAT.ERRORCODE > 999)
        return;
    amg_entry::row_structure(tag, a, false);
}

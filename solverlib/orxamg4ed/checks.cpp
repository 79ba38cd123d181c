// The entry's checks: null arguments and sizes, values and ranges, then the
// row structure (repeated and diagonal columns, the count).
#include "amg_entry_checks.hpp"
#include "orxamg4ed.hpp"

namespace {

const char* const tag = "ORXAMG4ED";

void arguments(const orxamg4ed_call& a)
{
    orx_null_arguments(tag, a);
    if (a.LH2GS == nullptr) ORX_ERR_C(tag, 20071, "LH2GS=NULL");
    if (a.LH2GE == nullptr) ORX_ERR_C(tag, 20072, "LH2GE=NULL");
    if (a.ELEN == nullptr) ORX_ERR_C(tag, 20073, "ELEN=NULL");
    if (a.Nnode <= 0) ORX_ERR_C(tag, 20070, "Nnode<=0");
    amg_entry::size_arguments(tag, a);
}

void values(const orxamg4ed_call& a)
{
    amg_entry::system_values(tag, a);
    if (amg_entry::ints_outside(a.LH2GS, a.ND, 1, a.Nnode))
        ORX_ERR_C(tag, 20074, "LH2GS < 1 || Nnode < LH2GS");
    if (amg_entry::ints_outside(a.LH2GE, a.ND, 1, a.Nnode))
        ORX_ERR_C(tag, 20075, "LH2GE < 1 || Nnode < LH2GE");
    float mn = 0.0f, mx = 0.0f;
    int nd = a.ND;
    MinMaxFloat(a.ELEN, &nd, &mn, &mx);
    const bool elen_bad = isfperrs(&mn) != 0 || isfperrs(&mx) != 0;
    if (elen_bad)
        ORX_ERR_C(tag, 20076, "ELEN == NaN || ELEN == INF");
    if (ORXDAT.ERRORCODE != 20076 && !elen_bad && mn <= 0.0f)
        ORX_ERR_C(tag, 20077, "ELEN <= 0");
}

} // namespace

void orxamg4ed_check(const orxamg4ed_call& a)
{
    arguments(a);
    if (ORXDAT.ERRORCODE > 999)
        return;
    values(a);
    if (ORXDAT.ERRORCODE > 999)
        return;
    // An edge system names no unknown in its own row's off-diagonals.
    amg_entry::row_structure(tag, a, true);
}

// The null-argument checks every entry makes first (20030-20037), and the
// count of entries the value checks read, for any call record with the row
// system's members.
#pragma once

#include <algorithm>
#include <cstdint>

#include "orx_log.hpp"

template <class Call>
void orx_null_arguments(const char* tag, const Call& a)
{
    if (a.X == nullptr) ORX_ERR_C(tag, 20030, "X=NULL");
    if (a.Abrs == nullptr) ORX_ERR_C(tag, 20031, "Abrs=NULL");
    if (a.Nstp == nullptr) ORX_ERR_C(tag, 20032, "Nstp=NULL");
    if (a.AD == nullptr) ORX_ERR_C(tag, 20033, "AD=NULL");
    if (a.ALU == nullptr) ORX_ERR_C(tag, 20034, "ALU=NULL");
    if (a.B == nullptr) ORX_ERR_C(tag, 20035, "B=NULL");
    if (a.LNT == nullptr) ORX_ERR_C(tag, 20036, "LNT=NULL");
    if (a.LND == nullptr) ORX_ERR_C(tag, 20037, "LND=NULL");
}

// How many off-diagonal entries the checks read: NS, or the sum of LND when
// that is smaller. The caller's ALU and LNT hold at least one of the two,
// so an NS above the entries stored is found as 20050 by the structure
// check without a read past them.
template <class Call>
int orx_stored_entries(const Call& a)
{
    std::int64_t sum = 0;
    for (int i = 0; i < a.ND; ++i)
        sum += a.LND[i];
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, a.NS));
}

// The null-argument checks every entry makes first (20030-20037), for any
// call record with the row system's members.
#pragma once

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

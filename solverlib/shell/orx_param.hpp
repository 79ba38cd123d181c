// Environment variables, the parameter file and the parameter sets.
#pragma once

#include "orxdat.hpp"

extern "C" {
void ORX_Read_Environ();
int varno(const char* keyword);
void ORX_Read_Param();
int ORX_Set_Param(int k, orx_param_t* param);
void ORX_Dump_Param(int number, const orx_param_t* param);
}

// Log lines of "t-volt-data2.tmp": written by circdrv as it writes the file
// and by every reader as it reads it back, so both logs show the same lists.
#pragma once

#include <cstdio>

inline constexpr const char* t_volt_head_grad = "\n        +++ unknown no. of grad-fai(iug) +++ \n";
inline constexpr const char* t_volt_head_edge = "\n        +++ unknown no. of edge(iuv) +++ \n";
inline constexpr const char* t_volt_head_node = "\n        +++ unknown no. of node(ium) +++ \n";

// "        +++ nvoltg  = 3 ...": name is nvoltg, nvoltv, nvoltve, nvoltm or nvolt.
inline void t_log_volt_count(FILE* log, const char* name, long long value)
{
    std::fprintf(log, "        +++ %-7s = %lld ...\n", name, value);
}

inline void t_log_volt_grad(FILE* log, int ngrad, int iug)
{
    std::fprintf(log, "            ngrad = %d  iug = %d \n", ngrad, iug);
}

inline void t_log_volt_edge(FILE* log, int novlt, int iuv)
{
    std::fprintf(log, "            novlt = %d  iuv = %d \n", novlt, iuv);
}

inline void t_log_volt_node(FILE* log, int node, int ium)
{
    std::fprintf(log, "            node = %d  ium = %d \n", node, ium);
}

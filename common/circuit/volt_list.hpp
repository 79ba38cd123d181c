// The list reader of the binary circuit files: a list is a run of records
// whose leading int32 lies in 0..bound, 0 ending it, with at most `bound`
// records including the end record.
#pragma once

#include <cstdint>
#include <cstdio>

struct t_volt_list {
    const char* file;       // "t-volt-data2.tmp"
    const char* tag;        // field of the leading number in read errors
    const char* name;       // name in the over-the-limit line
    const char* counter;    // name in the end-data line
    const char* limit;      // name of the bound: "maxvlt", "maxprp"
    int bound;
};

// "      Error. in <file>(r:<tag>)." and the fatal end.
[[noreturn]] void t_fail_volt_read(FILE* log, const char* file, const char* tag);

// "      Error. in <file>(r:<tag>).", then
// "             <name> over the limit. <what> = <value> " and the fatal end.
[[noreturn]] void t_fail_volt_over(FILE* log, const char* file, const char* tag,
                                   const char* name, const char* what, int value);

// Reads the leading number of the next record: 0 at the end of the list,
// otherwise a number in 1..bound.
int t_rd_volt_lead(FILE* fp, const t_volt_list& list, FILE* log);

// "      Error. in <file>(r).", the end-data lines, the fatal end.
[[noreturn]] void t_fail_volt_no_end(FILE* log, const t_volt_list& list);

// Calls entry(lead) for each record of the list up to its end record.
template <class Entry>
void t_rd_volt_list(FILE* fp, const t_volt_list& list, Entry&& entry, FILE* log)
{
    for (int k = 0; k < list.bound; ++k) {
        int lead = t_rd_volt_lead(fp, list, log);
        if (lead == 0)
            return;
        entry(lead);
    }
    t_fail_volt_no_end(log, list);
}

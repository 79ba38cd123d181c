// Reading of a bounded record list: the rule every list file of the solvers
// follows.
//
// At most `limit` records are read. A short read gives
// "      Error. in <file>(r).", a leading number below 0 or above the limit the
// list's range message and a line naming the file, the record and the
// number, a leading number 0 ends the list, and the limit reached without
// the end record the three no-end-data lines; each ends the run. A list
// therefore holds at most limit - 1 records.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "log_lines.hpp"
#include "struct_io.hpp"

struct t_list_spec {
    const char* file;         // "t-nodes-struct.tmp"
    const char* counter;      // "nog", named by the end-data message
    const char* limit_name;   // "maxnog"
    const char* range_error;  // "      Error. node no. over the limit.\n"
    int limit;
};

// Hands every record before the end record to on_record(rec), in file order.
// fp: input, open for binary reading. num: the record's leading number.
template <class Rec, class Fn>
void t_rd_list(FILE* fp, const t_list_spec& s, std::int32_t Rec::*num, FILE* log,
               Fn&& on_record)
{
    for (int i = 0; i < s.limit; ++i) {
        Rec rec{};
        if (!t_read_rec(fp, rec))
            t_fail_struct_io(log, s.file, "r");
        const std::int32_t n = rec.*num;
        if (n < 0 || n > s.limit)
            t_fail_over_limit(log, s.range_error, s.file, i + 1, s.counter, n, s.limit_name,
                              s.limit);
        if (n == 0)
            return;
        on_record(rec);
    }
    t_fail_no_end_data(log, s.file, s.counter, s.limit_name);
}

// The whole list in memory, in file order, without its end record.
template <class Rec>
std::vector<Rec> t_rd_list_all(FILE* fp, const t_list_spec& s, std::int32_t Rec::*num,
                               FILE* log)
{
    std::vector<Rec> list;
    t_rd_list(fp, s, num, log, [&](const Rec& r) { list.push_back(r); });
    return list;
}

// Copying a list of whole records up to and including its end record (the
// record whose number is 0); at most `limit` records are read, the end
// record included. Every error logs its lines and ends the run.
#pragma once

#include <cstdint>
#include <cstdio>

#include "log_lines.hpp"
#include "struct_io.hpp"

struct tl_list_names {
    const char* in_name;     // named in read errors
    const char* out_name;    // named in write errors
    const char* counter;     // the number's name in the end-data error
    const char* limit_name;
    const char* over_line;   // logged for a number outside 0..limit, then the
                             // file, record and number
};

// Reads the list up to and including its end record, handing each record
// to each(rec, end) (end: the end record).
//   key: the record's number field
template <class Rec, class Each>
void tl_read_list(const tl_list_names& n, std::int32_t Rec::*key, int limit, FILE* in, FILE* log,
                  Each each)
{
    for (int count = 1;; ++count) {
        Rec r;
        if (!t_read_rec(in, r))
            t_fail_struct_io(log, n.in_name, "r");
        const std::int32_t no = r.*key;
        if (no < 0 || no > limit)
            t_fail_over_limit(log, n.over_line, n.in_name, count, n.counter, no, n.limit_name,
                              limit);
        if (no > 0 && count >= limit)
            t_fail_no_end_data(log, n.in_name, n.counter, n.limit_name);
        each(r, no == 0);
        if (no == 0)
            return;
    }
}

// touch(rec) may change a record (not the end record) before it is written.
template <class Rec, class Touch>
void tl_copy_list(const tl_list_names& n, std::int32_t Rec::*key, int limit, FILE* in,
                  FILE* out, FILE* log, Touch touch)
{
    tl_read_list(n, key, limit, in, log, [&](Rec& r, bool end) {
        if (!end)
            touch(r);
        if (!t_write_rec(out, r))
            t_fail_struct_io(log, n.out_name, "w");
    });
}

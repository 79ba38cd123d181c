// The node value file of the coupling loop's programs ("sc-nresl-struct.tmp",
// the node temperatures of the last thermal run) read whole and checked
// against the nodes of its model.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "log_lines.hpp"
#include "model/node_cover.hpp"
#include "pw_finite.hpp"
#include "resl_records.hpp"

// The records of the open file up to its end record (node number 0), at
// most `limit`. Each record's number goes to check(rec) first (a range the
// caller's tables need), then its value must be finite ("a value of
// <file> is not a finite number", the record from 1 and "nog"). Then every
// node of cover_of(numbers read), the model, must have one record and no
// node two (t_check_node_cover): a node without its record would count as
// 0, of a node twice the last record would win. A file that ends before
// its end record is "Error. in <file>(r).".
template <class Check, class CoverOf>
std::vector<sc_nresl> pw_rd_node_values(FILE* fp, const char* file, std::int32_t limit,
                                        FILE* log, Check check, CoverOf cover_of)
{
    std::vector<sc_nresl> recs;
    std::vector<std::int32_t> nogs;
    for (std::int32_t count = 0; count < limit; ++count) {
        sc_nresl rec;
        if (!t_read_at_nresl(fp, rec))
            t_fail_struct_io(log, file, "r");
        if (rec.nog == 0)
            break;
        check(rec);
        if (!std::isfinite(rec.aval))
            pw_fail_not_finite(log, "a value of", file, count + 1, rec.nog, "nog");
        recs.push_back(rec);
        nogs.push_back(rec.nog);
    }
    const t_node_cover model = cover_of(nogs);
    t_check_node_cover(model, std::move(nogs), file, log);
    return recs;
}

// probeval's post file and its working-storage plan.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

inline constexpr std::int64_t pv_maxlen = 5000000;   // words of working storage

// One pass over the post file from its start: the title, node pairs to -1,
// one record, element pairs to -1; a pair is an id line and a line of the
// record's values (one for a node, nine for an element). elem gets the
// first nvals values of each element in order; returns the element count.
// A file that ends before the element block's -1 (cut short), a value line
// short of its values or a bad number is logged with the file and line
// (the reader's message for a bad number) and stops (PbStop).
std::int64_t pv_walk_post(FILE* fp, const char* name, int nvals, FILE* log,
                          const std::function<void(const double* v)>& elem);

// The memory plan: the first switch 0..5 whose segments fit maxlen words,
// each attempt logged; -1 when none fits.
struct PvPlan {
    int mswt = -1;
    std::int64_t last = 0;
};
PvPlan pv_memory_plan(std::int64_t maxb, std::int64_t maxe, std::int64_t ndatab,
                      std::int64_t ndatae, std::int64_t maxlen, FILE* log);

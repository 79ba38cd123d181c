// "t-volt-data2.tmp" as circmat and circvec read it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "circ_frame.hpp"
#include "circuit/volt_records.hpp"

struct circ_volt2 {
    t_volt2_counts n{};
    std::int64_t nvolt = 0;
    std::vector<double> const_vlt;  // 7 per branch
    std::vector<int> iconnec_vlt;   // 2 per branch (circmat only)
    std::vector<int> iu_grd;        // per grad group (circmat only)
    std::vector<int> iu_vlt;        // per branch
    std::vector<int> iu_vltm;       // per node (circmat only)
};

// Reads the counts and the three lists from fp (logging as circdrv does),
// allocating the tables that `prog` keeps; a circuit without unknowns, a bad
// number or a short file ends the run. The diode part is not read.
void circ_rd_volt_data2(circ_prog prog, circ_volt2& v, FILE* fp, FILE* log);

// Logs "    === Now, reading t-volt-data2.tmp ===", opens the file, reads it
// with circ_rd_volt_data2, closes it and logs an empty line.
void circ_load_volt_data2(circ_prog prog, circ_volt2& v, FILE* log);

// The set-up of the direct solver up to the level-ordered block tree, in the
// driver's order: checks, extraction, core, magnitude lists, marks,
// symmetric pattern, ordering, level numbering.
#pragma once

#include <vector>

#include "direct_fixture.hpp"

namespace direct_test {

enum class setup_path { automatic, small, large };

struct setup_state {
    int info = 0;
    int nd = 0, ntot = 0;
    bool large = false;
    std::vector<double> rowsum, colsum, acore;
    std::vector<int> iacore, jacore, iccore, ircore, rowsrt, colsrt;
    std::vector<char> sgnf;
    std::vector<int> prow, pcol, rowpos, colpos;
    std::vector<int> iasym, jasym;
    // The block tree after the level numbering; blklev(k) the depth of block k.
    std::vector<int> perm, blklev, blkf, blkl, blkp, blklist, lev;
    int nparts = 0, nlev = 0;
};

// Stops at the first code from 1 to 99 or of 10000 and more; 200 goes on.
setup_state run_setup(const ns22& a, double dropfrac = 1.0, int mincnt = 3,
                      setup_path path = setup_path::automatic);

} // namespace direct_test

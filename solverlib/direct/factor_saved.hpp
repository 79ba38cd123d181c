// The factor as stage 1 of factor_test_21 leaves it for the delivery
// stages: segment lists in the order the blocks produced them, and their
// single-precision values. One instance per library (not reentrant).
#pragma once

#include <cstdint>
#include <vector>

#include "direct_alloc.hpp"

// One factor half: segment records and the value store. For L a segment is
// a run of one row inside the columns of one block (line = row, from..to =
// column positions); for U a run of one column inside the rows of a block.
// The values follow the segments in their order, so a segment's first value
// is the sum of the lengths before it. The stores are sized from estimates
// and not cleared: only what is written takes memory.
struct factor_half {
    dir_store<int> line, from, to;
    std::int64_t nseg = 0;
    dir_store<float> val;
    std::int64_t nval = 0;

    void clear();
    // Room for `more` further segments (the four lists grow together).
    bool reserve_segments(std::int64_t more);
};

struct factor_saved {
    factor_half L, U;
    std::vector<int> G;  // pointer work of the delivery stages
    int nact = 0;
    std::int64_t nsegments = 0;  // of the half being delivered
};

factor_saved& dir_factor_saved();

// Numeric work of one block (front elimination with threshold pivoting),
// called by stage 1; see front_elimination.cpp.
struct front_block {
    double* F;          // nrows x ncols by rows
    unsigned char* on;  // presence flag of each value
    int nrows, ncols, nc;
    int* rows;          // row list (vertices), nrows
    int* cols;          // column list (vertices), ncols
    int* perm;          // perm(f..l) and perm2(f..l) at entry 1 of the block
    int* perm2;
    int e;              // pivots eliminated before the block
    const double* s;    // row scales by vertex
    int* work;          // ncols + nc ints
};

// Eliminates the block; writes the packed orders at e+1.., Diag, the saved
// segments; returns q, or -1 when a store could not grow.
int dir_eliminate_front(front_block& b, int* packr, int* packc, float* Diag, factor_saved& fs);

// The values of rows k+1..nrows of a front after pivot k (its row scaled,
// the present columns of that row listed in live, 0-based): multipliers
// below the drop test become absent zeros, the others (marked present)
// update their rows. The fully summed rows are updated so after every
// pivot.
struct front_update {
    double* F;
    unsigned char* on;
    int nrows, ncols, k;
    const int* rows;    // row list (vertices)
    const double* s;    // row scales by vertex
    const int* live;
    int nlive;
};
void dir_update_below_pivot(const front_update& u);

// The rows r0..r1 of a front by its pivots 1..q at the end of the block,
// each row by one pivot after the other with the same drop tests, as if
// updated after every pivot. nlive(j): the present values of pivot row j
// beyond column j; live: work of ncols ints.
struct front_rows {
    double* F;
    unsigned char* on;
    int ncols, r0, r1, q;
    const int* rows;
    const double* s;
    const int* nlive;
    int* live;
};
void dir_update_by_pivots(const front_rows& u);

// The presence flags that the updates of a block with q pivots would have
// set: rows q+1..nrows, beyond column q, get every present value of the
// pivot rows whose multipliers they kept. work: ncols bytes.
struct front_flags {
    unsigned char* on;
    int nrows, ncols, q;
    unsigned char* work;
};
void dir_contribution_flags(const front_flags& u);

// Tests run these on 16-byte vectors, as machines without AVX2 do.
void dir_use_sse2_kernels(bool yes);

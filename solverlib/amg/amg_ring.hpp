// Addressing of the residual-cutting ring: column-major tables of 1-based
// rows and slots, the slot of the step t back from the current one.
#pragma once

#include <cstddef>

// Slot t steps back from jslot in a ring of nrc slots (t = 0: jslot).
inline int ring_slot(int jslot, int t, int nrc)
{
    return ((jslot - 1 - t + nrc) % nrc) + 1;
}

// Entry (i, j) of a column-major table with ld rows, 1-based.
inline std::size_t at2(int i, int j, int ld)
{
    return static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(ld) * (j - 1);
}

// The stored direction t steps back from slot jslot of a table DIR with ld
// rows. Taken one at a time: a step's combination needs no list of them,
// so it cannot run out of memory.
inline const double* ring_column(const double* DIR, int jslot, int t, int nrc, int ld)
{
    return DIR + at2(1, ring_slot(jslot, t, nrc), ld);
}

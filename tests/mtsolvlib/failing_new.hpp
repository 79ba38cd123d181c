// The operator new of a test program (or test library), which can be told
// to fail once: the allocation failures of a routine are reached one by one
// without sizes the machine would have to refuse.
#pragma once

namespace mtsolv_test {

// The n-th allocation from now (0: the next one) throws std::bad_alloc;
// later ones succeed again. A negative n disarms.
void fail_allocation(long n);

// Allocations made through operator new since the program started.
long allocations_made();

} // namespace mtsolv_test

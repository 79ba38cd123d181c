// Values that are not finite numbers stop a post-processing run where they
// are read or before they are written: a NaN of a diverged solve or an
// overflow of huge inputs never reaches the next program of the chain.
#pragma once

#include <cstddef>
#include <cstdio>
#include <initializer_list>

#include "log_lines.hpp"
#include "model/pw_eresl_record.hpp"

inline bool pw_all_finite(std::initializer_list<double> v)
{
    return t_all_finite(v.begin(), v.size());
}

inline bool pw_all_finite(const double* v, int n)
{
    return t_all_finite(v, static_cast<std::size_t>(n));
}

// The five densities of a power record.
inline bool pw_eresl_finite(const pw_eresl& r)
{
    return pw_all_finite({r.em, r.pm, r.pe, r.pj, r.p0});
}

// The number (from 1) of the record of `size` bytes just read from fp, a
// file read from its start.
inline long long pw_record_read(FILE* fp, std::size_t size)
{
    return std::ftell(fp) / static_cast<long long>(size);
}

// "      Error. <what> <file> is not a finite number." and the record (from 1)
// with its element number (label "noe"; "nog" for a node record), then the
// fatal end. what: "a value of" for a value read, "a result for" for one
// computed to be written. log: nullptr for a program without a log.
[[noreturn]] inline void pw_fail_not_finite(FILE* log, const char* what, const char* file,
                                            long long record, int number,
                                            const char* label = "noe")
{
    t_fail(log,
           "      Error. %s %s is not a finite number.\n"
           "             record = %lld, %s = %d \n",
           what, file, record, label, number);
}

// A control value that is legal but almost surely a slip (an iteration
// count of 0, a tolerance of 1 or more): the drivers say what they take,
// and the run goes on with its exit status unchanged.
#pragma once

#include <cerrno>
#include <cstdio>

#include "domain_text.hpp"

// The B-H iteration's fields as their domain errors name them, in
// "t-cntl-data.txt" and "bh-cntl-data.txt" alike.
inline constexpr t_field_name dr_name_itmax_bh{"B-H iteration limit itmax_bh"};
inline constexpr t_field_name dr_name_eps_bh{"B-H tolerance eps_bh"};
inline constexpr t_field_name dr_name_iswconv_bh{"B-H mismatch switch iswconv_bh"};
inline constexpr t_field_name dr_name_coef_bh{"B-H scale coef_bh"};

// "  Note. <what> at <file>, line <line>: <taken>." in the log and the same
// after "<program>: " on standard error.
inline void dr_note_at_line(FILE* log, const char* what, const char* file, int line,
                            const char* taken)
{
    std::fprintf(log, "  Note. %s at %s, line %d: %s.\n", what, file, line, taken);
    std::fprintf(stderr, "%s: Note. %s at %s, line %d: %s.\n", program_invocation_short_name,
                 what, file, line, taken);
}

// The notes a tolerance field of an iteration gets: 0, which no measure
// falls below (every run takes the whole count), and 1 or more, which the
// first measure may fall below at once.
inline void dr_note_tolerance(FILE* log, const char* name, double eps, const char* file, int line)
{
    char what[96];
    std::snprintf(what, sizeof what, "%s = %.9g", name, eps);
    if (eps == 0.0)
        dr_note_at_line(log, what, file, line,
                        "no measure falls below 0, the iteration runs to its limit");
    else if (eps >= 1.0)
        dr_note_at_line(log, what, file, line,
                        "a relative tolerance of 1 or more passes almost any iterate");
}

// A factor of the amplitudes of B and H above 1 before the table lookup:
// the factors in use are 0.707106781 (RMS tables) and 1.
inline void dr_note_coef_bh(FILE* log, double coef_bh, const char* file, int line)
{
    if (!(coef_bh > 1.0))
        return;
    char what[64];
    std::snprintf(what, sizeof what, "coef_bh = %.9g", coef_bh);
    dr_note_at_line(log, what, file, line,
                    "above 1 it scales B and H up before the table lookup (RMS tables take "
                    "0.707106781, amplitudes 1)");
}

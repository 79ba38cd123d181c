// A field solve whose right side is zero gives the zero field. It is the
// whole system's right side, and most likely a model without a source,
// unless a circuit drives the field: a coupled road then judges the whole
// right side (field and circuit parts) after its circuit solve.
#pragma once

#include <cstdio>

// Says whether the next solve is the field solve of a system a circuit
// drives (which forgets the mark of an earlier one) or a solve whose right
// side is its whole system's (a unit-source solve of a coupled road, which
// keeps the mark for the circuit solve after it).
void t_zero_rhs_begin(bool coupled);

// Called by a solver that finds its right side zero: "      Warning. norm of
// right-side vector is zero." in the log and "<program>: Warning. norm of
// right-side vector is zero: the model has no source, and its field is 0
// everywhere (log <log>)." on standard error (the zero field is exact: the
// exit status stays 0), or for a coupled solve the
// log's "      Note. norm of right-side vector of the field is zero; the
// circuit's decides." and the mark t_zero_rhs_pending reads.
void t_log_zero_rhs(FILE* log);

// True after t_log_zero_rhs in a coupled solve since t_zero_rhs_begin.
bool t_zero_rhs_pending();

// The warning of t_log_zero_rhs, for a coupled road whose circuit part of
// the right side is zero as well.
void t_warn_zero_rhs(FILE* log);

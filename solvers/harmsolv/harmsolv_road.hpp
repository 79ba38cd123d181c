#pragma once

// One complete run of the analysis in the current folder. The library build
// calls the circuit programs' entries in process, the console build starts
// them as programs. Returns 0 after a complete run; every error ends the
// process.
struct t_circuit_entries;

// entries: the circuit programs' library entries (library build), or
// nullptr to start the circuit programs by command line (console build).
int harmsolv_run(const t_circuit_entries* entries);

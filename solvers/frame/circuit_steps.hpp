// The circuit steps of the eddy-current roads: preparing the circuit files,
// reading the circuit counts, the circuit solve and the element records with
// the solved currents, each with the files it opens.
#pragma once

#include <cstdio>

#include "cntl.hpp"

// The entries of the circuit programs' library builds, called in process by
// a library build of a solver. A road without them (nullptr) starts the
// console programs "circdrv.exe", "circmat.exe" and "circvec.exe" instead.
struct t_circuit_entries {
    int (*circdrv)();
    int (*circmat)();
    int (*circvec)();
};

// The entries of circdrv-n1, circmat-n1 and circvec-n1, which the library
// build harmsolv-n1 links; only that build may name them.
extern "C" int main_circdrv_n1();
extern "C" int main_circmat_n1();
extern "C" int main_circvec_n1();

// Both roads, as the run starts: without "t-volt-data.txt" removes the
// circuit files that circdrv, circmat and circvec wrote while they are as
// they wrote them, so that a circuit the model no longer has is not
// coupled; where "t-volt-data1.tmp" or "t-volt-data2.tmp" is not as
// circdrv wrote it, the circuit is a user's: it stays and is coupled as it
// is, with a note in the log and on standard error. Then takes as inputs the
// circuit files that the run reads and no circuit program it starts
// rewrites (their records checked): the transient road's circdrv files and
// step system, the harmonic road's user's circuit.
void t_frame_take_circuit(bool harmonic, FILE* log);

// Harmonic road: with "t-volt-data.txt" present, removes the old
// "t-volt-data1.tmp" and "t-volt-data2.tmp", runs circdrv and checks that it
// wrote both; without it logs the note and leaves the circuit files as they
// are. A console program that fails logs "Can't execute circdrv.exe." and
// ends the run.
void t_road_prepare_circuit(const t_circuit_entries* entries, FILE* log);

// Both roads: sets c.maxvlt from the counts at the head of
// "t-volt-data2.tmp" (0 without "t-volt-data1.tmp" or when the circuit has no
// unknowns) and returns nvolte = nvoltg + nvoltve, the number of unit-source
// solves (0 likewise).
int t_road_circuit_counts(cntl& c, FILE* log);

// Harmonic road, right after the counts: when c.maxvlt is above 0 runs
// circmat and circvec.
void t_road_circuit_matrix(const cntl& c, const t_circuit_entries* entries, FILE* log);

// The circuit solve, when c.maxvlt is above 0: t_solve_voltc on
// "t-volt-data2.tmp", "t-voltc-matrix.tmp", "t-voltc-vector.tmp",
// "t-voltc-femdv.tmp" (only with unit sources), "t-voltc-solution.tmp" and
// "t-voltc-result.txt"; the transient twin t_solve_voltr also on
// "t-voltp-solution.tmp".
void t_road_solve_voltc(const cntl& c, int nvolte, FILE* log);
void t_road_solve_voltr(const cntl& c, int nvolte, FILE* log);

// The element records with the circuit currents, when nvolte is above 0:
// the element file is kept as "as-felm-struct.org" ("at-" in the transient
// road) and rewritten by as_ch_felm_struct_voltc (at_ch_felm_struct_voltr).
void t_road_ch_felm_struct_voltc(const cntl& c, int nvolte, FILE* log);
void t_road_ch_felm_struct_voltr(const cntl& c, int nvolte, FILE* log);

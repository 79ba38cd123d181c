// The result steps of the three analyses: node potentials, and B, H (and for
// the eddy-current analyses E and J) at every element centre, each written as
// a text table and as result records (resl_records.hpp).
//
// Every step takes the control record by value, the streams the driver
// opened in the order below and the log; it returns nothing and ends the run
// through the fatal path on any error. A stream whose switch is off is
// nullptr.
#pragma once

#include <cstdio>

#include "cntl.hpp"

// Harmonic node results: "as-node-struct.tmp", "t-femc-solution.tmp" (read);
// "as-node-resl.txt", "as-nresl-struct.tmp" (written).
void eas_calc_node_resl(cntl c, FILE* node, FILE* solution, FILE* resl_txt, FILE* nresl,
                        FILE* log);

// Harmonic element results. propsg only when iswpropsg is 1, propep only when
// iswpropep is 1; volt1 ("t-volt-data1.tmp"), volt2 ("t-volt-data2.tmp") and
// voltsol ("t-voltc-solution.tmp") only when nvolte, the number of circuit
// unit sources, is above 0.
void eas_calc_felm_resl(cntl c, FILE* node, FILE* felm, FILE* propsg, FILE* propep,
                        FILE* solution, FILE* resl_txt, FILE* eresl, FILE* volt1, FILE* volt2,
                        FILE* voltsol, int nvolte, FILE* log);

// Transient node results: "at-node-struct.tmp", "t-femr-solution.tmp";
// "at-node-resl.txt", "at-nresl-struct.tmp".
void eat_calc_node_resl(cntl c, FILE* node, FILE* solution, FILE* resl_txt, FILE* nresl,
                        FILE* log);

// Transient element results. propsg when iswpropsg is 1, npresl
// ("at-npresl-struct.tmp") when iswtrans is 1; volt1, volt2 and voltsol
// ("t-voltr-solution.tmp") when nvolte is above 0.
void eat_calc_felm_resl(cntl c, FILE* node, FILE* felm, FILE* propsg, FILE* npresl,
                        FILE* solution, FILE* resl_txt, FILE* eresl, FILE* volt1, FILE* volt2,
                        FILE* voltsol, int nvolte, FILE* log);

// Scalar node results: "sc-node-struct.tmp", "t-femr-solution.tmp";
// "sc-node-resl.txt", "sc-nresl-struct.tmp".
void esc_calc_node_resl(cntl c, FILE* node, FILE* solution, FILE* resl_txt, FILE* nresl,
                        FILE* log);

// Scalar element results; h0vect ("sc-h0vect-struct.tmp") when iswh0vect
// is 1.
void esc_calc_felm_resl(cntl c, FILE* node, FILE* felm, FILE* h0vect, FILE* solution,
                        FILE* resl_txt, FILE* eresl, FILE* log);

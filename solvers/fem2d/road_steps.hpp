// How the solver roads run the numbering and element-structure steps: each
// step's line "    === func. <name> ===", its files opened in order (a
// file that cannot be opened ends the run with the open error), the call,
// and the files closed again.
#pragma once

#include <cstdio>

#include "cntl.hpp"

// Run when iswnumb is 1, before the element centres: the node check (eddy
// current analyses), the numbering and the matrix index.
void eas_road_numbering(const cntl& c, FILE* log);
void eat_road_numbering(const cntl& c, FILE* log);
void esc_road_numbering(const cntl& c, FILE* log);

// Run in every solve, after the element centres: the element records.
void eas_road_felm_struct(const cntl& c, FILE* log);
void eat_road_felm_struct(const cntl& c, FILE* log);
void esc_road_felm_struct(const cntl& c, FILE* log);

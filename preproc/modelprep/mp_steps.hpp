// The steps of a modelprep run, in the order the run takes them.
#pragma once

#include <cstdio>

#include "mp_model.hpp"

// "Ana.csv" into m.ana and the material list.
void mp_rd_ana(mp_model& m);
// "Prop.csv", scanned anew for each listed material, into m.mats; the B-H
// tables go to bh (open). Columns must ascend.
void mp_rd_prop(mp_model& m, FILE* bh);
// maxprp before the mesh is read.
void mp_set_maxprp(mp_model& m);

struct MpText;
// "Model.msh" up to its node section: the counts, the count line and the
// "GRID" line skipped.
void mp_rd_mesh_counts(mp_model& m, MpText& t);
// The node and element sections; thermal flags, the first temperatures.
void mp_rd_mesh_nodes(mp_model& m, MpText& t);
void mp_rd_mesh_elems(mp_model& m, MpText& t);
// The node farthest from the centre of the bounding box (the first of a tie).
void mp_find_far_node(mp_model& m);
// The step's time segment (thermal mode).
void mp_find_segment(mp_model& m);
// Step above 0: thermal node temperatures from "sc-npresl-struct.tmp" and
// the means of the thermal elements.
void mp_rd_npresl(mp_model& m);

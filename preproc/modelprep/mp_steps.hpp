// The steps of a modelprep run, in the order the run takes them: every
// input is read and every value checked before the first output is written.
#pragma once

#include <cstdio>

#include "mp_model.hpp"


// "Ana.csv" into m.ana and the material list.
void mp_rd_ana(mp_model& m);
// "Prop.csv", scanned anew for each listed material, into m.mats. Columns
// must ascend.
void mp_rd_prop(mp_model& m);
// maxprp before the mesh is read (the value of "t-cntl-data.txt").
void mp_set_maxprp(mp_model& m);

struct MpText;
// "Model.msh": the counts, nodes and elements (thermal flags, the first
// temperatures). The parts of the read for the in-process tests:
void mp_rd_mesh(mp_model& m);
void mp_rd_mesh_counts(mp_model& m, MpText& t);
void mp_rd_mesh_nodes(mp_model& m, MpText& t);
void mp_rd_mesh_elems(mp_model& m, MpText& t);
// The node farthest from the centre of the bounding box (the first of a tie).
void mp_find_far_node(mp_model& m);
// The step's time segment (thermal mode).
void mp_find_segment(mp_model& m);
// Step above 0: thermal node temperatures from "sc-npresl-struct.tmp" and
// the means of the thermal elements.
void mp_rd_npresl(mp_model& m);
// Thermal mode: each thermal element's heat source from
// "pw-eresl-struct.tmp" (0 when the segment generates no heat).
void mp_rd_power(mp_model& m);
// Column, property number and the material values of every element at its
// temperature; the property lists (electromagnetic) or the boundary edges
// with their coefficients (thermal). A value that is not finite ends the run.
void mp_compute(mp_model& m);
// Whether nothing in the electromagnetic run fixes the level of the
// potential: the run is at frequency 0, no element conducts at its column,
// or every conducting element lies in a voltage region (whose grad-phi
// unknowns take up the level). Needs the columns of mp_compute, which holds
// the far node of such a planar run (`held_node`) and keeps the run's net
// coil current that the node would take back (`held_net_current`).
bool mp_level_free(const mp_model& m);
// The notes of the readers on standard error; the status stays.
void mp_say_notes(const mp_model& m);
// A note on standard error for each region of "Ana.csv" that no element of
// "Model.msh" carries (a mesh of another case); the status stays.
void mp_note_empty_regions(const mp_model& m);
// A note for each coil region of an electromagnetic run above frequency 0
// that carries current, conducts and has no voltage flag: its free eddy
// current flows against its J0, so it does not carry J0 times its area.
void mp_note_free_coils(const mp_model& m);

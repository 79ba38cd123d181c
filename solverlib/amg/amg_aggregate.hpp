// Attachment of every node to one coarse node, from the node prolongation.
#pragma once

// MKAGG[i] = the coarse column of node i's single prolongation entry; a node
// without neighbours and without entry gets 0. Any other row length cannot
// serve as an aggregation: IERR = 11030 with a line under tag, false.
bool amg_aggregate(const int* PN, const int* PC, const int* LNDX, int NDX, int* MKAGG,
                   const char* tag, int& IERR);

// The edge-matrix capacity of one coarsening step from param(21).
long long amg_mmsw(int ND, int NS, double p21, bool floor_negative);

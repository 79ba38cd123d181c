// Local-to-global transforms of a local coordinate system (t_lcs). A record
// whose system number is below 1 stands for the global system: the point and
// vector transforms then leave their input unchanged.
#pragma once

#include <span>

#include "model/lcs_record.hpp"

// Turns local coordinates of a point into global ones. Cartesian: (u, v, w);
// cylindrical: (radius, angle, axial), the angle in units of s radians
// (the node reader passes the degree factor).
//   p: input/output, 3 coordinates
void t_trans_lcs_point(std::span<double, 3> p, double s, const t_lcs& lcs);

// Turns local vector components into global ones. Cylindrical components
// are radial, tangential and axial at the global position p; a position
// within tol (squared distance) of the axis takes angle 0.
//   q: input/output, 3 components; p: input, global position
void t_trans_lcs_vector(std::span<double, 3> q, std::span<const double, 3> p,
                        double tol, const t_lcs& lcs);

// The matrix whose columns are the local unit directions at global position p
// in global components (global vector = r times local vector); the identity
// for a system number below 1.
//   r: output, 3 x 3 row by row; p: input, global position
void t_get_lcs_matrix(std::span<double, 9> r, std::span<const double, 3> p, double tol,
                      const t_lcs& lcs);

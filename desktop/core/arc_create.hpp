// Arc lines from the three arc dialogs: the arc computed from what was
// typed or picked, its end points reused or appended, the arc appended with
// 10 divisions, the frame's counts and the journal kept in step.
#pragma once

#include <array>

class ViewModel;

// x of points 1 to 3, y of points 1 to 3, z of points 1 to 3 (the dialog's
// nine doubles); a computed point is written back into its slots.
using ArcPoints = std::array<double, 9>;

// Status for the dialog's command: 1 done (or nothing to add: a store that
// refused a record has shown its message), else the refusal. Refused
// input changes nothing; points appended before a limit refusal stay.
// Every appended record is counted in the frame's ModelCounts and recorded
// on the journal (2 per point, -3 for the arc).

// Centre (point 1), start (2), end (3); the end only gives the direction,
// the arc's end point lies on the circle through the start. -2 radius
// below 1e-7, -3 swept angle below 0.001 degree, -4 the arc exists, -5
// 9999 points, -6 9999 lines, -7 start and end coincide.
int ArcCreateCentreStartEnd(ViewModel& view, ArcPoints& p);
// Centre (point 1), start (2) and the swept angle in degrees (0.001 to
// 359.999, else -1); the computed end goes into point 3. -2 radius below
// 1e-7, -3 the end meets the start, -4 the arc exists, -5 9999 points, -6
// 9999 lines.
int ArcCreateCentreStartAngle(ViewModel& view, ArcPoints& p, double angle);
// Start (point 1), end (2) and radius; the computed centre, on the side
// where the counter-clockwise arc is the shorter, goes into point 3. -2
// start and end coincide, -3 radius below half the chord, -4 swept angle
// below 0.001 degree, -5 the arc exists, -6 9999 points, -7 9999 lines.
int ArcCreateStartEndRadius(ViewModel& view, ArcPoints& p, double radius);

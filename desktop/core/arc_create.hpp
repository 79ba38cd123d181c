// Arc lines from the three arc dialogs: the arc computed from what was
// typed or picked, its end points reused or appended, the arc appended with
// 10 divisions, the frame's counts and the journal kept in step.
#pragma once

#include <array>

class ViewModel;

// x of points 1 to 3, y of points 1 to 3, z of points 1 to 3 (the dialog's
// nine doubles); a computed point is written back into its slots.
using ArcPoints = std::array<double, 9>;

// Status for the dialog's command: 1 done (or nothing to add), negative the
// refusals of each method.
// Centre, start, end.
int ArcCreateCentreStartEnd(ViewModel& view, ArcPoints& p);
// Centre, start and the swept angle in degrees.
int ArcCreateCentreStartAngle(ViewModel& view, ArcPoints& p, double angle);
// Start, end and radius.
int ArcCreateStartEndRadius(ViewModel& view, ArcPoints& p, double radius);

// Placeholder until arc creation lands.
#include "arc_create.hpp"

int ArcCreateCentreStartEnd(ViewModel&, ArcPoints&) { return 1; }
int ArcCreateCentreStartAngle(ViewModel&, ArcPoints&, double) { return 1; }
int ArcCreateStartEndRadius(ViewModel&, ArcPoints&, double) { return 1; }

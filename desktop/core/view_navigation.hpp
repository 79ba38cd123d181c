// The zoom arithmetic of the view: the trackbar position of a zoom value
// and back, the zoom limits and the wheel step. The literals are those the
// trackbar was laid out with (float values written as doubles).
#pragma once

#include <array>

// Visible half-extent of the view volume.
double HalfExtent(double view_size, double zoom);
// Zoom values outside -2.98 to 1.4979 brought to the nearer limit.
double ZoomLimit(double zoom);
// Trackbar position 0 to 1000 of a zoom value.
int SliderPosGet(double zoom);
// Zoom value of a trackbar position, limited.
double SliderZoom(int position);
// Zoom after a wheel turn of delta (120 a notch), limited.
double WheelZoom(double zoom, int delta);

// Orientation quaternion (w, x, y, z) of plane-sign index 0 to 3: none,
// x mirrored, y mirrored, both.
std::array<double, 4> ViewPlaneQuaternion(int plane);
// Column-major 4x4 rotation matrix of a unit quaternion (w, x, y, z).
std::array<double, 16> QuatToMatrix(const std::array<double, 4>& q);

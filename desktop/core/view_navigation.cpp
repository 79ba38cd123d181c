/*
 * Turns trackbar positions and wheel turns into a zoom value that ZoomLimit keeps in range, and
 * supplies the plane quaternions and the matrix made from them; no state is kept between calls.
 */
#include "view_navigation.hpp"

#include <cmath>

// Equals view_size * (1.5 - zoom), so it reaches zero at zoom 1.5; the 1.4979 ceiling keeps it
// positive for a positive view_size.
double HalfExtent(double view_size, double zoom) { return view_size * 1.5 - zoom * view_size; }

double ZoomLimit(double zoom)
{
    if (zoom >= 1.498)
        return 1.498 - 0.0001;
    if (zoom <= -2.98)
        return -2.98;
    return zoom;
}

int SliderPosGet(double zoom)
{
    if (zoom == 0)
        return 500;
    if (zoom > 0)
        return static_cast<int>(std::trunc((1.4999999 - zoom) / 0.0029999998));
    return static_cast<int>(std::trunc(500.0 - zoom / 0.00596));
}

double SliderZoom(int position)
{
    double z = 0;
    if (position < 500)
        z = 1.4999999 - 0.0029999998 * position;
    else if (position > 500)
        z = (position - 500) * -0.00596;
    return ZoomLimit(z);
}

double WheelZoom(double zoom, int delta)
{
    // One notch matches one trackbar step: 120 / 40000 = 0.003, and 120 / 20134 = about 0.00596.
    zoom += zoom >= 0 ? delta / 40000.0 : delta / 20134.0;
    return ZoomLimit(zoom);
}

std::array<double, 4> ViewPlaneQuaternion(int plane)
{
    switch (plane) {
    case 1:
        return {0, 0, 1, 0};
    case 2:
        return {0, -1, 0, 0};
    case 3:
        return {0, 0, 0, 1};
    default:
        return {1, 0, 0, 0};
    }
}

std::array<double, 16> QuatToMatrix(const std::array<double, 4>& q)
{
    auto [w, x, y, z] = q;
    return {1 - 2 * y * y - 2 * z * z, 2 * w * z + 2 * x * y, 2 * x * z - 2 * w * y, 0,
            2 * x * y - 2 * w * z, 1 - 2 * z * z - 2 * x * x, 2 * w * x + 2 * y * z, 0,
            2 * w * y + 2 * x * z, 2 * y * z - 2 * w * x, 1 - 2 * x * x - 2 * y * y, 0,
            0, 0, 0, 1};
}

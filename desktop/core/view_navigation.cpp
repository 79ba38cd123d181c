#include "view_navigation.hpp"

#include <cmath>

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
    zoom += zoom >= 0 ? delta / 40000.0 : delta / 20134.0;
    return ZoomLimit(zoom);
}

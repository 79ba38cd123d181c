/*
 * Computes the two rectangles of a print pass. PrintDibSize gives the size of the offscreen image,
 * and PrintDestination takes such a size and places it on the page.
 */
#include "print_fit.hpp"

#include <algorithm>

PrintRect PrintDibSize(int page_w, int page_h, int client_w, int client_h)
{
    PrintRect r{0, 0, page_w, page_h};
    if (client_w > 0 && client_h > 0) {
        float a = static_cast<float>(client_h) / static_cast<float>(client_w);
        if (r.height > r.width * a)
            r.height = static_cast<int>(r.width * a);
        else
            r.width = static_cast<int>(r.height / a);
    }
    // The product is taken as long long because int could overflow. Each pass quarters the pixels:
    // 6000 by 4000, 24 million, becomes 3000 by 2000.
    while (static_cast<long long>(r.width) * r.height > kPrintPixelLimit) {
        r.width /= 2;
        r.height /= 2;
    }
    return r;
}

PrintRect PrintDestination(int page_w, int page_h, int dib_w, int dib_h)
{
    PrintRect r;
    if (dib_w <= 0 || dib_h <= 0)
        return r;
    // The smaller of the two scales, so that neither side leaves the page.
    double scale = std::min(static_cast<double>(page_w) / dib_w, static_cast<double>(page_h) / dib_h);
    r.width = static_cast<int>(dib_w * scale);
    r.height = static_cast<int>(dib_h * scale);
    r.x = (page_w - r.width) / 2;
    r.y = (page_h - r.height) / 2;
    return r;
}

#include "mp_columns.hpp"

#include <cmath>

int mp_choose_column(std::span<const mp_column> cols, double t)
{
    int c = 0;
    double best = std::fabs(t - cols[0].temp);
    for (std::size_t i = 1; i < cols.size(); ++i)
        if (double d = std::fabs(t - cols[i].temp); d < best) {
            best = d;
            c = static_cast<int>(i);
        }
    return c;
}

double mp_interpolate(std::span<const mp_column> cols, double t, double mp_column::*field)
{
    std::size_t n = cols.size();
    if (n == 1)
        return cols[0].*field;
    std::size_t i = 0;
    while (i + 2 < n && t > cols[i + 1].temp)
        ++i;
    // Below the first column the base is column 1, so that the weight,
    // taken as a distance, extrapolates away from it.
    std::size_t base = t < cols[i].temp ? i + 1 : i;
    std::size_t other = base == i ? i + 1 : i;
    double span = std::fabs(cols[other].temp - cols[base].temp);
    double vb = cols[base].*field;
    if (span < 1e-6)
        return vb;
    return vb + (std::fabs(t - cols[base].temp) / span) * (cols[other].*field - vb);
}

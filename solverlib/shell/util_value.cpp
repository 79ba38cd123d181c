// Tests for values that are not finite, and the searches of the argument
// checks.
#include <cmath>

#include "orx_util.hpp"
#include "shell_variant.hpp"

namespace {

// Smallest and largest key(v) over n values, both from values[0]; a bad
// value ends the search with min and max set to it. No values: both 0, and
// nothing is read.
template <class T, class Key, class Bad>
void min_max(const T* values, int n, T& min, T& max, Key key, Bad bad)
{
    if (n <= 0) {
        min = max = T{};
        return;
    }
    min = max = key(values[0]);
    for (int i = 0; i < n; ++i) {
        if (bad(values[i])) {
            min = max = values[i];
            return;
        }
        T k = key(values[i]);
        if (k < min)
            min = k;
        if (k > max)
            max = k;
    }
}

} // namespace

extern "C" {

int isfperrs(const float* value)
{
    return std::isfinite(*value) ? 0 : 1;
}

int isfperrd(const double* value)
{
    return std::isfinite(*value) ? 0 : 1;
}

int ISFPERRD(const double* value)
{
    return isfperrd(value);
}

int isfperrcd(const double* value)
{
    return isfperrd(&value[0]) | isfperrd(&value[1]);
}

void MinMaxInt(const int* values, const int* n, int* min, int* max)
{
    min_max(values, *n, *min, *max, [](int v) { return v; }, [](int) { return false; });
}

void MinMaxFloat(const float* values, const int* n, float* min, float* max)
{
    // orxamgd's search compares magnitudes, the others signed values.
    min_max(values, *n, *min, *max,
            [](float v) { return orx_variant::orxamgd ? std::fabs(v) : v; },
            [](const float& v) { return isfperrs(&v) != 0; });
}

void MinMaxDouble(const double* values, const int* n, double* min, double* max)
{
    min_max(values, *n, *min, *max, [](double v) { return std::fabs(v); },
            [](const double& v) { return isfperrd(&v) != 0; });
}

void MinMaxComplex(const double* values, const int* n, double* min, double* max)
{
    if (*n <= 0) {
        min[0] = min[1] = max[0] = max[1] = 0.0;
        return;
    }
    min[0] = max[0] = values[0];
    min[1] = max[1] = values[1];
    for (int i = 0; i < *n; ++i) {
        const double* v = &values[2 * i];
        if (isfperrcd(v)) {
            min[0] = max[0] = v[0];
            min[1] = max[1] = v[1];
            return;
        }
        if (v[0] > max[0] && v[1] > max[1]) {
            max[0] = v[0];
            max[1] = v[1];
        }
        if (v[0] < min[0] && v[1] < min[1]) {
            min[0] = v[0];
            min[1] = v[1];
        }
    }
}

} // extern "C"

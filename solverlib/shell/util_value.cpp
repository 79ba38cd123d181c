// Tests for values that are not finite, and the searches of the argument
// checks.
#include <cmath>

#include "orx_util.hpp"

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
    *min = values[0];
    *max = values[0];
    for (int i = 1; i < *n; ++i) {
        if (values[i] < *min)
            *min = values[i];
        if (values[i] > *max)
            *max = values[i];
    }
}

void MinMaxFloat(const float* values, const int* n, float* min, float* max)
{
    *min = values[0];
    *max = values[0];
    for (int i = 0; i < *n; ++i) {
        if (isfperrs(&values[i])) {
            *min = *max = values[i];
            return;
        }
        if (values[i] < *min)
            *min = values[i];
        if (values[i] > *max)
            *max = values[i];
    }
}

void MinMaxDouble(const double* values, const int* n, double* min, double* max)
{
    *min = std::fabs(values[0]);
    *max = *min;
    for (int i = 0; i < *n; ++i) {
        if (isfperrd(&values[i])) {
            *min = *max = values[i];
            return;
        }
        double a = std::fabs(values[i]);
        if (a < *min)
            *min = a;
        if (a > *max)
            *max = a;
    }
}

void MinMaxComplex(const double* values, const int* n, double* min, double* max)
{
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

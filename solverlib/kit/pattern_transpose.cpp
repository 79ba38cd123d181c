// Transposed and symmetrized patterns in row-pointer form.
#include "kit_pattern.hpp"

extern "C" {

// Counts the entries of each column, turns the counts into 1-based row starts, then scatters the
// rows using W as the next free positions. Rows are read in rising order, so the column numbers
// within a transposed row rise too.
void cr_transp(const int* IA, const int* JA, int* IAT, int* JAT, int* W, const int* N)
{
    const int n = *N;
    for (int j = 0; j <= n; ++j)
        IAT[j] = 0;
    // Column c is counted in IAT[c], one slot past its own start; column counts 2 and 1 become the
    // starts 1, 3, 4.
    for (int k = 0; k < IA[n] - 1; ++k)
        ++IAT[JA[k]];
    IAT[0] = 1;
    for (int j = 0; j < n; ++j)
        IAT[j + 1] += IAT[j];
    for (int j = 0; j < n; ++j)
        W[j] = IAT[j];
    for (int i = 0; i < n; ++i)
        for (int k = IA[i] - 1; k < IA[i + 1] - 1; ++k) {
            const int j = JA[k] - 1;
            JAT[W[j] - 1] = i + 1;
            ++W[j];
        }
}

void cr_lnds(const int* IA, const int* JA, const int* IAT, const int* JAT, int* IPS, int* W,
             const int* N)
{
    const int n = *N;
    for (int j = 0; j < n; ++j)
        W[j] = 0;
    IPS[0] = 1;
    for (int i = 0; i < n; ++i) {
        for (int k = IA[i] - 1; k < IA[i + 1] - 1; ++k)
            W[JA[k] - 1] = k + 1;
        int c = 0;
        for (int m = IAT[i] - 1; m < IAT[i + 1] - 1; ++m)
            if (W[JAT[m] - 1] == 0)
                ++c;
        // A row with columns 1, 3 whose transposed row has 1, 2 gets length 2 + 1 = 3.
        IPS[i + 1] = IPS[i] + (IA[i + 1] - IA[i]) + c;
        for (int k = IA[i] - 1; k < IA[i + 1] - 1; ++k)
            W[JA[k] - 1] = 0;
    }
}

void cr_lnts(const int* IA, const int* JA, const int* IAT, const int* JAT, int* JAS, int* W,
             const int* N)
{
    const int n = *N;
    for (int j = 0; j < n; ++j)
        W[j] = 0;
    int at = 0;
    for (int i = 0; i < n; ++i) {
        for (int k = IA[i] - 1; k < IA[i + 1] - 1; ++k) {
            JAS[at++] = JA[k];
            W[JA[k] - 1] = 1;
        }
        // This must use the same test as cr_lnds, or JAS drifts from the starts in IPS.
        for (int m = IAT[i] - 1; m < IAT[i + 1] - 1; ++m)
            if (W[JAT[m] - 1] == 0)
                JAS[at++] = JAT[m];
        for (int k = IA[i] - 1; k < IA[i + 1] - 1; ++k)
            W[JA[k] - 1] = 0;
    }
}

} // extern "C"

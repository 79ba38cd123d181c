// Mesh finishing: smoothing of the movable nodes, removal of the outside
// elements with the rest ordered by region, and the neighbour check.
#include "dm_mesh.hpp"

#include <algorithm>

void laplas(DmMesh& d)
{
    const double least = static_cast<double>(1e-15f);
    for (int pass = 0; pass < 5; ++pass)
        for (int i = 1; i <= d.nnode; ++i) {
            if (d.bflag[i] != 0)
                continue;
            double ox = d.x[i], oy = d.y[i];
            if (!fan_centroid(d, i, d.x[i], d.y[i]))
                continue;
            for (int t : d.nel[i])
                if (area(d, t) <= least) {
                    d.x[i] = ox;
                    d.y[i] = oy;
                    break;
                }
        }
}

// Rows c and i change places; every link to either follows its element.
static void exchange(DmMesh& d, int c, int i)
{
    auto other = [&](int n) { return n == c ? i : n == i ? c : n; };
    std::swap(d.v[c], d.v[i]);
    std::swap(d.nb[c], d.nb[i]);
    std::swap(d.reg[c], d.reg[i]);
    std::array<int, 6> near{};
    int k = 0;
    for (int row : {c, i})
        for (int n : d.nb[row])
            if (n != 0) {
                int now = other(n);
                if (std::find(near.begin(), near.begin() + k, now) == near.begin() + k)
                    near[k++] = now;
            }
    for (int t = 0; t < k; ++t)
        for (int& n : d.nb[near[t]])
            n = other(n);
}

void remove(DmMesh& d)
{
    int c = 0;
    for (int r = 1; r <= d.nex; ++r)
        for (int i = c + 1; i <= d.nelem; ++i)
            if (d.reg[i] == r) {
                ++c;
                if (c != i)
                    exchange(d, c, i);
            }
    for (int i = 1; i <= c; ++i)
        for (int& n : d.nb[i])
            if (n > c)
                n = 0;
    for (int i = c + 1; i <= d.nelem; ++i) {
        d.v[i] = {0, 0, 0};
        d.nb[i] = {0, 0, 0};
    }
    d.nelem = c;
}

void check(const DmMesh& d)
{
    for (int i = 1; i <= d.nelem; ++i)
        for (int k = 0; k < 3; ++k) {
            int n = d.nb[i][k];
            if (n == 0)
                continue;
            int m = 0;
            while (m < 3 && d.nb[n][m] != i)
                ++m;
            if (m == 3)
                dm_stop(" ***error in subroutine check***", " ***adjacent element not found*** ");
            if (d.v[n][m] != d.v[i][(k + 1) % 3] || d.v[n][(m + 1) % 3] != d.v[i][k])
                dm_stop(" ***error in subroutine check***", " ***jac is wrong***");
        }
}

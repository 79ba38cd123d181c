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

// The rows of each region r in turn are gathered from the first free row
// on: each element of region r met in the scan changes places with the row
// it is given, and every link follows its element. The exchanges are played
// on the row order alone; the rows and links are moved once at the end.
void remove(DmMesh& d)
{
    const int n = d.nelem;
    std::vector<int> at(static_cast<std::size_t>(n) + 1);    // row -> element
    std::vector<int> row(static_cast<std::size_t>(n) + 1);   // element -> row
    for (int i = 0; i <= n; ++i)
        at[i] = row[i] = i;
    int c = 0;
    for (int r = 1; r <= d.nex; ++r)
        for (int i = c + 1; i <= n; ++i)
            if (d.reg[at[i]] == r) {
                ++c;
                if (c != i) {
                    std::swap(at[c], at[i]);
                    row[at[c]] = c;
                    row[at[i]] = i;
                }
            }
    std::vector<std::array<int, 3>> v(d.v.begin(), d.v.begin() + n + 1);
    std::vector<std::array<int, 3>> nb(d.nb.begin(), d.nb.begin() + n + 1);
    std::vector<int> reg(d.reg.begin(), d.reg.begin() + n + 1);
    for (int i = 1; i <= n; ++i) {
        const int e = at[i];
        d.reg[i] = reg[e];
        if (i > c) {
            d.v[i] = {0, 0, 0};
            d.nb[i] = {0, 0, 0};
            continue;
        }
        d.v[i] = v[e];
        // A link to a dropped element: that edge is on the outer boundary now.
        for (int k = 0; k < 3; ++k) {
            const int to = nb[e][k] == 0 ? 0 : row[nb[e][k]];
            d.nb[i][k] = to > c ? 0 : to;
        }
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

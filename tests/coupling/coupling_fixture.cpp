/*
 * Builds the byte images of the struct files from in-memory models, appending fields in file order
 * without padding of their own. Record lists end with a zero where the next record's first field
 * would stand, so no real record may begin with zero. Table points and index rows carry a count
 * instead.
 */
#include "coupling_fixture.hpp"

#include <cstring>

namespace coupling_test {

std::string Data2::bytes() const
{
    Bytes b;
    b.i32(maxvlt).i32(nvoltg).i32(nvoltv).i32(nvoltve).i32(nvoltm);
    for (auto [g, iug] : grads)
        b.i32(g).i32(iug);
    b.i32(0);
    for (const Branch& e : branches) {
        b.i32(e.novlt).i32(e.iuv);
        for (double v : e.constv)
            b.f64(v);
        b.i32(e.icon[0]).i32(e.icon[1]);
    }
    b.i32(0);
    for (auto [n, ium] : nodes)
        b.i32(n).i32(ium);
    b.i32(0);
    b.i32(maxtdat_diod).i32(itermax_diod).f64(eps_diod);
    // With maxtdat_diod at 0 the output ends after eps_diod, and any diodes or tables filled in
    // are dropped.
    if (maxtdat_diod > 0) {
        for (const Diode& d : diodes)
            b.i32(d.novlt).i32(d.table).i32(d.isign);
        b.i32(0);
        for (const Table& t : tables) {
            b.i32(t.table).i32(static_cast<int>(t.pts.size()));
            for (const t_volt_vi& p : t.pts)
                b.f64(p.v).f64(p.i);
        }
        b.i32(0);
    }
    return b.s;
}

std::string data1_bytes(int maxvlt, const std::vector<Prop1>& props)
{
    Bytes b;
    b.i32(maxvlt);
    for (const Prop1& p : props) {
        b.i32(p.nop).i32(p.iswvlt).i32(p.ngrad);
        // Such a property is just its three integers, with no branch list and no closing zero.
        if (p.iswvlt != 1)
            continue;
        for (const Edge1& e : p.edges)
            b.i32(e.novlt).i32(e.iswjh).f64(e.n[0]).f64(e.n[1]).f64(e.n[2]).i32(e.lnon).i32(0);
        b.i32(0);
    }
    b.i32(0);
    return b.s;
}

std::string lcs_end_bytes()
{
    return std::string(104, '\0');
}

std::string cntr_bytes(const std::vector<std::pair<int, std::pair<double, double>>>& elems)
{
    Bytes b;
    for (const auto& [noe, xy] : elems)
        b.i32(noe).f64(xy.first).f64(xy.second).f64(0.0);
    b.i32(0);
    return b.s;
}

std::string full_index_bytes(int ndim)
{
    Bytes b;
    b.i32(ndim);
    for (int r = 0; r < ndim; ++r) {
        // Row r holds only columns r and up: ndim 3 gives 3, then 3 0 1 2, 2 1 2, 1 2, then 3.
        b.i32(ndim - r);
        for (int k = r; k < ndim; ++k)
            b.i32(k);
    }
    b.i32(ndim);
    return b.s;
}

} // namespace coupling_test

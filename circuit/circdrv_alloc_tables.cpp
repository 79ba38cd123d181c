/*
 * Sizes the circuit tables at two moments. Those bounded by the branch limit are allocated at
 * once, so the header must have set maxvlt and maxtdat_diod before; those kept per property start
 * empty and grow as property numbers turn up in the input.
 */
#include "circdrv_tables.hpp"

#include <cstdint>
#include <new>

#include "circuit/alloc_or_fail.hpp"

void circdrv_alloc_tables(circdrv_tables& t, FILE* log)
{
    const std::int64_t maxvlt = t.maxvlt;
    // The property tables grow with the properties read.
    t.iswvlt_prp.clear();
    t.ngrad_prp.clear();
    t.iswjh_prp.clear();
    t.nvect_prp.clear();
    t.line_prp.clear();
    t_alloc_or_fail(t.const_vlt, t_size_prod(maxvlt, t_volt_nconst), "const_vlt", log);
    t_alloc_or_fail(t.iconnec_vlt, t_size_prod(maxvlt, 2), "iconnec_vlt", log);
    t_alloc_or_fail(t.iref_grd, maxvlt, "iref_grd", log);
    t_alloc_or_fail(t.iu_grd, maxvlt, "iu_grd", log);
    t_alloc_or_fail(t.iref_vlt, maxvlt, "iref_vlt", log);
    t_alloc_or_fail(t.idef_vlt, maxvlt, "idef_vlt", log);
    t_alloc_or_fail(t.line_def_vlt, maxvlt, "line_def_vlt", log);
    t_alloc_or_fail(t.line_ref_vlt, maxvlt, "line_ref_vlt", log);
    t_alloc_or_fail(t.iu_vlt, maxvlt, "iu_vlt", log);
    t_alloc_or_fail(t.nref_vltm, maxvlt, "nref_vltm", log);
    t_alloc_or_fail(t.iu_vltm, maxvlt, "iu_vltm", log);
    // Without diode points these tables are not allocated here, and the reader tests the same
    // limit before it touches them.
    if (t.maxtdat_diod > 0) {
        t_alloc_or_fail(t.not_diod_vlt, maxvlt, "not_diod_vlt", log);
        t_alloc_or_fail(t.isign_diod_vlt, maxvlt, "isign_diod_vlt", log);
        t_alloc_or_fail(t.table_diod, t_size_prod(maxvlt, t.maxtdat_diod), "table_diod", log);
        t_alloc_or_fail(t.notable_diod, maxvlt, "notable_diod", log);
    }
}

namespace {

// Sizes v to n zero-filled entries, keeping what it holds; a failure logs
// "Can't allocate" as the first allocation does.
template <class T>
void grow_or_fail(std::vector<T>& v, std::int64_t n, const char* name, FILE* log)
{
    // The sign is tested first, since a negative n would turn into a huge unsigned size.
    if (n < 0 || static_cast<std::uint64_t>(n) > v.max_size())
        t_fail(log, "      Error. Can't allocate (%s).\n", name);
    // Never shrinks: property 3 read after property 7 leaves the tables as they are.
    if (static_cast<std::size_t>(n) <= v.size())
        return;
    try {
        v.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        t_fail(log, "      Error. Can't allocate (%s).\n", name);
    }
}

} // namespace

void circdrv_grow_props(circdrv_tables& t, int nop, FILE* log)
{
    // One size speaks for all five tables, because they only grow together, below.
    if (static_cast<std::size_t>(nop) <= t.iswvlt_prp.size())
        return;
    // One entry for each pair of property and branch: property 5 with maxvlt 10 needs 50. Numbers
    // skipped in the input keep zeros, which means coupling 0, not coupled.
    const std::int64_t pb = t_size_prod(nop, t.maxvlt);
    grow_or_fail(t.iswvlt_prp, nop, "iswvlt_prp", log);
    grow_or_fail(t.ngrad_prp, nop, "ngrad_prp", log);
    grow_or_fail(t.line_prp, nop, "line_prp", log);
    grow_or_fail(t.iswjh_prp, pb, "iswjh_prp", log);
    grow_or_fail(t.nvect_prp, pb, "nvect_prp", log);
}

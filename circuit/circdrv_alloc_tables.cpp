#include "circdrv_tables.hpp"

#include "circuit/alloc_or_fail.hpp"

void circdrv_alloc_tables(circdrv_tables& t, FILE* log)
{
    const std::int64_t maxprp = t.cc.maxprp;
    const std::int64_t maxvlt = t.maxvlt;
    const std::int64_t pb = t_size_prod(maxprp, maxvlt);
    t_alloc_or_fail(t.iswvlt_prp, maxprp, "iswvlt_prp", log);
    t_alloc_or_fail(t.ngrad_prp, maxprp, "ngrad_prp", log);
    t_alloc_or_fail(t.iswjh_prp, pb, "iswjh_prp", log);
    t_alloc_or_fail(t.nvect_prp, pb, "nvect_prp", log);
    t_alloc_or_fail(t.const_vlt, t_size_prod(maxvlt, t_volt_nconst), "const_vlt", log);
    t_alloc_or_fail(t.iconnec_vlt, t_size_prod(maxvlt, 2), "iconnec_vlt", log);
    t_alloc_or_fail(t.iref_grd, maxvlt, "iref_grd", log);
    t_alloc_or_fail(t.iu_grd, maxvlt, "iu_grd", log);
    t_alloc_or_fail(t.iref_vlt, maxvlt, "iref_vlt", log);
    t_alloc_or_fail(t.idef_vlt, maxvlt, "idef_vlt", log);
    t_alloc_or_fail(t.iu_vlt, maxvlt, "iu_vlt", log);
    t_alloc_or_fail(t.nref_vltm, maxvlt, "nref_vltm", log);
    t_alloc_or_fail(t.iu_vltm, maxvlt, "iu_vltm", log);
    if (t.maxtdat_diod > 0) {
        t_alloc_or_fail(t.not_diod_vlt, maxvlt, "not_diod_vlt", log);
        t_alloc_or_fail(t.isign_diod_vlt, maxvlt, "isign_diod_vlt", log);
        t_alloc_or_fail(t.table_diod, t_size_prod(maxvlt, t.maxtdat_diod), "table_diod", log);
        t_alloc_or_fail(t.notable_diod, maxvlt, "notable_diod", log);
    }
}

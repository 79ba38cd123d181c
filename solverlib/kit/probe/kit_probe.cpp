// One kit build's table.
#include "kit_probe.hpp"


extern "C" __attribute__((visibility("default"))) const KitProbe* kit_probe_table()
{
    // Aggregate initialization goes by position, so this order must match KitProbe's members;
    // static storage keeps the returned pointer valid.
    static const KitProbe table{
        KIT_PROBE_BUILD,
        ctlmg_sns,    mgsorinnl_sns, sorinnlkn_sns, sorinnlt_sns, sorin_dns,
        mkres_cns22,  xchk_cns22,    inptprmw_sst,  inptprmw_sns, resltw_sst,
        resltw_sns,   selka::kit::set_info_clock};
    return &table;
}

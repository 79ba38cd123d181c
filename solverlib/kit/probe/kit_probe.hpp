// The table of kit routines a test module exports, one module per kit build.
#pragma once

#include "kit_checks.hpp"
#include "kit_relax.hpp"
#include "kit_relax_nl.hpp"
#include "kit_residuals.hpp"
#include "kit_writers.hpp"

struct KitProbe {
    const char* build;
    decltype(&::ctlmg_sns) ctlmg;
    decltype(&::mgsorinnl_sns) mgsorinnl;
    decltype(&::sorinnlkn_sns) sorinnlkn;
    decltype(&::sorinnlt_sns) sorinnlt;
    decltype(&::sorin_dns) sorin_dns;
    decltype(&::mkres_cns22) mkres_cns22;
    decltype(&::xchk_cns22) xchk_cns22;
    decltype(&::inptprmw_sst) inptprmw_sst;
    decltype(&::inptprmw_sns) inptprmw_sns;
    decltype(&::resltw_sst) resltw_sst;
    decltype(&::resltw_sns) resltw_sns;
    decltype(&selka::kit::set_info_clock) set_info_clock;
};

extern "C" const KitProbe* kit_probe_table();

// The table of the orxamg4ed build ("orx") or of zcgsolv's ("zcg"); the
// module is loaded once and kept.
const KitProbe& kit_probe(const char* build);

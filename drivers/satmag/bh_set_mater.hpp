// The material update: renews the permeability tensor of every element with
// a B-H table from the latest solver results and measures how far the
// solver's B lies from the renewed law.
#pragma once

#include <cstdio>

#include "cntl.hpp"

// The open streams of one update, in the order the driver opens them.
// Optional ones are nullptr when their switch is 0.
struct bh_mater_files {
    FILE* iswtv = nullptr;      // "bh-prop-iswtv.tmp" (read)
    FILE* table = nullptr;      // "bh-table-data.tmp" (read)
    FILE* elems = nullptr;      // "t-felms-struct.tmp" (index -1) or the kind's element results (read)
    FILE* lcs = nullptr;        // "t-lcs-struct.tmp" (read)
    FILE* cntr = nullptr;       // "t-felm-cntr.tmp" (read)
    FILE* aniso = nullptr;      // "bh-anisocoef-data.tmp" (read, iswflac 1)
    FILE* tableh = nullptr;     // "bh-tableh-data.tmp" (read, iswflth 1)
    FILE* href_org = nullptr;   // "bh-anisocoef-hrefer.org" (read, reference switch 1)
    FILE* href_tmp = nullptr;   // "bh-anisocoef-hrefer.tmp" (written, iswflac 1)
    FILE* hys = nullptr;        // "hs-fehys-hresl.tmp" (written, iswflth 1)
    FILE* proptv = nullptr;     // the kind's tensor file (written)
    FILE* rens = nullptr;       // "bh-rensmatr-switch.tmp" (written)
};

// Element results file and tensor file of an analysis kind (0, 1, 2).
const char* bh_eresl_file_name(int kind);
const char* bh_proptv_file_name(int kind);

// One update. iter: -1 for the initial material (H = 0, element list from
// "t-felms-struct.tmp"), k - 1 after solver run k. eps_bh: output, the
// convergence measure, set only for iter >= 0. iswref: 1 when the ".org"
// reference file is open.
void bh_set_mater(int iter, double* eps_bh, cntl c, int iswflac, int iswflth, int iswref,
                  const bh_mater_files& f, FILE* log);

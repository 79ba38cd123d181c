/*
 * Performs one material update: opens the files it needs, hands them to bh_set_mater as one set,
 * closes them and returns the convergence measure. The initial update (iter below 0) also settles
 * which optional inputs exist, and the switches in opt carry that answer to the later ones.
 */
#include <initializer_list>
#include <cstdio>

#include "bh_set_mater.hpp"
#include "log_lines.hpp"
#include "written_files.hpp"
#include "satmag_steps.hpp"

namespace {

// An optional input of the initial update: absent, it only logs a note
// and switches its use off for the whole run.
FILE* open_optional(const char* name, int& isw, int iter, FILE* log)
{
    if (isw == 0)
        return nullptr;
    // An input found at the initial update has to be there in every later one; its loss ends the
    // run instead of quietly changing the material model.
    if (iter >= 0)
        return t_open_or_fail(name, "rb", log);
    FILE* fp = t_fopen_optional(name, "rb");
    if (fp == nullptr) {
        t_log_note_cant_open(log, name);
        isw = 0;
    }
    return fp;
}

void close_if_open(FILE* fp)
{
    if (fp != nullptr)
        std::fclose(fp);
}

} // namespace

double satmag_update(int iter, const cntl& c, satmag_optional& opt, FILE* log)
{
    const int kind = c.isw_analysis;
    bh_mater_files f;
    f.iswtv = t_open_or_fail("bh-prop-iswtv.tmp", "rb", log);
    f.table = t_open_or_fail("bh-table-data.tmp", "rb", log);
    // Before the first solve there is no field, so the elements come from the model; later updates
    // read the solver's element results.
    f.elems = t_open_or_fail(iter < 0 ? "t-felms-struct.tmp" : bh_eresl_file_name(kind), "rb",
                             log);
    f.lcs = t_open_or_fail("t-lcs-struct.tmp", "rb", log);
    f.cntr = t_open_or_fail("t-felm-cntr.tmp", "rb", log);
    f.aniso = open_optional("bh-anisocoef-data.tmp", opt.iswflac, iter, log);
    f.tableh = open_optional("bh-tableh-data.tmp", opt.iswflth, iter, log);
    int iswref = 0;
    // Tested only after open_optional, which may just have cleared the switch.
    if (opt.iswflac == 1) {
        // Looked for anew at each update; without it iswref stays 0, and the .tmp file is written
        // either way.
        f.href_org = t_fopen_optional("bh-anisocoef-hrefer.org", "rb");
        if (f.href_org == nullptr)
            t_log_note_cant_open(log, "bh-anisocoef-hrefer.org");
        else
            iswref = 1;
        f.href_tmp = t_open_result("bh-anisocoef-hrefer.tmp", "wb", log);
    }
    if (opt.iswflth == 1)
        f.hys = t_open_result("hs-fehys-hresl.tmp", "wb", log);
    f.proptv = t_open_result(bh_proptv_file_name(kind), "wb", log);
    f.rens = t_open_result("bh-rensmatr-switch.tmp", "wb", log);

    double eps_bh = 0.0;
    bh_set_mater(iter, &eps_bh, c, opt.iswflac, opt.iswflth, iswref, f, log);

    // Optional inputs may be null here, and fclose must not be given a null pointer.
    for (FILE* fp : {f.iswtv, f.table, f.elems, f.lcs, f.cntr, f.aniso, f.tableh, f.href_org})
        close_if_open(fp);
    for (FILE* fp : {f.href_tmp, f.hys, f.proptv, f.rens})
        t_close_file(fp, log);   // those opened; checked
    return eps_bh;
}

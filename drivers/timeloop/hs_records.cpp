/*
 * Reads the element switch records and the field history in step with a caller that walks the
 * elements. hs_rd_fehys_rec delivers one element and tells the loop when to stop; the caller then
 * takes that element's number from the history through hs_rd_record_noe and calls hs_rd_record_dir
 * once per switched direction, in rising k. The history has no end mark, so the repeated noe and k
 * are what reveal that the two files have drifted apart.
 */
#include "hs_records.hpp"

#include "fatal.hpp"
#include "log_lines.hpp"
#include "struct_io.hpp"

namespace {

constexpr const char* fehys = "hs-fehys-switch.tmp";

void rd_i32(FILE* fp, std::int32_t& v, const char* tag, FILE* log)
{
    if (!t_read_i32(fp, v))
        t_fail(log, "      Error. in %s(r:%s).\n", fehys, tag);
}

// Errors about the whole element leave k at -1 and log noe alone; 0 is a real direction, hence the
// test k < 0.
[[noreturn]] void fail_record(FILE* log, const char* what, const char* why, int noe, int k = -1)
{
    std::fputs(what, log);
    if (why != nullptr)
        std::fputs(why, log);
    if (k < 0)
        std::fprintf(log, "             noe = %d \n", noe);
    else
        std::fprintf(log, "             noe = %d  k = %d \n", noe, k);
    t_exit_fatal();
}

} // namespace

bool hs_rd_fehys_rec(const cntl& c, FILE* fp, hs_fehys_rec& r, int& count, FILE* log)
{
    // With maxfelm 5, four elements plus the end record fit; a fifth element is still read, but
    // the call after it fails.
    if (++count > c.maxfelm)
        t_fail_no_end_data(log, fehys, "noe", "maxfelm");
    rd_i32(fp, r.noe, "noe", log);
    if (r.noe == 0)
        return false;
    rd_i32(fp, r.nop, "nop", log);
    rd_i32(fp, r.notbl, "not", log);
    rd_i32(fp, r.iswh, "iswh", log);
    // The file holds lnoi and iswhys just for iswh 1. Otherwise r keeps those of an earlier
    // record, so test iswh before using them.
    if (r.iswh == 1) {
        if (r.notbl < 1 || r.notbl > c.maxprp)
            t_fail(log, "      Error. table no. over the limit. nop = %d \n", r.nop);
        rd_i32(fp, r.lnoi, "lnoi", log);
        for (std::int32_t& s : r.iswhys)
            if (!t_read_i32(fp, s))
                t_fail(log, "      Error. in %s(r:iswhys). \n", fehys);
    }
    return true;
}

void hs_rd_record_noe(FILE* org, int noe, FILE* log)
{
    std::int32_t v = 0;
    if (!t_read_i32(org, v))
        fail_record(log, "      Error. in hs-record-data.org(r-noe).\n", nullptr, noe);
    if (v != noe)
        fail_record(log, "      Error. in hs-record-data.org(r-noe).\n",
                    "             noe is different from hs-fehys-switch.tmp. \n", noe);
}

void hs_rd_record_dir(FILE* org, int noe, int k, int max_nstep, std::vector<double>& hh,
                      FILE* log)
{
    std::int32_t kk = 0, nstep = 0;
    if (!t_read_i32(org, kk))
        fail_record(log, "      Error. in hs-record-data.org(r-k).\n", nullptr, noe, k);
    if (kk != k)
        fail_record(log, "      Error. in hs-record-data.org(r-k).\n",
                    "             k is different from hs-fehys-switch.tmp. \n", noe, k);
    if (!t_read_i32(org, nstep))
        fail_record(log, "      Error. in hs-record-data.org(r-nstep).\n", nullptr, noe, k);
    // Checked before the resize, so a corrupt count cannot drive the allocation.
    if (nstep < 1 || nstep > max_nstep)
        fail_record(log, "      Error. in hs-record-data.org(r-nstep).\n",
                    "             nstep exceed the limit. \n", noe, k);
    // hh was sized for maxtdat values; nstep stays within it.
    hh.resize(static_cast<std::size_t>(nstep));
    if (!t_read_array(org, hh.data(), hh.size()))
        fail_record(log, "      Error. in hs-record-data.org(r-hhstep).\n", nullptr, noe, k);
    t_check_finite_values(hh.data(), hh.size(), "hs-record-data.org", "r-hhstep", log);
}

// The pools of the coarse hierarchy: capacities, allocation under the
// memory limit and the level fence.
#include "pools.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "amg.hpp"
#include "amg_line.hpp"
#include "amg_work.hpp"
#include "orx_util.hpp"

namespace {

// Decides how many coarse levels a solve keeps by comparing running totals of their sizes with
// pool capacities. amgd_fence_levels first has amgd_pools_take size and allocate the pools from
// level 1, then has amgd_pools_place walk the levels and cut the store at the first that does not
// fit. The level data is not copied into the pools; only their capacities matter to the walk.
// Failed allocations empty the store, while a full pool is just a warning and a shorter hierarchy.
constexpr const char* tag = "amgsetup_dns2";
constexpr int code_repaired = 1200;
constexpr int code_mmd2 = 1040;
constexpr int code_mms2 = 1041;
constexpr int code_transfer = 1043;
constexpr int code_level_limit = 1046;
constexpr int code_mmdcf2 = 1047;

void raise(int& IERR, int code)
{
    IERR = std::max(IERR, code);
}

bool fail_alloc(int& IERR)
{
    raise(IERR, amg_err_alloc);
    amg_code_line(tag, amg_err_alloc);
    return false;
}

// count * factor truncated, at most INT_MAX entries (pool positions are
// ints), at least 0.
std::int64_t capacity(std::int64_t count, double factor)
{
    const double v = static_cast<double>(count) * factor;
    // Written as a negated test so that a NaN product also gives 0. The upper bound is checked in
    // double before the cast, which could not represent a larger value.
    if (!(v > 0.0))
        return 0;
    return v >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<std::int64_t>(v);
}

template <class T>
bool take(amgd_block& b, std::int64_t n)
{
    // The old block is freed before the new request, so the two never take memory together. A
    // request for no entries succeeds and leaves the block empty.
    b.data.reset();
    b.size = 0;
    if (n <= 0)
        return true;
    std::int64_t bytes = 0;
    if (!amg_take_allowed() || __builtin_mul_overflow(n, static_cast<std::int64_t>(sizeof(T)), &bytes))
        return false;
    // malloc, not a value-initialised list: the pages stay untouched.
    b.data.reset(std::malloc(static_cast<std::size_t>(bytes)));
    if (b.data == nullptr)
        return false;
    b.size = n;
    return true;
}

// A pool factor that leaves no room for level 1 itself (below 1, NaN or
// infinite) is replaced by the default.
void repair_factor(double* param, int slot, double value, int& IERR)
{
    const double f = param[slot - 1];
    if (std::isfinite(f) && f >= 1.0)
        return;
    // The default goes into param itself, so the capacities computed afterwards read the repaired
    // factor.
    param[slot - 1] = value;
    raise(IERR, code_repaired);
    char text[64];
    std::snprintf(text, sizeof text, "invalid param(%d). set param(%d)=%g", slot, slot, value);
    amg_code_line(tag, code_repaired, text, true);
}

// "too small <pool>." right-aligned in 17 characters, the capacity and the
// end position needed in 9 each.
void too_small(int& IERR, int code, const char* pool, std::int64_t cap, std::int64_t end)
{
    char name[32], text[96], line[160];
    std::snprintf(name, sizeof name, "too small %s.", pool);
    // The name "too small mmd2." has 15 characters and gets two leading blanks. The fields add up
    // to 35 characters, or 37 with ten-digit numbers, within the 40 the line below lets through.
    std::snprintf(text, sizeof text, "%17s%9lld%9lld", name, static_cast<long long>(cap),
                  static_cast<long long>(end));
    // A text of fixed widths follows the code without a blank.
    std::snprintf(line, sizeof line, " (%s) W%5.5d;%.40s", tag, code, text);
    raise(IERR, code);
    amg_text_line(line);
}

void total_line(const char* a, long long used, const char* b, long long cap)
{
    char line[120];
    std::snprintf(line, sizeof line, "%s%lld%s%lld", a, used, b, cap);
    amg_text_line(line);
}

} // namespace

int amgd_rest_words(const double* param)
{
    const int limit = amg_param_int(param, 24);
    int rest = 0;
    GET_REST_MEMORY_INTEGER(&rest, &limit);
    return rest;
}

bool amgd_transfer_room(int ND, std::int64_t NP1, const double* param, int& IERR,
                        long long* room)
{
    const std::int64_t full = capacity(ND, std::fabs(param[28]));
    // With ND = 1000 and param(29) = -5 the full room is 5000: 1200 interpolation entries shrink
    // it to 3600, while 2000 would need 6000 and leave it alone. A positive slot keeps the full
    // room.
    if (!(3 * NP1 < full && param[28] <= 0.0))
        return true;
    if (amgd_rest_words(param) < 0)
        return fail_alloc(IERR);
    if (room != nullptr)
        *room = 3 * NP1;
    return true;
}

bool amgd_pools_take(amgd_pools& p, int ND, int NS, const amg_store& st, double* param,
                     int& IERR)
{
    p = amgd_pools{};
    // Must come before level[0] is read; without a coarse level there is nothing to size.
    if (st.NLEV < 1)
        return true;
    repair_factor(param, 23, 5.0, IERR);
    repair_factor(param, 25, 6.0, IERR);
    const amg_level& L1 = st.level[0];
    p.mmd2 = capacity(L1.ND, param[22]);
    // Sized from the fine ND, not from level 1, because interpolation counts are held per row of
    // the level above, and the first such level is the fine matrix.
    p.mmdcf2 = capacity(ND, param[22]);
    p.mmscf2 = capacity(L1.NP, param[24]);
    p.mmsfc2 = capacity(L1.NR, param[24]);
    if (!take<float>(p.DC, p.mmd2) || !take<int>(p.NC, p.mmd2) || !take<int>(p.RCNT, p.mmd2) ||
        !take<float>(p.PW, p.mmscf2) || !take<int>(p.PCOL, p.mmscf2) ||
        !take<float>(p.RW, p.mmsfc2) || !take<int>(p.RCOL, p.mmsfc2) ||
        !take<int>(p.PCNT, p.mmdcf2))
        return fail_alloc(IERR);

    // The two matrix pools share what the limit leaves, less a reserve.
    const double r = param[8] > 0.0 ? param[8] : 0.0;
    const std::int64_t ratio = std::max<std::int64_t>(11, NS / std::max(ND, 1));
    // For ND = 1000, NS = 20000 and r = 0.5 the ratio is 20 and the reserve 10000 words. With
    // 100000 words left, each matrix pool may then take (100000 - 10000) / 2 = 45000 entries of 4
    // bytes.
    const double reserve = std::max(1.0, std::trunc(static_cast<double>(ratio) * ND * r));
    const double half = (static_cast<double>(amgd_rest_words(param)) - reserve) * 0.5;
    p.size = half > 0.0 ? std::min<std::int64_t>(static_cast<std::int64_t>(half), INT_MAX) : 0;
    if (!take<float>(p.VAL, p.size))
        return fail_alloc(IERR);
    // The available words are asked for again now that VAL is allocated, so COL can end up smaller
    // than VAL; the walk therefore tests matrix entries against mms2.
    p.mms2 = std::max<std::int64_t>(0, std::min<std::int64_t>(p.size, amgd_rest_words(param)));
    if (!take<int>(p.COL, p.mms2))
        return fail_alloc(IERR);
    return true;
}

void amgd_pools_place(const amgd_pools& p, amg_store& st, int ND, const double* param,
                      int& IERR)
{
    const int maxlevel = amg_param_int(param, 26);
    // Positions are 1-based and name the next free entry, so a level's last entry is position +
    // count - 1: 100 rows from position 401 end at 500.
    std::int64_t vpos = 1, mpos = 1, ppos = 1, rpos = 1, pcpos = 1;
    std::int64_t n = ND;
    int M = 0;
    while (M < st.NLEV) {
        const amg_level& L = st.level[M];
        // A level must be non-empty and strictly smaller than the one above it; otherwise the walk
        // ends without a warning.
        if (!(L.ND < n && L.ND > 0))
            break;
        // Each pool against its own capacity.
        if (vpos + L.ND - 1 > p.mmd2) {
            too_small(IERR, code_mmd2, "mmd2", p.mmd2, vpos + L.ND - 1);
            break;
        }
        if (mpos + L.NS - 1 > p.mms2) {
            too_small(IERR, code_mms2, "mms2", p.mms2, mpos + L.NS - 1);
            break;
        }
        if (pcpos + n - 1 > p.mmdcf2) {
            too_small(IERR, code_mmdcf2, "mmdcf2", p.mmdcf2, pcpos + n - 1);
            break;
        }
        if (ppos + L.NP - 1 > p.mmscf2) {
            too_small(IERR, code_transfer, "mmscf2", p.mmscf2, ppos + L.NP - 1);
            break;
        }
        if (rpos + L.NR - 1 > p.mmsfc2) {
            too_small(IERR, code_transfer, "mmsfc2", p.mmsfc2, rpos + L.NR - 1);
            break;
        }
        ++M;
        amg_stat_line(M, L.ND, L.NS, L.NP);
        // A level below this size is kept as the coarsest. The test precedes the level limit, so
        // ending here raises no 1046 even at the last permitted level.
        if (L.ND < param[34])
            break;
        if (M > maxlevel - 1) {
            raise(IERR, code_level_limit);
            amg_code_line(tag, code_level_limit, "too small mmm!!", true);
            break;
        }
        ppos += L.NP;
        rpos += L.NR;
        // Advances by the rows of the level above, so it has to run before n takes this level's
        // size.
        pcpos += n;
        n = L.ND;
        vpos += L.ND;
        mpos += L.NS;
    }
    // The store is cut before the sums are formed, so that the logged totals are those of the kept
    // levels.
    st.level.resize(static_cast<std::size_t>(M));
    st.NLEV = M;
    amg_store_sums(st);
    total_line("  md2=", st.NDSUM, "    mmd2=", p.mmd2);
    total_line("  ms2=", st.NSSUM, "    mms2=", p.mms2);
    total_line("mscf2=", st.NPSUM, "  mmscf2=", p.mmscf2);
}

void amgd_fence_levels(amgd_pools& p, amg_store& st, int ND, int NS, double* param, int& IERR)
{
    if (IERR >= amg_err_fatal || st.NLEV < 1)
        return;
    if (!amgd_pools_take(p, ND, NS, st, param, IERR)) {
        st = amg_store{};
        return;
    }
    amgd_pools_place(p, st, ND, param, IERR);
}

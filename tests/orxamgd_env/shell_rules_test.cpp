// This build's own shell rules and the hierarchy's pools, in process with a
// shell of the same variant: initial values, the memory limit, the text
// copy, the searches, the memory figures, and the pool fence.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "../shell/shell_fixture.hpp"
#include "amg_level.hpp"
#include "amgd.hpp"
#include "orx_param.hpp"
#include "pools.hpp"
#include "proc_statm.hpp"

using selka_test::WorkFolder;
using selka_test::statm;

namespace {

long long used_mb()
{
    std::int64_t bytes = 0;
    GET_USED_MEMORY_SIZE(&bytes);
    return bytes >> 20;
}

std::string file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The log lines routines write from now on go to a fresh file of w.
struct captured_log {
    WorkFolder w;
    std::string path = w.file("orx.log").string();
    captured_log() { shell_test::reset_shell(path); }
    ~captured_log() { shell_test::reset_shell(); }
    std::string text() const
    {
        std::fflush(ORXDAT.LOGSTREAM);
        return file_text(path);
    }
};

} // namespace

TEST(OrxamgdShellRules, InitialisationAndMemoryLimitFromTheEnvironment)
{
    for (const char* v : {"ORX_LOG_FILE", "ORX_MEM_MAX", "ORX_PARAM_FILE", "ORX_DUMP_FILE"})
        unsetenv(v);
    ORX_Init();
    EXPECT_STREQ(ORXDAT.BUILDDATE, "Mar 22 2004 16:36:51");
    EXPECT_STREQ(ORXDAT.VERSION, "2.0.1.35");
    EXPECT_EQ(ORXDAT.DUMPKIND, 1);
    EXPECT_EQ(ORXDAT.ELEMSIZE, 8);
    EXPECT_EQ(ORXDAT.MEMMAX, 1000.0);

    struct row {
        const char* value;   // nullptr: unset
        double before, after;
    };
    const row rows[] = {
        {"2000n", 1000.0, -2000.0}, {"300N", 1000.0, -300.0}, {"3000", 1000.0, 3000.0},
        {"12.5", 1000.0, 12.5},     {nullptr, 1234.0, 1234.0}, {"", 777.0, 777.0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.value == nullptr ? "unset" : r.value);
        ORXDAT.MEMMAX = r.before;
        if (r.value != nullptr)
            setenv("ORX_MEM_MAX", r.value, 1);
        ORX_Read_Environ();
        unsetenv("ORX_MEM_MAX");
        EXPECT_EQ(ORXDAT.MEMMAX, r.after);
    }
    shell_test::reset_shell();
}

TEST(OrxamgdShellRules, TextCopyKeepsPrintableAsciiAndCutsTrailingBlanks)
{
    struct row {
        const char* text;
        int len;
        const char* out;
    };
    const row rows[] = {
        {"PQ\tR", 4, "PQR"},     {"PQ   ", 5, "PQ"},      {"a\xe9\x7f" "b", 4, "a\x7f" "b"},
        {"x \t", 3, "x"},        {"abc\0def", 7, "abc"},  {"abcdef", 3, "abc"},
        {"  lead", 6, "  lead"}, {"", 0, ""},
    };
    for (const row& r : rows) {
        char out[1000];
        ftnstrcpy(r.text, r.len, out);
        EXPECT_STREQ(out, r.out) << r.text;
    }
}

TEST(OrxamgdShellRules, SearchesCompareMagnitudesAndReadNothingWithoutValues)
{
    const float fv[] = {2.0f, -7.0f, 0.5f, 4.0f};
    int n = 4;
    float lo = 0, hi = 0;
    MinMaxFloat(fv, &n, &lo, &hi);
    EXPECT_EQ(lo, 0.5f);
    EXPECT_EQ(hi, 7.0f);
    const float bad[] = {1.0f, -INFINITY, 9.0f};
    n = 3;
    MinMaxFloat(bad, &n, &lo, &hi);
    EXPECT_EQ(lo, -INFINITY);
    EXPECT_EQ(hi, -INFINITY);
    // No values: nothing is read (a null array would fault), both give 0.
    for (int none : {0, -3}) {
        lo = hi = 5;
        MinMaxFloat(nullptr, &none, &lo, &hi);
        EXPECT_EQ(lo, 0.0f);
        EXPECT_EQ(hi, 0.0f);
        double dlo = 5, dhi = 5;
        MinMaxDouble(nullptr, &none, &dlo, &dhi);
        EXPECT_EQ(dlo, 0.0);
        EXPECT_EQ(dhi, 0.0);
        int ilo = 5, ihi = 5;
        MinMaxInt(nullptr, &none, &ilo, &ihi);
        EXPECT_EQ(ilo, 0);
        EXPECT_EQ(ihi, 0);
    }
}

TEST(OrxamgdShellRules, UsedMemoryIsTheResidentSetAndWordsDoNotOverflow)
{
    long long resident = 0, virt = 0;
    statm(resident, virt);
    std::int64_t used = 0;
    GET_USED_MEMORY_SIZE(&used);
    EXPECT_LT(std::llabs(used - resident), 4LL << 20);
    // 3000 MB: 3000 * 2^20 bytes pass 2^31, the words stay exact.
    int limit = 3000, rest = 0;
    GET_REST_MEMORY_INTEGER(&rest, &limit);
    GET_USED_MEMORY_SIZE(&used);
    const long long expected = (3000LL * (1 << 20) - used) / 4;
    EXPECT_LT(std::llabs(rest - expected), 1LL << 20);
    // Beyond 8 GB the words are clamped to INT_MAX.
    limit = 9000;
    GET_REST_MEMORY_INTEGER(&rest, &limit);
    EXPECT_EQ(rest, INT_MAX);
    limit = 0;
    GET_REST_MEMORY_INTEGER(&rest, &limit);
    EXPECT_LT(rest, 0);
}

TEST(OrxamgdShellRules, NegativeLimitIsTheUsePlusItsMagnitudeAndConvertsTheFileOnce)
{
    EXPECT_EQ(amgd_memory_slot(512.0), 512.0);
    const double s = amgd_memory_slot(-2000.0);
    EXPECT_NEAR(s, static_cast<double>(used_mb()) + 2000.0, 2.0);
    ORXDAT.NPARAMLIST = 3;
    ORXDAT.PARAMSLOT[0] = 3;
    ORXDAT.PARAMVALUE[0] = -5.0;
    ORXDAT.PARAMSLOT[1] = 24;
    ORXDAT.PARAMVALUE[1] = -100.0;
    ORXDAT.PARAMSLOT[2] = 24;
    ORXDAT.PARAMVALUE[2] = -7.0;
    amgd_convert_file_limit();
    const double converted = ORXDAT.PARAMVALUE[1];
    EXPECT_NEAR(converted, static_cast<double>(used_mb()) + 100.0, 2.0);
    EXPECT_EQ(ORXDAT.PARAMVALUE[0], -5.0);   // another slot
    EXPECT_EQ(ORXDAT.PARAMVALUE[2], -7.0);   // only the first entry
    amgd_convert_file_limit();
    EXPECT_EQ(ORXDAT.PARAMVALUE[1], converted);
    ORXDAT.NPARAMLIST = 0;
}

namespace {

// A store of levels with the given rows; off-diagonals 4 per row, P and R
// entries 2 per finer row.
amg_store store_of(int nd, const std::vector<int>& rows)
{
    amg_store st;
    int n = nd;
    for (int r : rows) {
        amg_level L;
        L.ND = r;
        L.NS = 4 * r;
        L.NP = 2 * n;
        L.NR = 2 * n;
        st.level.push_back(L);
        n = r;
    }
    st.NLEV = static_cast<int>(rows.size());
    st.MMM = 100;
    return st;
}

std::vector<double> defaults(int maxlevel = 100)
{
    std::vector<double> p(40);
    amgd_default_param(p.data(), 100, 1, 1, 1, 0.25, 1.0, 1000.0);
    p[25] = maxlevel;
    return p;
}

} // namespace

TEST(OrxamgdPools, EachPoolIsCheckedAgainstItsOwnCapacity)
{
    // Fine 1000 rows, levels 400, 150, 40 (slot 35 = 10): rows 590, matrix
    // 2360, interpolation 2000 + 800 + 300 (counts 1000 + 400 + 150).
    struct row {
        const char* name;
        amgd_pools caps;     // mmd2, size, mms2, mmscf2, mmsfc2, mmdcf2
        int maxlevel;
        int levels;
        int code;
        const char* line;
    };
    const auto caps = [](std::int64_t d, std::int64_t m, std::int64_t p, std::int64_t r,
                         std::int64_t c) {
        amgd_pools q;
        q.mmd2 = d;
        q.mms2 = m;
        q.mmscf2 = p;
        q.mmsfc2 = r;
        q.mmdcf2 = c;
        return q;
    };
    const row rows[] = {
        {"all fit", caps(590, 2360, 3100, 3100, 1550), 100, 3, 0, nullptr},
        {"mmd2", caps(589, 2360, 3100, 3100, 1550), 100, 2, 1040,
         " (amgsetup_dns2) W01040;  too small mmd2.      589      590"},
        {"mms2", caps(590, 2359, 3100, 3100, 1550), 100, 2, 1041,
         " (amgsetup_dns2) W01041;  too small mms2.     2359     2360"},
        {"mmdcf2", caps(590, 2360, 3100, 3100, 1399), 100, 1, 1047,
         " (amgsetup_dns2) W01047;too small mmdcf2.     1399     1400"},
        // Interpolation beyond its pool while the restriction pool has room.
        {"mmscf2", caps(590, 2360, 2799, 3100, 1550), 100, 1, 1043,
         " (amgsetup_dns2) W01043;too small mmscf2.     2799     2800"},
        {"mmsfc2", caps(590, 2360, 3100, 1999, 1550), 100, 0, 1043,
         " (amgsetup_dns2) W01043;too small mmsfc2.     1999     2000"},
        {"maxlevel 2", caps(590, 2360, 3100, 3100, 1550), 2, 2, 1046,
         " (amgsetup_dns2) W01046; too small mmm!!"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        captured_log log;
        amg_store st = store_of(1000, {400, 150, 40});
        int IERR = 0;
        amgd_pools_place(r.caps, st, 1000, defaults(r.maxlevel).data(), IERR);
        EXPECT_EQ(st.NLEV, r.levels);
        EXPECT_EQ(st.level.size(), static_cast<std::size_t>(r.levels));
        EXPECT_EQ(IERR, r.code);
        const std::string text = log.text();
        if (r.line != nullptr) {
            EXPECT_NE(text.find(std::string(r.line) + "\n"), std::string::npos) << text;
        }
        // Totals of the levels kept against the capacities.
        char md2[64];
        std::snprintf(md2, sizeof md2, "  md2=%d    mmd2=%lld\n", st.NDSUM,
                      static_cast<long long>(r.caps.mmd2));
        EXPECT_NE(text.find(md2), std::string::npos) << text;
    }
}

TEST(OrxamgdPools, CoarsestLevelEndsTheStoreAndLevelsMustShrink)
{
    captured_log log;
    amgd_pools p;
    p.mmd2 = p.mms2 = p.mmscf2 = p.mmsfc2 = p.mmdcf2 = 1 << 20;
    int IERR = 0;
    // 8 rows are below slot 35 (10): the levels after it go.
    amg_store st = store_of(1000, {400, 8, 4});
    amgd_pools_place(p, st, 1000, defaults().data(), IERR);
    EXPECT_EQ(st.NLEV, 2);
    EXPECT_EQ(IERR, 0);
    // A level as large as the one above it ends the hierarchy before it.
    st = store_of(1000, {400, 400});
    amgd_pools_place(p, st, 1000, defaults().data(), IERR);
    EXPECT_EQ(st.NLEV, 1);
}

TEST(OrxamgdPools, SizesFollowTheFactorsAndTheMemoryLimitWithPagesUntouched)
{
    captured_log log;
    std::vector<double> param = defaults();
    param[22] = 0.5;                 // slot 23: no room for level 1 itself
    param[24] = NAN;                 // slot 25
    param[23] = static_cast<double>(used_mb() + 400);   // slot 24: 400 MB above the use
    const amg_store st = store_of(100000, {40000, 15000});
    long long res0 = 0, virt0 = 0, res1 = 0, virt1 = 0;
    statm(res0, virt0);
    amgd_pools p;
    int IERR = 0;
    ASSERT_TRUE(amgd_pools_take(p, 100000, 400000, st, param.data(), IERR));
    statm(res1, virt1);
    EXPECT_EQ(IERR, 1200);
    EXPECT_EQ(param[22], 5.0);
    EXPECT_EQ(param[24], 6.0);
    const std::string text = log.text();
    EXPECT_NE(text.find(" (amgsetup_dns2) W01200; invalid param(23). set param(23)=5\n"),
              std::string::npos) << text;
    EXPECT_NE(text.find(" (amgsetup_dns2) W01200; invalid param(25). set param(25)=6\n"),
              std::string::npos) << text;
    EXPECT_EQ(p.mmd2, 200000);
    EXPECT_EQ(p.mmdcf2, 500000);
    EXPECT_EQ(p.mmscf2, 1200000);
    EXPECT_EQ(p.mmsfc2, 1200000);
    // Half of 400 MB in words each, less the reserve of one word.
    const std::int64_t half = 400LL * (1 << 20) / 8;
    EXPECT_NEAR(static_cast<double>(p.size), static_cast<double>(half), 1 << 18);
    EXPECT_NEAR(static_cast<double>(p.mms2), static_cast<double>(half), 1 << 18);
    // About 400 MB of address space, a few pages of memory.
    EXPECT_GT(virt1 - virt0, 350LL << 20);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(res1 - res0, 16LL << 20);
#endif

    // A limit below the use leaves the matrix pools empty: level 1 does not fit.
    param[23] = 1.0;
    ASSERT_TRUE(amgd_pools_take(p, 100000, 400000, st, param.data(), IERR));
    EXPECT_EQ(p.size, 0);
    EXPECT_EQ(p.mms2, 0);
    amg_store kept = st;
    IERR = 0;
    amgd_pools_place(p, kept, 100000, param.data(), IERR);
    EXPECT_EQ(kept.NLEV, 0);
    EXPECT_EQ(IERR, 1041);
    // Shrinking the level-1 transfer room needs memory under the limit.
    EXPECT_FALSE(amgd_transfer_room(100000, 100000, param.data(), IERR));
    EXPECT_EQ(IERR, 20200);
    param[28] = 5.0;    // a fixed room is never shrunk
    IERR = 0;
    EXPECT_TRUE(amgd_transfer_room(100000, 100000, param.data(), IERR));
    EXPECT_EQ(IERR, 0);
}

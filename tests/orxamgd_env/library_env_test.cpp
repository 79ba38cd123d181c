// The library under the environment it reads at load: the report, the
// fault cases without a leak, the dump of every call, and the memory limit
// from a few megabytes (no room for the hierarchy) to 3000 MB (past the
// 2^31 bytes where word counts once overflowed).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <regex>

#include "../shell/shell_fixture.hpp"
#include "env_child.hpp"

using namespace amgd_env;
using selka_test::lines_of;
using selka_test::WorkFolder;

namespace {

struct call_line {
    int code = -1;
    double abrs = -1, err = -1;
    long long heap = -1;
};

std::vector<call_line> calls_of(const std::string& out)
{
    std::vector<call_line> v;
    for (const std::string& l : lines_of(out)) {
        call_line c;
        int k = 0;
        if (std::sscanf(l.c_str(), "call %d code %d abrs %lf err %lf heap %lld", &k, &c.code,
                        &c.abrs, &c.err, &c.heap) == 5)
            v.push_back(c);
    }
    return v;
}

// The value logged behind `label` in a free-layout line, or -1.
long long logged(const std::string& log, const std::string& label)
{
    const std::size_t at = log.find(label);
    if (at == std::string::npos)
        return -1;
    return std::atoll(log.c_str() + at + label.size());
}

} // namespace

TEST(OrxamgdEnv, ReportListsEveryVariableWithTheMemoryLimit)
{
    WorkFolder w;
    const child_result r =
        run_case(w, "grid 32 1",
                 {"ORX_DEBUG=a", "ORX_TRAPOFF=no", "ORX_DUMP=x7", "ORX_TESTCASE=",
                  "ORX_MEM_MAX=2000n", "ORX_PARAM_FILE=none.txt", "ORX_DUMP_FILE=d%d.bin"});
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string report =
        " (Read_Env   )       : ORX ENVIRONMENT VARIABLE\n"
        "                     : LOG FILE       : orx.log\n"
        "                     : EXCEPTION SW   : 9\n"
        "                     : DUMP FILE      : d%d.bin\n"
        "                     : PARAMETER FILE : none.txt\n"
        "                     : DEBUG LEVEL    : 0\n"
        "                     : DUMP CYCLE     : 0\n"
        "                     : TESTCASE       : 0\n"
        "                     : MEMORY MAX     : -2000\n";
    EXPECT_TRUE(has(r.log, report)) << r.log;
    // The build data of the attach banner.
    EXPECT_TRUE(has(r.log, "+++ ORXAMGD  Ver.2.0.1.35")) << r.log;
    EXPECT_TRUE(has(r.log, "compiled at Mar 22 2004 16:36:51")) << r.log;
    // 2000n: each call's limit is the used memory plus 2000 MB, so the
    // matrix pools take about 2000 MB / 8 words each.
    const long long mms2 = logged(r.log, "    mms2=");
    EXPECT_GT(mms2, 2000LL * (1 << 20) / 8 - (1 << 20)) << r.log;
    EXPECT_LT(mms2, 2000LL * (1 << 20) / 8 + (1 << 20)) << r.log;
}

TEST(OrxamgdEnv, FaultCasesEndTheCallWithTheirCodeAndLeaveNothingHeld)
{
    for (int testcase : {90101, 90102, 20201}) {
        SCOPED_TRACE(testcase);
        WorkFolder w;
        const child_result r = run_case(w, "grid 48 12",
                                        {"ORX_TESTCASE=" + std::to_string(testcase),
                                         "ORX_DUMP_FILE=d%d.bin"});
        // Under the address sanitizer a leak ends the child with an error.
        EXPECT_EQ(r.status, 0) << r.out;
        const auto c = calls_of(r.out);
        ASSERT_EQ(c.size(), 12u) << r.out;
        for (const auto& k : c)
            EXPECT_EQ(k.code, testcase);
        // Ten calls after the second add less than one call's numbering
        // arrays (2 x 2304 ints) would: the allocator's own rounding only.
        EXPECT_LT(c[11].heap - c[1].heap, 16 * 1024) << r.out;
        EXPECT_TRUE(has(r.log, " (ORXAMGD    )       : Exception was detected\n")) << r.log;
        // The fault came before the system was recorded: no dump.
        EXPECT_FALSE(w.exists("d1.bin"));
    }
}

TEST(OrxamgdEnv, DumpCycleOneWritesTheSystemOfEveryCall)
{
    WorkFolder w;
    const child_result r =
        run_case(w, "grid 4 2", {"ORX_DUMP=1", "ORX_DUMP_FILE=amgd%d.dmp"});
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* name : {"amgd1.dmp", "amgd2.dmp"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(w.exists(name));
        std::vector<std::string> rec;
        ASSERT_TRUE(shell_test::split_records(w.read(name), rec));
        // magic, header, two call records, stamp, element size, counts,
        // then AD, LND, ALU, LNT, LPV, LPM and B.
        ASSERT_EQ(rec.size(), 14u);
        EXPECT_EQ(rec[0], "TOLVAMATRIXUNS020101");
        EXPECT_EQ(rec[1].substr(9, 29), "2.0.1.35 Mar 22 2004 16:36:51");
        std::int32_t counts[5];
        ASSERT_EQ(rec[6].size(), sizeof counts);
        std::memcpy(counts, rec[6].data(), sizeof counts);
        // 4 x 4 cells: 16 unknowns, 48 couplings, one variable, 16 values
        // of b and no start vector.
        EXPECT_EQ(counts[0], 16);
        EXPECT_EQ(counts[1], 48);
        EXPECT_EQ(counts[2], 1);
        EXPECT_EQ(counts[3], 16);
        EXPECT_EQ(counts[4], 0);
        EXPECT_EQ(rec[7].size(), 16u * 8);    // AD
        EXPECT_EQ(rec[9].size(), 48u * 8);    // ALU
        std::vector<std::int32_t> lpv(16), lpm(16);
        ASSERT_EQ(rec[11].size(), 64u);
        std::memcpy(lpv.data(), rec[11].data(), 64);
        std::memcpy(lpm.data(), rec[12].data(), 64);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(lpv[i], 1);
            EXPECT_EQ(lpm[i], i + 1);
        }
        EXPECT_EQ(rec[13].size(), 16u * 8);   // B
    }
    EXPECT_TRUE(has(r.log, " (ORXAMGD    )       : ORX will dump data of matrix to file\n"));
}

TEST(OrxamgdEnv, MemoryLimitBelowTheUseLeavesNoRoomForTheHierarchy)
{
    // A chain of 2000 unknowns: level 1 needs far less transfer room than
    // the first guess, and shrinking it needs memory under the limit.
    WorkFolder w;
    const child_result r = run_case(w, "chain 2000 1", {"ORX_MEM_MAX=1"});
    ASSERT_EQ(r.status, 0) << r.out;
    const auto c = calls_of(r.out);
    ASSERT_EQ(c.size(), 1u) << r.out;
    EXPECT_EQ(c[0].code, 20200);
    EXPECT_TRUE(has(r.log, " (amgsetup_dns2) E20200;\n")) << r.log;
    EXPECT_TRUE(has(r.log, "                     : MEMORY MAX     : 1\n"));
}

TEST(OrxamgdEnv, MemoryLimitOf3000MegabytesSizesThePoolsWithoutOverflow)
{
    WorkFolder w;
    const child_result r = run_case(w, "grid 128 1", {"ORX_MEM_MAX=3000"});
    ASSERT_EQ(r.status, 0) << r.out;
    const auto c = calls_of(r.out);
    ASSERT_EQ(c.size(), 1u) << r.out;
    EXPECT_LT(c[0].code, 1000) << r.log;
    EXPECT_LE(c[0].abrs, 1e-10);
    EXPECT_LT(c[0].err, 1e-6);
    // Half of what 3000 MB leave after the use, in 4-byte words: above
    // 2^28, a figure 32-bit arithmetic could not reach (3000 * 2^20 wraps).
    const long long mms2 = logged(r.log, "    mms2=");
    EXPECT_GT(mms2, 300000000LL) << r.log;
    EXPECT_LT(mms2, 3000LL * (1 << 20) / 8) << r.log;
    EXPECT_GT(logged(r.log, "  md2="), 0) << r.log;
}

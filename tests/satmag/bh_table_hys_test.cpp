// The per-element hysteresis tables: the records of "bh-tableh-data.tmp"
// and their lookup, which replaces a non-positive slope by free space.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "bh_table_fixture.hpp"

using namespace bh_test;

namespace {

const std::string tableh_file = "bh-tableh-data.tmp";

// One record: noe, ntabl, then the blocks.
std::string record(int noe, const std::vector<std::vector<Pt>>& blocks)
{
    Bytes b;
    b.i32(noe).i32(static_cast<int>(blocks.size()));
    for (const auto& pts : blocks)
        block_bytes(b, pts);
    return b.s;
}

const std::vector<Pt> bx = {{0, 1, 0.1}, {10, 0.5, 0.2}};
const std::vector<Pt> by = {{-1, 0, 0.3}, {0, 1, 0.4}, {1, 0.5, 0.5}};
const std::vector<Pt> bz = {{5, 5, 0.6}, {6, 6, 0.7}};

// Reads records for the elements `elems` (noe, isoi) in a child; the log
// gets one line "d: notd h0 ... " per direction read.
Outcome read_records(const std::string& bytes, const std::vector<std::pair<int, int>>& elems,
                     int maxtdat)
{
    WorkFolder wf;
    wf.write(tableh_file, bytes);
    return selka_test::run_captured(wf.path(), [&](FILE* log) {
        FILE* fp = std::fopen(tableh_file.c_str(), "rb");
        bh_tableh th;
        bh_alloc_tableh(th, maxtdat, log);
        for (auto [noe, isoi] : elems) {
            bh_rd_tableh_data(noe, isoi, th, maxtdat, fp, log);
            for (int d = 0; d < 3; ++d) {
                std::fprintf(log, "%d:%d", d, th.notd[d]);
                for (int k = 0; k < th.notd[d]; ++k)
                    std::fprintf(log, " %g/%g/%g", th.pts[d][k].h, th.pts[d][k].b,
                                 th.pts[d][k].mu);
                std::fprintf(log, "\n");
            }
        }
        std::fclose(fp);
    });
}

struct Law {
    double bb, amu, b0;
};

} // namespace

// An orthotropic element's three tables, then an isotropic element's one:
// the directions it does not have are left empty.
TEST(BhTableh, RecordsOfConsecutiveElements)
{
    Outcome o = read_records(record(4, {bx, by, bz}) + record(9, {bz}), {{4, 1}, {9, 0}}, 3);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.log, "0:2 0/1/0.1 10/0.5/0.2\n"
                     "1:3 -1/0/0.3 0/1/0.4 1/0.5/0.5\n"
                     "2:2 5/5/0.6 6/6/0.7\n"
                     "0:2 5/5/0.6 6/6/0.7\n1:0\n2:0\n");
}

TEST(BhTableh, RecordErrors)
{
    const std::string e = "      Error. in bh-tableh-data.tmp";
    const std::string full = record(4, {bx, by, bz});
    struct Case {
        const char* what;
        std::string bytes;
        int noe, isoi, maxtdat;
        std::string log;
    };
    const Case cases[] = {
        {"empty file", "", 4, 1, 3, e + "(r1).\n"},
        {"other element", full, 5, 1, 3, e + "(r1).\n             element no. is different.\n"},
        {"no ntabl", full.substr(0, 4), 4, 1, 3, e + "(r2).\n"},
        {"one table for isoi 1", record(4, {bx}), 4, 1, 3,
         e + "(r2).\n             ntabl is illegal.\n"},
        {"three tables for isoi 0", full, 4, 0, 3, e + "(r2).\n             ntabl is illegal.\n"},
        {"switch 2", full, 4, 2, 3, e + "(r2).\n             ntabl is illegal.\n"},
        {"no y count", full.substr(0, 8 + 4 + 48), 4, 1, 3, e + "(r3-y).\n"},
        {"y count above maxtdat", full, 4, 1, 2,
         e + "(r3-y).\n             No. of table data point over the limit.\n"
             "             Element no. === 4 \n"},
        {"one point", record(4, {{{0, 0, 1}}}), 4, 0, 3,
         e + "(r3-x).\n             No. of table data point over the limit.\n"
             "             Element no. === 4 \n"},
        {"z points cut", full.substr(0, full.size() - 1), 4, 1, 3, e + "(r4-z).\n"},
    };
    for (const Case& k : cases) {
        Outcome o = read_records(k.bytes, {{k.noe, k.isoi}}, k.maxtdat);
        EXPECT_EQ(o.status, 1) << k.what;
        EXPECT_EQ(o.log, k.log) << k.what;
    }
}

// The law as for a material table, where B may fall: hh 5 on (0, 1, 0.1),
// (10, 0.5, 0.2) gives bb 0.75 and amu 0.15, hh 15 the chord to the first
// point, (0.25 - 1) / 15.
TEST(BhTableh, LookupAndForcedFreeSpace)
{
    bh_tableh th;
    MemLog log;
    bh_alloc_tableh(th, 3, log.fp);
    th.notd[2] = 2;
    th.pts[2][0] = {0, 1, 0.1};
    th.pts[2][1] = {10, 0.5, 0.2};

    Law r{};
    bh_tableh_refer(2, 5, &r.bb, &r.amu, &r.b0, th, 1e-60, log.fp);
    EXPECT_EQ(log.text(), "");
    EXPECT_NEAR(r.bb, 0.75, 1e-15);
    EXPECT_NEAR(r.amu, 0.15, 1e-15);
    EXPECT_NEAR(r.b0, 0.0, 1e-15);

    // Above the table the chord is negative: free space with a warning, b0
    // kept from the chord, 0.25 - (-0.05) * 15 = 1.
    bh_tableh_refer(2, 15, &r.bb, &r.amu, &r.b0, th, 1e-60, log.fp);
    EXPECT_EQ(log.text(), "      Warning. in bh_tableh_refer.\n"
                          "             amu < 0.0\n"
                          "             hh  = 1.500000e+01 \n"
                          "             bb  = 2.500000e-01 \n"
                          "             amu = -5.000000e-02 \n"
                          "      Forced change to space permealibity.\n");
    EXPECT_NEAR(r.bb, 0.25, 1e-15);
    EXPECT_EQ(r.amu, 1.257e-6);
    EXPECT_NEAR(r.b0, 1.0, 1e-15);
}

TEST(BhTableh, LookupErrors)
{
    const std::string e = "      Error. in bh_tableh_refer.\n";
    const double not_a_number = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        int id;
        double hh;
        std::vector<Pt> pts;
        std::string log;
    };
    const Case cases[] = {
        {"direction 3", 3, 1, bx, e + "             no. of direction(id) over the limit. \n"},
        {"direction -1", -1, 1, bx, e + "             no. of direction(id) over the limit. \n"},
        {"one point", 1, 1, {{0, 0, 1}}, e + "             notd < 2, id = 1 \n"},
        {"equal H", 1, 1, {{0, 0, 1}, {0, 1, 1}}, e + "             h2 < h1, id = 1 \n"},
        // Free space would hide a field that is not a number: the run stops.
        {"field not a number", 1, not_a_number, bx,
         e + "             not a number, id = 1 \n             hh  = nan \n"
             "             bb  = nan \n             amu = nan \n"},
    };
    for (const Case& k : cases) {
        WorkFolder wf;
        Outcome o = selka_test::run_captured(wf.path(), [&](FILE* log) {
            bh_tableh th;
            bh_alloc_tableh(th, 3, log);
            th.notd[1] = static_cast<int>(k.pts.size());
            for (std::size_t i = 0; i < k.pts.size(); ++i)
                th.pts[1][i] = {k.pts[i].h, k.pts[i].b, k.pts[i].mu};
            Law r{};
            bh_tableh_refer(k.id, k.hh, &r.bb, &r.amu, &r.b0, th, 1e-60, log);
        });
        EXPECT_EQ(o.status, 1) << k.what;
        EXPECT_EQ(o.log, k.log) << k.what;
    }
}

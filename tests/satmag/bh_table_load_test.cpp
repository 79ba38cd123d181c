// The table store of the material update: its allocation and the loading
// of "bh-table-data.tmp".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bh_table_fixture.hpp"

using namespace bh_test;
using selka_test::lines_of;

namespace {

const std::string tmp_file = "bh-table-data.tmp";
const std::string e = "      Error. in bh-table-data.tmp";

// Each of the seven points has its own mu, 0.1 to 0.7, so a point stored in the wrong direction or
// place shows in the log. The y block has three points against two for x and z, so a mixed-up
// count shows too.
const std::vector<Pt> px = {{0, 0, 0.1}, {1, 1, 0.2}};
const std::vector<Pt> py = {{0, 0.5, 0.3}, {2, 1, 0.4}, {3, 2, 0.5}};
const std::vector<Pt> pz = {{-1, -1, 0.6}, {1, 1, 0.7}};

// Loads `bytes` into a store of maxprp tables of maxtdat points and logs
// per table number its switches and counts and the first point of each
// direction that has points.
Outcome load(const std::string& bytes, int maxprp, int maxtdat, int iswflac = 1,
             int iswflth = 1)
{
    WorkFolder wf;
    wf.write(tmp_file, bytes);
    return selka_test::run_captured(wf.path(), [&](FILE* log) {
        // The store lives only in the child, so the table lines are logged there, after the
        // loading returns. A refused file therefore leaves only the error message in the log.
        bh_table_store s;
        bh_alloc_table_points(s, maxprp, maxtdat, log);
        bh_alloc_table_switches(s, log);
        bh_alloc_table_counts(s, log);
        FILE* fp = std::fopen(tmp_file.c_str(), "rb");
        bh_ld_table_data(s, iswflac, iswflth, fp, log);
        std::fclose(fp);
        // Both arrays run in the order x, y, z, so one index d picks a direction's points and
        // their count together.
        const std::vector<bh_point>* lists[3] = {&s.table, &s.tabley, &s.tablez};
        const std::vector<std::int32_t>* counts[3] = {&s.notable, &s.notabley, &s.notablez};
        // The loop covers all maxprp places, also those no record filled. Their counts must be 0
        // after loading for the log to come out as expected.
        for (int k = 0; k < maxprp; ++k) {
            std::fprintf(log, "%d: %d %d %d %d %d", k + 1, s.iswrtab[k], s.isoitab[k],
                         s.lnoitab[k], s.noictab[k], s.iswhtab[k]);
            for (int d = 0; d < 3; ++d) {
                int n = (*counts[d])[k];
                std::fprintf(log, " | %d", n);
                for (int i = 0; i < n; ++i) {
                    // A direction's points lie in one flat list, maxtdat places per table,
                    // whatever its count. With maxtdat 3, table 4 (k = 3) starts at index 9.
                    const bh_point& p = (*lists[d])[k * maxtdat + i];
                    std::fprintf(log, " %g/%g/%g", p.h, p.b, p.mu);
                }
            }
            std::fprintf(log, "\n");
        }
    });
}

// Table notbl of two points, the second one p.
std::string with_point(int notbl, const Pt& p)
{
    Bytes b;
    // The first point is finite, so only p can cause a refusal.
    return block_bytes(head_bytes(b, notbl, 0, 0, 0, 0, 0), {{0, 0, 0.1}, p}).s;
}

} // namespace

// An orthotropic table in the last place, an isotropic one, a hysteresis
// table; a number read again replaces the earlier table, y and z emptied.
TEST(BhTableLoad, TablesIntoTheirPlaces)
{
    Bytes b;
    // The innermost call runs first, so the bytes come out as switches, x, y, z.
    block_bytes(block_bytes(block_bytes(head_bytes(b, 4, 1, 1, 2, 3, 0), px), py), pz);
    block_bytes(head_bytes(b, 1, 0, 0, 0, 0, 0), py);
    // A table with iswh 1 has no point blocks, and the next record follows at once. A loader that
    // looked for a count here would take the next table number, 3, which passes as a count, and
    // lose its place in the file.
    head_bytes(b, 2, 0, 1, 4, 0, 1);
    block_bytes(block_bytes(block_bytes(head_bytes(b, 3, 0, 1, 0, 0, 0), px), px), px);
    // The second record for table 3 is isotropic and brings only an x block. The y and z counts of
    // 2 from the first record must go back to 0. The 0 in place of a table number ends the file.
    block_bytes(head_bytes(b, 3, 1, 0, 0, 0, 0), pz).i32(0);
    // maxtdat 3 equals the largest count, so a full row is accepted. Places 5 and 6 stay unfilled.
    Outcome o = load(b.s, 6, 3);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.log, "1: 0 0 0 0 0 | 3 0/0.5/0.3 2/1/0.4 3/2/0.5 | 0 | 0\n"
                     "2: 0 1 4 0 1 | 0 | 0 | 0\n"
                     "3: 1 0 0 0 0 | 2 -1/-1/0.6 1/1/0.7 | 0 | 0\n"
                     "4: 1 1 2 3 0 | 2 0/0/0.1 1/1/0.2 | 3 0/0.5/0.3 2/1/0.4 3/2/0.5 "
                     "| 2 -1/-1/0.6 1/1/0.7\n"
                     "5: 0 0 0 0 0 | 0 | 0 | 0\n"
                     "6: 0 0 0 0 0 | 0 | 0 | 0\n");
}

// What bh_rd_table_data writes, the loading reads back.
TEST(BhTableLoad, ReadsWhatTheConversionWrote)
{
    WorkFolder wf;
    wf.write("bh-table-data.txt", "2 0 1 0 1 0 0 0\n" + block_text(px) + block_text(py) +
                                      block_text(pz) + "0 0 0 0\n");
    // The streams arrive in the order of the list: f[0] is the text to read, f[1] the struct file
    // to write.
    Outcome conv = model_test::run_step(
        wf, {{"bh-table-data.txt", "rb"}, {tmp_file, "wb"}},
        [&](std::vector<FILE*>& f, FILE* log) { bh_rd_table_data(table_limits(3, 4), f[0], f[1], log); });
    // Without a converted file the loading below would mean nothing, so the test stops here and
    // shows the conversion's log.
    ASSERT_EQ(conv.status, 0) << conv.log;
    Outcome o = load(wf.read(tmp_file), 3, 4);
    EXPECT_EQ(o.status, 0);
    // Line index 1 is table 2, the only one in the text.
    EXPECT_EQ(lines_of(o.log).at(1), "2: 1 1 0 0 0 | 2 0/0/0.1 1/1/0.2 | 3 0/0.5/0.3 2/1/0.4 "
                                     "3/2/0.5 | 2 -1/-1/0.6 1/1/0.7");
}

TEST(BhTableLoad, Errors)
{
    const std::string over = "             No. of table data point over the limit.\n";
    // The return type is deduced as a string by value, so the bytes outlive the local b.
    auto iso = [](int notbl) {
        Bytes b;
        return block_bytes(head_bytes(b, notbl, 0, 0, 0, 0, 0), px).s;
    };
    // The record has 76 bytes: six switches of 4, a count of 4, and two points of 24. Cut at 12 it
    // ends before lnoi, at 24 before the count, and 8 short it lacks the last mu.
    const std::string one = iso(1);
    Bytes ortho;
    // The y block has one point. A count below 2 gives the same "over the limit" message as one
    // above maxtdat.
    block_bytes(block_bytes(head_bytes(ortho, 2, 0, 1, 0, 0, 0), px), {{0, 0, 1}});
    struct Case {
        const char* what;
        std::string bytes;
        int maxtdat, iswflac, iswflth;
        std::string log;
    };
    // Several records stop right after the bad value, which shows that each number is checked
    // before the next is read; otherwise the message would be that of a failed read. The store has
    // three places, so table number, lnoi and noic 4 are each one too many. Three tables fill it,
    // and the closing 0 is still required after them.
    const Case cases[] = {
        {"empty", "", 3, 1, 1, e + "(r:not).\n"},
        {"table number beyond the store", Bytes().i32(4).s, 3, 1, 1,
         "      Error. table no. over the limit.\n"},
        {"negative table number", Bytes().i32(-1).s, 3, 1, 1,
         "      Error. table no. over the limit.\n"},
        {"switches cut", one.substr(0, 12), 3, 1, 1, e + "(r:lnoi).\n"},
        {"noic without grids", Bytes().i32(1).i32(0).i32(1).i32(0).i32(2).i32(0).s, 3, 0, 1,
         "      Error. for noic > 0,iswflac = 0. not = 1 \n"},
        {"iswh without hysteresis tables", Bytes().i32(3).i32(0).i32(0).i32(0).i32(0).i32(1).s,
         3, 1, 0, "      Error. for iswh > 0, iswflth = 0. not = 3 \n"},
        {"no x count", one.substr(0, 24), 3, 1, 1, e + "(r:notd-x).\n"},
        {"x count above maxtdat", one, 1, 1, 1,
         e + "(r:notd-x).\n" + over + "             Table no. === 1 \n"},
        {"y count 1", ortho.s, 3, 1, 1,
         e + "(r:notd-y).\n" + over + "             Table no. === 2 \n"},
        {"x points cut", one.substr(0, one.size() - 8), 3, 1, 1, e + "(r:tabale data-x).\n"},
        {"no closing number", one + iso(2) + iso(3), 3, 1, 1,
         model_test::no_end_data("bh-table-data.tmp", "not", "maxprp")},
        // The switches select branches and index local systems and
        // coefficient sets: values outside their ranges are refused.
        {"isoi 2", Bytes().i32(1).i32(0).i32(2).s, 3, 1, 1,
         e + "(r:isoi).\n             isoi over the limit. === 2 \n"
             "             Table no. === 1 \n"},
        {"lnoi beyond maxprp", Bytes().i32(2).i32(0).i32(1).i32(4).s, 3, 1, 1,
         e + "(r:lnoi).\n             lnoi over the limit. === 4 \n"
             "             Table no. === 2 \n"},
        {"noic beyond maxprp", Bytes().i32(2).i32(0).i32(1).i32(0).i32(4).s, 3, 1, 1,
         e + "(r:noic).\n             noic over the limit. === 4 \n"
             "             Table no. === 2 \n"},
        {"iswr -1", Bytes().i32(1).i32(-1).s, 3, 1, 1,
         e + "(r:iswr).\n             iswr over the limit. === -1 \n"
             "             Table no. === 1 \n"},
        // A point that is not a finite number never reaches a lookup.
        {"H not a number", with_point(3, {std::nan(""), 1, 0.2}), 3, 1, 1,
         e + "(r:tabale data-x).\n             a value is not a finite number.\n"
             "             Table no. === 3 \n"},
        {"infinite mu", with_point(1, {1, 1, HUGE_VAL}), 3, 1, 1,
         e + "(r:tabale data-x).\n             a value is not a finite number.\n"
             "             Table no. === 1 \n"},
    };
    for (const Case& k : cases) {
        Outcome o = load(k.bytes, 3, k.maxtdat, k.iswflac, k.iswflth);
        EXPECT_EQ(o.status, 1) << k.what;
        EXPECT_EQ(o.log, k.log) << k.what;
    }
}

// Sizes that overflow 32 bits (65536 x 65536 tables points, 65536 squared
// grid entries) must fail, not wrap to a small store.
TEST(BhTableLoad, LimitProductsCannotBeAllocated)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator ends the process on a failed allocation";
#else
    struct Case {
        const char* what;
        std::function<void(FILE*)> fn;
        std::string log;
    };
    const Case cases[] = {
        {"table points",
         [](FILE* log) {
             bh_table_store s;
             // The product is 2 to the 32nd, which wraps to 0 in 32 bits; a request for nothing
             // would succeed.
             bh_alloc_table_points(s, 65536, 65536, log);
         },
         "      Error. Can't allocate (table).\n"},
        {"grid 1 x 65536 x 65536",
         [](FILE* log) {
             bh_aniso_store a;
             bh_alloc_anisocoef(a, 1, 65536, log);
         },
         "      Error. Can't allocate (cxacoef).\n"},
        {"grid beyond 64 bits",
         [](FILE* log) {
             bh_aniso_store a;
             // The cube of this limit is about 1e27, past the 1.8e19 that 64 bits hold. The
             // failure names hxacoef, an array the smaller grid above gets past.
             bh_alloc_anisocoef(a, 999999999, 999999999, log);
         },
         "      Error. Can't allocate (hxacoef).\n"},
        {"hysteresis tables",
         [](FILE* log) {
             bh_tableh th;
             // Here the count fits in an int; it is the size in bytes that cannot be had.
             bh_alloc_tableh(th, 999999999, log);
         },
         "      Error. Can't allocate (tableh).\n"},
    };
    for (const Case& k : cases) {
        WorkFolder wf;
        Outcome o = selka_test::run_captured(wf.path(), [&](FILE* log) {
            // The cap must come before the allocation, since a system that overcommits memory
            // could grant a huge request. It is set in the child, so the test process keeps its
            // own limits.
            model_test::cap_address_space();
            k.fn(log);
        });
        EXPECT_EQ(o.status, 1) << k.what;
        EXPECT_EQ(o.log, k.log) << k.what;
    }
#endif
}

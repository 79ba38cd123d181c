// Loading the circuit files back: the circuit description of the solvers
// and the pieces of "t-volt-data2.tmp".
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "circ_fixtures.hpp"
#include "circuit/alloc_or_fail.hpp"
#include "circuit/volt_data2.hpp"
#include "circuit/volt_files.hpp"

using namespace circ_test;
using selka_test::WorkFolder;

namespace {

// Sets the two limits these tests depend on and leaves the other members of cntl at their
// defaults.
cntl limits(int maxprp, int maxvlt)
{
    cntl c;
    c.maxprp = maxprp;
    c.maxvlt = maxvlt;
    return c;
}

// A text log in memory.
struct mem_log {
    // buf and size must stay ahead of fp: members are initialised in order of declaration, and
    // open_memstream keeps the addresses of both to store the text's place and length.
    char* buf = nullptr;
    std::size_t size = 0;
    FILE* fp = open_memstream(&buf, &size);
    std::string text()
    {
        // The stream brings buf and size up to date on a flush or a close, so without this flush
        // the string could be built from an old pointer or length.
        std::fflush(fp);
        return std::string(buf, size);
    }
    ~mem_log()
    {
        // Close comes before free, because closing flushes the stream and may still move the
        // buffer. The buffer belongs to the caller and is freed here.
        std::fclose(fp);
        std::free(buf);
    }
};

// Runs the two steps in the order they need: the tables are allocated from the limits in c, then
// filled from both files. An error in either step ends the process with status 1, so the failing
// cases call this in a child and the two closes are reached on success alone.
void load(const WorkFolder& wf, t_volt_desc& d, int nvolte, const cntl& c, FILE* log)
{
    FILE* f1 = std::fopen(wf.file("t-volt-data1.tmp").c_str(), "rb");
    FILE* f2 = std::fopen(wf.file("t-volt-data2.tmp").c_str(), "rb");
    t_alloc_volt_desc(d, c, log);
    t_rd_volt_files(d, nvolte, c, f1, f2, log);
    std::fclose(f1);
    std::fclose(f2);
}

void circdrv(WorkFolder& wf)
{
    cntl_lines cl;
    cl.kind = 1;
    wf.write("t-cntl-data.txt", cl.text());
    wf.write("t-volt-data.txt", diode_circuit);
    ASSERT_EQ(wf.run("circdrv"), 0) << wf.log("circdrv.log");
}

// t_rd_volt_files on the two given files, in a child; the run must fail.
void expect_load_fails(const std::string& data1, const std::string& data2, int nvolte,
                       const cntl& c, const std::string& lines)
{
    WorkFolder wf;
    wf.write("t-volt-data1.tmp", data1);
    wf.write("t-volt-data2.tmp", data2);
    selka_test::Outcome o = selka_test::run_captured(wf.path(), [&](FILE* log) {
        t_volt_desc d;
        load(wf, d, nvolte, c, log);
    });
    EXPECT_EQ(o.status, 1);
    // The log also holds the progress lines written before the error, so the expected lines are
    // looked for within it instead of being compared with the whole.
    EXPECT_TRUE(has(o.log, lines)) << o.log;
}

// An unknown file of maxvlt 3 with the given counts and lists.
bytes data2(int nvoltg, int nvoltv, int nvoltve, const bytes& lists)
{
    bytes b;
    // The header is five integers: maxvlt, nvoltg, nvoltv, nvoltve and nvoltm, the last fixed at
    // 0. The counts are written as given and not derived from the lists, so a case can make the
    // two disagree.
    b.i32(3).i32(nvoltg).i32(nvoltv).i32(nvoltve).i32(0);
    b.s += lists.s;
    return b;
}

bytes edge(bytes b, int novlt, int iuv)
{
    b.i32(novlt).i32(iuv);
    for (int k = 0; k < 7; ++k)
        b.f64(0.5 * k);
    return b.i32(1).i32(2);
}

} // namespace

TEST(VoltFiles, ReadsBackWhatCircdrvWrote)
{
    WorkFolder wf;
    circdrv(wf);
    // The second limit must equal the maxvlt stored at the head of both files, otherwise the load
    // stops with a maxvlt error.
    const cntl c = limits(10, 6);
    t_volt_desc d;
    mem_log log;
    // The 3 is nvolte, which the reader checks against the file: nvoltg 1 plus nvoltve 2. The
    // third branch unknown drives no region and is not counted in it.
    load(wf, d, 3, c, log.fp);

    EXPECT_EQ(d.nvoltg, 1);
    // The property tables are indexed by property number less one, so entry 0 is property 1.
    EXPECT_EQ(d.iswvlt_prp[0], -1);
    EXPECT_EQ(d.ngrad_prp[0], 1);
    EXPECT_EQ(d.iswvlt_prp[1], 1);
    EXPECT_EQ(d.iswvlt_prp[2], 0);
    EXPECT_EQ(d.iu_grd[0], 1);
    // Unknowns do not follow the branch numbers. Branches 1 and 3 drive property 2 and take
    // unknowns 1 and 2; branch 2 drives nothing and comes after them as 3.
    EXPECT_EQ(d.iu_vlt[0], 1);
    EXPECT_EQ(d.iu_vlt[2], 2);
    EXPECT_EQ(d.iu_vlt[1], 3);

    // The tables of property against branch are flat, and t_volt_pb gives the place from maxvlt,
    // the property and the branch. The first argument must be the maxvlt the tables were allocated
    // with.
    const std::size_t b1 = t_volt_pb(6, 2, 1);
    const std::size_t b3 = t_volt_pb(6, 2, 3);
    EXPECT_EQ(d.iswjh_prp[b1], 1);
    EXPECT_EQ(d.iswjh_prp[b3], 2);
    EXPECT_EQ(d.iswjh_prp[t_volt_pb(6, 2, 2)], 0);
    EXPECT_EQ(d.nvect_prp[b1].nz, 1.0);
    EXPECT_EQ(d.nvect_prp[b1].lnon, 0);
    // The stored vector has length 3, not 1: nx and ny are each about -2.1213, and their squares,
    // 4.5 and 4.5, add up to 9. The tolerance allows for rounding in the square root.
    EXPECT_NEAR(d.nvect_prp[b3].nx, -3.0 / std::sqrt(2.0), 1e-14);
    EXPECT_NEAR(d.nvect_prp[b3].ny, -3.0 / std::sqrt(2.0), 1e-14);
    EXPECT_EQ(d.nvect_prp[b3].nz, 0.0);
    EXPECT_EQ(d.nvect_prp[b3].lnon, 2);

    // The whole log is compared, which also fixes its order: the edge list runs by branch number,
    // so iuv reads 1, 3, 2.
    EXPECT_EQ(log.text(), "        === in func. t_rd_volt_files ===\n"
                          "            Now, reading t-volt-data1.tmp +++\n"
                          "            Now, reading t-volt-data2.tmp +++\n"
                          "        +++ nvoltg  = 1 ...\n"
                          "        +++ nvoltv  = 3 ...\n"
                          "        +++ nvoltve = 2 ...\n"
                          "        +++ nvoltm  = 2 ...\n"
                          "\n        +++ unknown no. of grad-fai(iug) +++ \n"
                          "            ngrad = 1  iug = 1 \n"
                          "\n        +++ unknown no. of edge(iuv) +++ \n"
                          "            novlt = 1  iuv = 1 \n"
                          "            novlt = 2  iuv = 3 \n"
                          "            novlt = 3  iuv = 2 \n");
}

TEST(VoltFiles, UnknownFileReadToItsEnd)
{
    WorkFolder wf;
    circdrv(wf);
    mem_log log;
    FILE* fp = std::fopen(wf.file("t-volt-data2.tmp").c_str(), "rb");
    // The file has no index, so the readers must be called in the order of its parts: maxvlt,
    // counts, grad list, edge list, node list, diode part. Each one starts where the one before it
    // stopped.
    int maxvlt = t_rd_volt2_maxvlt(fp, log.fp);
    t_volt2_counts n = t_rd_volt2_counts(fp, maxvlt, log.fp);
    // Sized by hand for maxvlt 6: one entry per branch in the lists of unknowns, two nodes per
    // branch in iconnec (12) and seven constants per branch in consts (42).
    std::vector<int> iu_grd(6), iu_vlt(6), iconnec(12), iu_vltm(6);
    std::vector<double> consts(42);
    t_rd_volt2_grad_list(fp, n, iu_grd, log.fp);
    t_rd_volt2_edge_list(fp, n, {iu_vlt, consts, iconnec}, log.fp);
    t_rd_volt2_node_list(fp, n, iu_vltm, log.fp);
    t_volt_diode diode;
    t_rd_volt2_diode(fp, maxvlt, diode, log.fp);
    // Nothing may be left over: a reader that took too few bytes would leave some here.
    EXPECT_EQ(std::fgetc(fp), EOF);
    std::fclose(fp);

    // The total is nvoltg 1, nvoltv 3 and nvoltm 2. nvoltve is left out, since those branches are
    // already within nvoltv.
    EXPECT_EQ(t_volt_nvolt(n), 6);
    // Constant 1 of branch 1 is its phase, 90 degrees turned into radians. The factor is 3.1415926
    // / 180, so a full-precision pi would fail this exact comparison.
    EXPECT_EQ(consts[7 * 0 + 1], 90.0 * 0.017453292222222222);
    EXPECT_EQ(consts[7 * 2 + 5], 0.25);
    // Entries 2 and 3 are the node pair of branch 2, as branch n starts at 2 * (n - 1).
    EXPECT_EQ(iconnec[2], 1);
    EXPECT_EQ(iconnec[3], 2);
    EXPECT_EQ(iu_vltm[0], 1);
    EXPECT_EQ(iu_vltm[1], 2);
    EXPECT_EQ(diode.maxtdat_diod, 4);
    EXPECT_EQ(diode.itermax_diod, 10);
    EXPECT_EQ(diode.eps_diod, 1e-3);
    // Index 1 is branch 2, which carries diode table 1 with the sign reversed.
    EXPECT_EQ(diode.not_diod_vlt[1], 1);
    EXPECT_EQ(diode.isign_diod_vlt[1], -1);
    EXPECT_EQ(diode.notable_diod[0], 3);
    EXPECT_EQ(diode.table_diod[2].v, 0.8);
    EXPECT_EQ(diode.table_diod[2].i, 4.0);
}

TEST(VoltFiles, UncoupledAndEmptyLists)
{
    WorkFolder wf;
    // property 4 branch-driven with an empty branch list
    wf.write("t-volt-data1.tmp", bytes().i32(3).i32(4).i32(1).i32(0).i32(0).i32(0).s);
    // The first 0 ends an empty grad list, the record gives branch 2 the unknown 1, and the last 0
    // ends the edge list.
    wf.write("t-volt-data2.tmp", data2(0, 1, 0, edge(bytes().i32(0), 2, 1).i32(0)).s);
    t_volt_desc d;
    mem_log log;
    load(wf, d, 0, limits(5, 3), log.fp);
    EXPECT_EQ(d.iswvlt_prp, (std::vector<int>{0, 0, 0, 1, 0}));
    // Branches without a record keep unknown 0, so 0 means that there is none.
    EXPECT_EQ(d.iu_vlt, (std::vector<int>{0, 1, 0}));
    for (int v : d.iswjh_prp)
        EXPECT_EQ(v, 0);
}

TEST(VoltFiles, Errors)
{
    // Small limits let short files go past them: nop 3 is over maxprp 2, and novlt 5 is over
    // maxvlt 3.
    const cntl c = limits(2, 3);
    // plain2 and none1 are the valid partners, with no unknowns and no properties. Most cases pair
    // one of them with a faulty file, so the error can be traced to that file.
    const std::string plain2 = data2(0, 0, 0, bytes().i32(0).i32(0)).s;
    const std::string none1 = bytes().i32(3).i32(0).s;
    struct Case {
        std::string d1, d2;
        int nvolte;
        std::string lines;
    } cases[] = {
        {bytes().i32(4).i32(0).s, plain2, 0, "      Error. in t-volt-data1.tmp(r:maxvlt).\n"},
        {none1, bytes().i32(4).s, 0,
         "      Error. in t-volt-data2.tmp(r:maxvlt).\n             maxvlt is different.\n"},
        {none1, plain2, 1, "      Error. nvolte is different.\n"},
        {bytes().i32(3).i32(3).s, plain2, 0,
         "      Error. in t-volt-data1.tmp(r:nop).\n             nop over the limit. nop = 3 \n"},
        {bytes().i32(3).i32(1).s, plain2, 0, "      Error. in t-volt-data1.tmp(r:iswvlt).\n"},
        {bytes().i32(3).i32(2).i32(-1).i32(4).s, plain2, 0,
         "      Error. in t-volt-data1.tmp(r:ngrad).\n             ngrad over the limit. nop = 2 \n"},
        {bytes().i32(3).i32(1).i32(-1).i32(0).i32(2).i32(-1).i32(0).s, plain2, 0,
         "      Error. in t-volt-data1.tmp(r).\n"
         "             There is no end-data(nop=0),\n"
         "             or, maxprp is too small.\n"},
        {bytes().i32(3).i32(1).i32(1).i32(0).i32(2).i32(1).f64(0).f64(0).f64(1).i32(3).i32(0).s,
         plain2, 0,
         "      Error. in t-volt-data1.tmp(r:nvect).\n             lnon over the limit. novlt = 2 \n"},
        {bytes().i32(3).i32(1).i32(1).i32(0).i32(2).i32(1).f64(0).s, plain2, 0,
         "      Error. in t-volt-data1.tmp(r:nvect).\n"},
        {bytes().i32(3).i32(1).i32(1).i32(0).i32(2).i32(1).f64(0).f64(0).f64(1).i32(0).i32(0)
             .i32(3).i32(1).f64(0).f64(0).f64(1).i32(0).i32(0)
             .i32(1).i32(1).f64(0).f64(0).f64(1).i32(0).i32(0).s,
         plain2, 0,
         "      Error. in t-volt-data1.tmp(r).\n"
         "             There is no end-data(novlt=0),\n"
         "             or, maxvlt is too small.\n"},
        {none1, data2(1, 0, 0, bytes().i32(1).i32(2).i32(0)).s, 1, "      Error. iug over the limit.\n"},
        {none1, data2(0, 1, 0, bytes().i32(0).i32(5)).s, 0,
         "      Error. in t-volt-data2.tmp(r:novlt).\n             novlt over the limit. novlt = 5 \n"},
        // branch 2 drives region 1 but is not among the first nvoltve unknowns
        {bytes().i32(3).i32(1).i32(1).i32(0).i32(2).i32(1).f64(0).f64(0).f64(1).i32(0).i32(0)
             .i32(0).i32(0).s,
         data2(0, 2, 1, edge(edge(bytes().i32(0), 1, 1), 2, 2).i32(0)).s, 1,
         "      Error. iuv over the limit(nvoltve).\n             nop = 1, novlt = 2.\n"},
    };
    // The reader ends its process at the first error, so every case gets a folder and a child of
    // its own.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lines);
        expect_load_fails(k.d1, k.d2, k.nvolte, c, k.lines);
    }
}

// Every list of the diode part meets its end record within maxvlt records.
TEST(VoltFiles, DiodePartErrors)
{
    // Writes the start of the diode part: the table size limit, 5 iterations and the tolerance.
    // The last case writes its header by hand, because it has to stop before the tolerance.
    auto head = [](int maxtdat) { return bytes().i32(maxtdat).i32(5).f64(1e-3); };
    struct Case {
        std::string diode;
        std::string lines;
    } cases[] = {
        {head(3).i32(1).i32(1).i32(1).i32(2).i32(1).i32(1).s,
         "      Error. in t-volt-data2.tmp(r).\n"
         "             There is no end-data(novlt=0),\n"
         "             or, maxvlt is too small.\n"},
        {head(3).i32(0).i32(1).i32(2).f64(0).f64(0).f64(1).f64(1).i32(2).i32(2).f64(0).f64(0)
             .f64(1).f64(1).s,
         "      Error. in t-volt-data2.tmp(r).\n"
         "             There is no end-data(not_diod=0),\n"
         "             or, maxvlt is too small.\n"},
        {head(3).i32(0).i32(1).i32(4).s,
         "      Error. in t-volt-data2.tmp(r:notable_diod).\n"
         "             no. of table data over the limit. not_diod = 1 \n"},
        {head(3).i32(0).i32(1).i32(2).f64(0).f64(0).f64(1).s,
         "      Error. in t-volt-data2.tmp(r:v-i for diode).\n"},
        {head(3).i32(1).i32(3).i32(1).s,
         "      Error. in t-volt-data2.tmp(r:not_diod).\n             not over the limit. not = 3 \n"},
        {bytes().i32(3).i32(5).s, "      Error. in t-volt-data2.tmp(r:eps_diod).\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lines);
        WorkFolder wf;
        wf.write("diode.tmp", k.diode);
        selka_test::Outcome o = selka_test::run_captured(wf.path(), [&](FILE* log) {
            // The bare name works because the child runs in the folder handed to run_captured.
            FILE* fp = std::fopen("diode.tmp", "rb");
            t_volt_diode d;
            // With maxvlt 2, two records fill a list. In the first case branches 1 and 2 are read
            // and no 0 has followed, so the missing end is reported; in the fifth, table number 3
            // is over the same limit.
            t_rd_volt2_diode(fp, 2, d, log);
        });
        EXPECT_EQ(o.status, 1);
        EXPECT_TRUE(has(o.log, k.lines)) << o.log;
    }
}

// Table sizes from products of limits are computed in checked 64-bit
// arithmetic: a product beyond memory is an allocation failure, not a wrap.
TEST(VoltFiles, ProductSizesAreChecked)
{
    EXPECT_EQ(t_size_prod(1000000000, 1000000000), 1000000000000000000);
    // INT64_MAX / 2 + 1 is 2^62, and twice that is 2^63, one more than the type can hold. The
    // result is then -1, which no real size can be.
    EXPECT_EQ(t_size_prod(INT64_MAX / 2 + 1, 2), -1);
    WorkFolder wf;
    selka_test::Outcome o = selka_test::run_captured(wf.path(), [&](FILE* log) {
        std::vector<t_volt_nvect> nvect_prp;
        // This count, 10^18, fits in 64 bits and so passes the product check. It is the allocation
        // that fails, and the failure must end as a log line and status 1.
        t_alloc_or_fail(nvect_prp, t_size_prod(1000000000, 1000000000), "nvect_prp", log);
    });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.log, "      Error. Can't allocate (nvect_prp).\n");
}

// Matrix dumps: records, names from the pattern, the read-back, failures.
#include <gtest/gtest.h>

#include "dump_read.hpp"
#include "orx_dump.hpp"
#include "shell_fixture.hpp"
#include "unf_record.hpp"

using namespace shell_test;
using selka_test::WorkFolder;

namespace {

// [4 -1 0; -1 4 -1; 0 -1 4] with b = (3, 2, 3).
const ns22 sample = to_ns22({4, -1, 0, -1, 4, -1, 0, -1, 4}, 3);
// The right-hand side is the sum of each row of the matrix, so the solution of the system is (1,
// 1, 1).
const std::vector<double> sample_b = {3, 2, 3};

// Fills the global state record for a dump of `sample` into `w`. The record keeps plain pointers
// to the arrays, which works because `sample` and `sample_b` live as long as the program. `nb` is
// the length of B to dump; with 0 the B record is left out although the pointer is set.
void record_sample(WorkFolder& w, const std::string& pattern, int nb)
{
    reset_shell(w.file("orx.log").string());
    orx_copy_cut(ORXDAT.DUMPFILE, sizeof ORXDAT.DUMPFILE, w.file(pattern).c_str());
    ORXDAT.DUMPKIND = 0;
    ORXDAT.ELEMSIZE = 8;
    // The two call counts differ on purpose: NCALL0 fills the number in the file name
    // (dump005.bin), NCALL1 the text inside the dump (NCALL:7).
    ORXDAT.NCALL0 = 5;
    ORXDAT.NCALL1 = 7;
    ORXDAT.STAMP1[0] = 51014;
    ORXDAT.STAMP1[1] = 90503;
    ORXDAT.ND = sample.nd;
    ORXDAT.NS = sample.ns;
    ORXDAT.NBDUMP = nb;
    ORXDAT.AD = sample.ad.data();
    ORXDAT.LND = sample.lnd.data();
    ORXDAT.ALU = sample.alu.data();
    ORXDAT.LNT = sample.lnt.data();
    ORXDAT.B = sample_b.data();
}

// The raw memory of an array as a string, so that a record is compared bit for bit, in the byte
// order of the machine.
std::string bytes_of(const void* p, std::size_t n)
{
    return std::string(static_cast<const char*>(p), n);
}

} // namespace

TEST(ShellDump, RecordsOfARowStorageDump)
{
    WorkFolder w;
    record_sample(w, "dump%03d.bin", 0);
    ORX_DataDump();
    ASSERT_TRUE(w.exists("dump005.bin"));
    std::string bytes = w.read("dump005.bin");
    // Frames: 20 + 128 + 32 + 14 + 128 + 4 + 16 bytes of header and counts,
    // then AD 24, LND 12, ALU 32, LNT 16 (no B, no X), each with 8 bytes of
    // framing.
    EXPECT_EQ(bytes.size(), 20u + 128 + 32 + 14 + 128 + 4 + 16 + 24 + 12 + 32 + 16 + 11 * 8);
    std::vector<std::string> rec;
    ASSERT_TRUE(split_records(bytes, rec));
    ASSERT_EQ(rec.size(), 11u);
    EXPECT_EQ(rec[0], "TOLVAMATRIXUNS010101");
    EXPECT_EQ(rec[1].substr(9, 28), "1.0.0.1 Dec 15 2026 10:00:19");
    EXPECT_EQ(rec[1].substr(8, 1), " ");
    EXPECT_EQ(rec[2], std::string("NCALL:7") + std::string(25, '\0'));
    EXPECT_EQ(rec[3], "20 51014 90503");
    EXPECT_EQ(rec[4], std::string("NCALL:7") + std::string(121, '\0'));
    // The number 8 as a four-byte integer, lowest byte first: the value ELEMSIZE was set to.
    EXPECT_EQ(rec[5], std::string("\x08\0\0\0", 4));
    // ND, NS, then the lengths of B and X, both zero here, which is why the records end with LNT
    // at index 10.
    const int counts[4] = {3, 4, 0, 0};
    EXPECT_EQ(rec[6], bytes_of(counts, 16));
    EXPECT_EQ(rec[7], bytes_of(sample.ad.data(), 24));
    EXPECT_EQ(rec[10], bytes_of(sample.lnt.data(), 16));
    EXPECT_EQ(ORXDAT.ERRORCODE, 0);
}

TEST(ShellDump, ReadBackRebuildsTheArrays)
{
    WorkFolder w;
    record_sample(w, "m%d.bin", 3);
    ORX_DataDump_NS22();
    orx_ns22_dump d;
    std::string error;
    ASSERT_TRUE(orx_read_ns22_dump(w.file("m5.bin").string(), d, error)) << error;
    EXPECT_EQ(d.nd, 3);
    EXPECT_EQ(d.ns, 4);
    EXPECT_EQ(d.ad, sample.ad);
    EXPECT_EQ(d.lnd, sample.lnd);
    EXPECT_EQ(d.alu, sample.alu);
    EXPECT_EQ(d.lnt, sample.lnt);
    EXPECT_EQ(d.b, sample_b);
    EXPECT_TRUE(d.x.empty());
    EXPECT_EQ(d.stamp, "20 51014 90503");

    // A cut file names the record that is missing.
    std::string bytes = w.read("m5.bin");
    // B is the last record, 4 + 24 + 4 bytes. Cutting 10 takes its trailing length and 6 bytes of
    // its last number, while the records before it stay whole.
    w.write("cut.bin", bytes.substr(0, bytes.size() - 10));
    EXPECT_FALSE(orx_read_ns22_dump(w.file("cut.bin").string(), d, error));
    EXPECT_NE(error.find("cut.bin: bad record (B)"), std::string::npos) << error;
}

TEST(ShellDump, NamePatterns)
{
    struct row {
        const char* pattern;
        bool accepted;
        const char* name;
    };
    // A pattern may hold at most one integer conversion, or none; `%%` stands for a plain percent
    // sign. Two conversions, a length modifier, other conversion letters and a lone `%` are
    // refused.
    const row rows[] = {
        {"dump%03d.bin", true, "dump005.bin"},
        {"d%%_%d.bin", true, "d%_5.bin"},
        {"fixed.bin", true, "fixed.bin"},
        {"%-4x|", true, "5   |"},
        {"%s%n", false, ""},
        {"%0999d", false, ""},
        {"%d%d", false, ""},
        {"%ld", false, ""},
        {"%", false, ""},
    };
    for (const auto& r : rows) {
        char out[512];
        EXPECT_EQ(orx_dump_name(r.pattern, 5, out, sizeof out), r.accepted) << r.pattern;
        if (r.accepted) {
            EXPECT_STREQ(out, r.name);
        }
    }
    // "long-name5" needs 11 bytes with its end mark and the buffer has 8: the name is refused, not
    // cut short.
    char small[8];
    EXPECT_FALSE(orx_dump_name("long-name%d", 5, small, sizeof small));
}

TEST(ShellDump, BadPatternsWrite801AndNoFile)
{
    for (const char* pattern : {"%s%n", "%0999d"}) {
        WorkFolder w;
        record_sample(w, pattern, 3);
        ORX_DataDump();
        // The log is closed before it is read, so that lines still in a buffer reach the file.
        ORX_LOGCLOSE();
        EXPECT_EQ(ORXDAT.ERRORCODE, 801) << pattern;
        EXPECT_EQ(w.files(), std::set<std::string>{"orx.log"}) << pattern;
        EXPECT_NE(w.read("orx.log").find(" (DUMP       ) W00801: Can not open dump file"),
                  std::string::npos);
    }
}

TEST(ShellDump, SameNameTwiceWarns803)
{
    WorkFolder w;
    // A pattern without a conversion gives the same name whatever the call count, so the second
    // dump meets the file of the first.
    record_sample(w, "same.bin", 3);
    ORX_DataDump();
    EXPECT_EQ(ORXDAT.ERRORCODE, 0);
    ORX_DataDump();
    EXPECT_EQ(ORXDAT.ERRORCODE, 803);
    ORX_LOGCLOSE();
    EXPECT_NE(w.read("orx.log").find(" (DUMP       ) W00803: dump file will be overwritten"),
              std::string::npos);
}

TEST(ShellDump, WriteFailureIs802AndNothingWithoutAMatrix)
{
    WorkFolder w;
    record_sample(w, "x", 3);
    // On Linux this device can be opened, but writes to it fail as on a full disk. It is set
    // directly because record_sample would put the work folder in front of the path.
    orx_copy_cut(ORXDAT.DUMPFILE, sizeof ORXDAT.DUMPFILE, "/dev/full");
    ORX_DataDump();
    EXPECT_EQ(ORXDAT.ERRORCODE, 803);  // the device exists
    // Cleared so that the code checked next comes from the second call and not from the 803 above.
    ORXDAT.ERRORCODE = 0;
    ORX_DataDump_NS22();
    EXPECT_GE(ORXDAT.ERRORCODE, 802);

    record_sample(w, "none%d.bin", 3);
    ORXDAT.NS = 0;
    ORX_DataDump();
    ORXDAT.ND = 0;
    ORXDAT.NGX = ORXDAT.NGY = 2;
    ORX_DataDump_MGM20();
    EXPECT_EQ(w.files(), std::set<std::string>{"orx.log"});
}

TEST(ShellDump, KindsOfTheOtherBuilds)
{
    WorkFolder w;
    record_sample(w, "k%d.bin", 0);
    const int lh2gs[3] = {1, 2, 3};
    const int lh2ge[3] = {2, 3, 1};
    const float elen[3] = {0.5f, 0.25f, 2.0f};
    ORXDAT.Nnode = 3;
    ORXDAT.LH2GS = lh2gs;
    ORXDAT.LH2GE = lh2ge;
    ORXDAT.ELEN = elen;
    ORX_DataDump_AMGV4();
    std::vector<std::string> rec;
    ASSERT_TRUE(split_records(w.read("k5.bin"), rec));
    ASSERT_EQ(rec.size(), 14u);
    EXPECT_EQ(rec[0], "TOLVAMATRIXUNS040101");
    // The counts gain a fifth number, Nnode, and three arrays follow LNT: 7 leading records, 4 of
    // the matrix and 3 of these make 14.
    const int counts[5] = {3, 4, 3, 0, 0};
    EXPECT_EQ(rec[6], bytes_of(counts, 20));
    EXPECT_EQ(rec[11], bytes_of(lh2gs, 12));
    // ELEN holds four-byte floats, 12 bytes for three, although ELEMSIZE is 8.
    EXPECT_EQ(rec[13], bytes_of(elen, 12));

    // Kind 10: 27 coefficients per grid point, then B and X.
    record_sample(w, "g%d.bin", 0);
    std::vector<double> ad(27 * 2, 1.5), b(2, 2.0), x(2, 3.0);
    ORXDAT.ND = 0;
    ORXDAT.NGX = 2;
    ORXDAT.NGY = 1;
    ORXDAT.NGZ = 1;
    ORXDAT.AD = ad.data();
    ORXDAT.B = b.data();
    ORXDAT.X = x.data();
    // The name follows the changed count: g6.bin.
    ORXDAT.NCALL0 = 6;
    ORX_DataDump_MGM20();
    // split_records appends to its output, so the 14 records of the first dump would otherwise
    // stay in front.
    rec.clear();
    ASSERT_TRUE(split_records(w.read("g6.bin"), rec));
    ASSERT_EQ(rec.size(), 10u);
    EXPECT_EQ(rec[0], "TOLVAMATRIXBFC010101");
    // The three grid sizes, then the lengths of B and X. Both are 2, the number of grid points (2
    // * 1 * 1), although NBDUMP was set to 0.
    const int gcounts[5] = {2, 1, 1, 2, 2};
    EXPECT_EQ(rec[6], bytes_of(gcounts, 20));
    EXPECT_EQ(rec[7].size(), 27u * 2 * 8);
    EXPECT_EQ(rec[9], bytes_of(x.data(), 16));
}

TEST(ShellDump, FramedRecordChecks)
{
    WorkFolder w;
    FILE* f = std::fopen(w.file("r.bin").c_str(), "wb+");
    ASSERT_NE(f, nullptr);
    const int v[3] = {7, 8, 9};
    EXPECT_EQ(unfwrite(v, 4, 3, f), 3);
    EXPECT_EQ(unfwrite(v, 4, 3, f), 3);
    EXPECT_EQ(unfwrite(nullptr, 4, 3, f), 0);
    // Going from writing to reading on one stream needs a reposition in between; this also returns
    // to the first record.
    std::rewind(f);
    int back[4] = {};
    EXPECT_EQ(unfread(back, 4, 4, f), 0);  // a record of another length
    std::rewind(f);
    EXPECT_EQ(unfread(back, 4, 3, f), 3);
    EXPECT_EQ(back[2], 9);
    std::fclose(f);
    // A trailing count that differs from the leading one.
    std::string bytes = w.read("r.bin").substr(0, 20);
    // A frame of three ints is 4 + 12 + 4 = 20 bytes, so byte 16 is the lowest byte of the
    // trailing length, which now says 11 against the leading 12.
    bytes[16] = 11;
    w.write("t.bin", bytes);
    f = std::fopen(w.file("t.bin").c_str(), "rb");
    EXPECT_EQ(unfread(back, 4, 3, f), 0);
    std::fclose(f);
}

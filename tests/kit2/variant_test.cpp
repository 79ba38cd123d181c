// The two builds of the kit side by side: one table of inputs run through
// orxamg4ed's build and zcgsolv's, showing exactly where they differ; and
// what zcgsolv's library carries.
#include <gtest/gtest.h>

#include <complex>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <memory>
#include <string>

#include "kit2_support.hpp"
#include "kit_probe.hpp"
#include "work_folder.hpp"

using kit2::InFolder;
using selka_test::lines_of;
using selka_test::WorkFolder;

namespace {

using cplx = std::complex<double>;

// Results are compared as text, so each number is cut to four decimals: the square root of 17
// becomes "4.1231", and differences past the fourth decimal don't count.
std::string fixed(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

// mgsorinnl_sns on one unit row (B = 3) from X = 1 with the given flags.
std::string one_row(const KitProbe& k, int row_flag, int entry_flag)
{
    // With A = 1, B = 3 and OMG = 1 the three possible outcomes stay apart: 1.0000 is X untouched,
    // 3.0000 is 1 + (3 - 1*1), and 4.0000 is 1 + 3, the row's own product left out.
    const float a = 1.0f, b = 3.0f, omg = 1.0f;
    float x = 1.0f;
    const int one = 1, lmg = row_flag, lmge = entry_flag;
    k.mgsorinnl(&x, &a, &b, &omg, &lmg, &lmge, &one, &one, &one, &one, &one, &one, &one);
    return fixed(x);
}

// Returns the row flags in order, then a bar, then the nonzero entry flags as value@position. In
// the expected text the flagged entries lie in rows 1, 4, 7 and 10 and point at flagged rows:
// entry 2 is row 1, column 2.
std::string ctlmg_flags(const KitProbe& k)
{
    // A chain of 10 rows, 3 entries each inside.
    std::vector<int> lnd, lnt;
    for (int i = 1; i <= 10; ++i) {
        int n = 0;
        // The end rows lose the neighbour outside 1..10, so they have two entries and the chain
        // has 28, with row 4's diagonal at position 10.
        for (int j : {i - 1, i, i + 1})
            if (j >= 1 && j <= 10) {
                lnt.push_back(j);
                ++n;
            }
        lnd.push_back(n);
    }
    // 7 is a value neither build is expected to write, so a flag the routine skips shows up in the
    // text instead of passing for a 0.
    std::vector<int> lmg(10, 7), lmge(lnt.size(), 7);
    const int nd = 10, ns = static_cast<int>(lnt.size()), step = 3, ignored = 0;
    k.ctlmg(lmg.data(), lmge.data(), lnd.data(), &ignored, lnt.data(), &ignored, &nd, &ignored,
            &ns, &step);
    std::string s;
    for (int f : lmg)
        s += std::to_string(f) + " ";
    s += "|";
    for (std::size_t e = 0; e < lnt.size(); ++e)
        if (lmge[e] != 0)
            s += " " + std::to_string(lmge[e]) + "@" + std::to_string(e + 1);
    return s;
}

// Two calls on the same module state: the first with NITR 1, the second with NITR 0 and a factor
// of 5. The expected 45.0000 for orx is 5 times 3 squared; zcg ends at 0.0000.
std::string tolerance_after_a_call(const KitProbe& k)
{
    const float a = 1.0f, b = 3.0f, omg = 1.0f, fac1 = 1.0f, fac5 = 5.0f;
    float x = 0.0f, tolr = 0.0f;
    const int one = 1, zero = 0;
    k.sorinnlkn(&x, &a, &b, &omg, &tolr, &fac1, &one, &one, &one, &one, &one, &one, &one);
    // Cleared between the calls, so a nonzero result must have been written by the second one and
    // isn't just the caller's old value.
    tolr = 0.0f;
    k.sorinnlkn(&x, &a, &b, &omg, &tolr, &fac5, &one, &one, &one, &one, &one, &one, &zero);
    return fixed(tolr);
}

// The channel-60 files of the two modules stay open for the process: each
// build writes into a folder of its own that lives as long.
const std::filesystem::path& channel_folder(const std::string& build)
{
    // Static, so the folders outlast the single call and keep existing while the library still
    // holds its file open.
    static std::map<std::string, std::unique_ptr<WorkFolder>> folders;
    // A first request inserts an empty pointer, which is filled below; later requests for the same
    // build get the same folder back.
    auto& f = folders[build];
    if (!f)
        f = std::make_unique<WorkFolder>();
    return f->path();
}

// Runs five sweeps, then two, from X = 0 both times, and returns the last level written to channel
// 60. The expected 1.2041 for orx is log10(16).
std::string level_after_a_call(const KitProbe& k)
{
    InFolder in(channel_folder(k.build));
    const float a = 1.0f, b = 1.0f, omg = 0.5f, epsd = 100.0f;
    const int one = 1, five = 5, two = 2;
    float x = 0.0f;
    k.sorinnlt(&x, &a, &b, &omg, &epsd, &one, &one, &one, &one, &one, &one, &five);
    x = 0.0f;
    k.sorinnlt(&x, &a, &b, &omg, &epsd, &one, &one, &one, &one, &one, &one, &two);
    // Read from the build's own folder, since the channel stays connected to the file there across
    // calls.
    std::ifstream in60(channel_folder(k.build) / "fort.60");
    const std::string text((std::istreambuf_iterator<char>(in60)), std::istreambuf_iterator<char>());
    return fixed(std::stod(lines_of(text).back()));
}

// X starts at 5, which is neither 0 nor the solution B / A = 2. With no sweeps, 0.0000 therefore
// means X was cleared and 5.0000 that it was left alone.
std::string sorin_dns_no_sweep(const KitProbe& k)
{
    const double a = 1.0, dinv = 1.0, b = 2.0, omg = 1.0;
    double x = 5.0;
    const int one = 1, zero = 0;
    k.sorin_dns(&x, &a, &dinv, &b, &omg, &one, &one, &one, &one, &one, &one, &zero);
    return fixed(x);
}

// The residual is (3+4i) - 2*1 = 1+4i, whose norm is 4.1231; divided by |b| = 5 it gives the
// 0.8246 of the check.
std::string complex_norms(const KitProbe& k)
{
    const cplx ad(2, 0), x(1, 0), bnorm(1, 0), b(3, 4);
    const cplx alu(0, 0);
    const int one = 1, lnd = 0, lnt = 1;
    std::string s;
    // The same problem runs with the norm preset to 0 and to 7+7i; identical halves of the text
    // prove that the preset isn't added in.
    for (cplx start : {cplx(0, 0), cplx(7, 7)}) {
        // The right-hand side enters mkres_cns22 through r, so r must be filled from b again for
        // each start.
        cplx r = b, rnorm = start;
        k.mkres_cns22(&r, &rnorm, &x, &ad, &alu, &bnorm, &one, &one, &one, &one, &lnd, &lnt);
        s += fixed(rnorm.real()) + "," + fixed(rnorm.imag()) + " ";
        cplx check = start;
        k.xchk_cns22(&check, &x, &ad, &alu, &b, &lnt, &lnd, &one, &one);
        s += fixed(check.real()) + " ";
    }
    return s;
}

std::string line_lengths(const std::string& text, std::initializer_list<int> which)
{
    const std::vector<std::string> lines = lines_of(text);
    std::string s;
    // Indices count from 0, and at() throws if the file has fewer lines than expected, so a short
    // file fails the test instead of being read past its end.
    for (int i : which)
        s += std::to_string(lines.at(static_cast<std::size_t>(i)).size()) + " ";
    return s;
}

// Gives the file name ZQ2612150905.dat: two digits each for year, month, day, hour and minute,
// with 9 and 5 padded to 09 and 05.
selka::kit::ClockTime a_clock() { return {2026, 12, 15, 9, 5, 0}; }

std::string banner_lengths(const KitProbe& k)
{
    WorkFolder wf;
    InFolder in(wf.path());
    const float v = 1.0f, dop[20] = {};
    const int n = 2, lop[20] = {};
    // Eight zeros cover the 2 x 2 x 2 grid that n = 2 declares; the sparse writer uses the same
    // array with two unknowns.
    const std::vector<float> grid(8, 0.0f);
    k.inptprmw_sst(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &v, &v, &n, &n,
                   &n, &n, &n, &n, &n, &n, &n, &n, nullptr);
    k.resltw_sst(grid.data(), &v, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, grid.data(), &n, &n, &n, &n, &n, &n, &n, &n);
    // The clock must be set before the input writer runs, because that call names the file; the
    // result writer afterwards adds to the same file.
    k.set_info_clock(a_clock);
    k.inptprmw_sns(nullptr, nullptr, &v, &v, dop, &n, &n, &n, &n, nullptr, nullptr, nullptr, &n,
                   &n, &n, &n, nullptr, lop, "a b ", 2);
    k.set_info_clock(nullptr);
    k.resltw_sns(grid.data(), &v, nullptr, grid.data(), &v, &n, nullptr, &n, &n);
    return "sst " + line_lengths(wf.read("rcvinfo.dat"), {0, 3, 8}) + "sns " +
           line_lengths(wf.read("ZQ2612150905.dat"), {1, 5, 14, 19});
}

// One input with the text expected from each build. Equal texts in both columns record that the
// builds agree there, so a change in either one fails the row.
struct Case {
    const char* what;
    std::function<std::string(const KitProbe&)> run;
    std::string orx, zcg;
};

} // namespace

TEST(KitVariants, OneTableThroughBothBuilds)
{
    const Case cases[] = {
        {"ctlmg_sns writes its flags as -1 or 1", ctlmg_flags,
         "-1 -1 0 -1 0 0 -1 -1 0 -1 | -1@1 -1@2 -1@10 -1@19 -1@20 -1@28",
         "1 1 0 1 0 0 1 1 0 1 | 1@1 1@2 1@10 1@19 1@20 1@28"},
        {"a row flag of -1 is set in both", [](auto& k) { return one_row(k, -1, -1); }, "3.0000",
         "3.0000"},
        {"a row flag of 1 is set in both", [](auto& k) { return one_row(k, 1, 1); }, "3.0000",
         "3.0000"},
        {"a row flag of 2 is set only for zcgsolv", [](auto& k) { return one_row(k, 2, 1); },
         "1.0000", "3.0000"},
        {"an entry flag of 2 counts only for zcgsolv", [](auto& k) { return one_row(k, 1, 2); },
         "4.0000", "3.0000"},
        {"sorinnlkn_sns with NITR 0 after a call", tolerance_after_a_call, "45.0000", "0.0000"},
        {"sorinnlt_sns with NITR 2 after a call", level_after_a_call, "1.2041", "0.0000"},
        {"sorin_dns with NITR 0", sorin_dns_no_sweep, "0.0000", "5.0000"},
        {"mkres_cns22 and xchk_cns22 ignore the incoming RNORM", complex_norms,
         "4.1231,0.0000 0.8246 4.1231,0.0000 0.8246 ", "4.1231,0.0000 0.8246 4.1231,0.0000 0.8246 "},
        {"banner lengths", banner_lengths, "sst 56 56 56 sns 58 57 57 57 ",
         "sst 77 77 77 sns 69 78 78 78 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.run(kit_probe("orx")), c.orx) << c.what;
        EXPECT_EQ(c.run(kit_probe("zcg")), c.zcg) << c.what;
    }
}

TEST(KitVariants, ZcgsolvCarriesItsKitUnexported)
{
    // Lists the code symbols of the library as "T name" for global ones and "t name" for local
    // ones, taken from the output of nm.
    auto symbols = [](const std::string& options) {
        const std::string cmd = "nm " + options + " " + SELKA_BIN_DIR + "/libzcgsolv.so";
        std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
        std::set<std::string> names;
        // The scan widths 7 and 511 below leave one byte for the terminator in these two buffers;
        // change them together.
        char type[8], name[512];
        char line[1024];
        // If popen fails the set stays empty, and the exact comparison of exported names then
        // fails.
        while (p && std::fgets(line, sizeof line, p.get()) != nullptr) {
            // Undefined symbols have no address column in nm's output, so they don't yield three
            // fields and are skipped.
            unsigned long long addr = 0;
            if (std::sscanf(line, "%llx %7s %511s", &addr, type, name) == 3 &&
                (type[0] == 'T' || type[0] == 't'))
                names.insert(std::string(type) + " " + name);
        }
        return names;
    };
    // An exact set: one more exported function, even a kit routine, fails here.
    EXPECT_EQ(symbols("-D --defined-only"),
              (std::set<std::string>{"T ZCGSOLV", "T ZCGSOLV_QLN"}));
    // Without -D nm reads the full symbol table, where local functions appear; a stripped library
    // would have none of them.
    const std::set<std::string> all = symbols("");
    for (const char* carried : {"ctlmg_sns", "sorin_dns", "sorin2_sst", "inptprmw_sns",
                                "resltw_sst", "scldatsym_sst", "scanmtx_sst", "xchk_cns22",
                                "mkres_cns22", "adiin_sst", "slvflch_s", "interp11_sns"})
        EXPECT_EQ(all.count(std::string("t ") + carried), 1u) << carried;
    // Only the local form is looked up, which is enough because an exported one would already have
    // failed the exact set above.
    for (const char* left : {"sorin2_dns", "ssorin_dns", "ssorin2_dns", "jcbin_dns",
                             "ssorin_dns22", "mmry_chk", "pip_cns22", "xchk_dns_out_s",
                             "xchk_dns_in_d", "mkic", "mkic41c", "midv4", "usemdord",
                             "cr_transp", "check_haba"})
        EXPECT_EQ(all.count(std::string("t ") + left), 0u) << left;
}

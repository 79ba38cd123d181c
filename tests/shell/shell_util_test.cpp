// Support routines: searches of the argument checks, texts and paths, line
// reading, memory figures.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "shell_fixture.hpp"

using selka_test::WorkFolder;

// Checks the support routines against small tables of inputs with results worked out by hand. The
// routines hand most results back through pointers, so a test passes its own variables or buffers
// and compares them after the call. The cases sit where a rule changes: NaN and infinity, a dot
// inside a folder name, a full buffer, a last line without a newline, a size beyond 32 bits.
TEST(ShellUtil, MinMaxSearches)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct row {
        std::vector<double> v;
        double min, max;  // NaN: both must be NaN
    };
    // The double search compares magnitudes, so -5 and 2 give 2 and 5. A NaN in any of the tested
    // places makes both results NaN, and an infinity fills both with its sign kept.
    const row rows[] = {
        {{-5, 2}, 2, 5},
        {{1, nan, 3}, nan, nan},
        {{nan, 1}, nan, nan},
        {{3, -inf, 0}, -inf, -inf},
        {{-0.5}, 0.5, 0.5},
    };
    for (const auto& r : rows) {
        double mn = 0, mx = 0;
        int n = static_cast<int>(r.v.size());
        MinMaxDouble(r.v.data(), &n, &mn, &mx);
        if (std::isnan(r.min)) {
            EXPECT_TRUE(std::isnan(mn) && std::isnan(mx));
        } else {
            EXPECT_EQ(mn, r.min);
            EXPECT_EQ(mx, r.max);
        }
    }
    // Unlike the double search, the float and int searches keep the sign: -7 is the minimum here,
    // not 2.
    const float fv[] = {2.0f, -7.0f, 4.0f};
    float fmn = 0, fmx = 0;
    int n = 3;
    MinMaxFloat(fv, &n, &fmn, &fmx);
    EXPECT_EQ(fmn, -7.0f);
    EXPECT_EQ(fmx, 4.0f);
    const int iv[] = {3, -1, 9, 0};
    int imn = 0, imx = 0;
    n = 4;
    MinMaxInt(iv, &n, &imn, &imx);
    EXPECT_EQ(imn, -1);
    EXPECT_EQ(imx, 9);

    // Complex values replace min or max only when both parts move that way.
    const double cv[] = {1, 1, 2, 0.5, 3, 4, 0.5, 0.5, 0, 2};
    double cmn[2], cmx[2];
    n = 5;
    MinMaxComplex(cv, &n, cmn, cmx);
    EXPECT_EQ(cmx[0], 3);
    EXPECT_EQ(cmx[1], 4);
    EXPECT_EQ(cmn[0], 0.5);
    EXPECT_EQ(cmn[1], 0.5);
    const double cbad[] = {1, 1, 2, inf};
    n = 2;
    MinMaxComplex(cbad, &n, cmn, cmx);
    EXPECT_EQ(cmx[1], inf);
    // The value with the infinite part is taken for the minimum too, although 2 is not below 1.
    EXPECT_EQ(cmn[0], 2);
}

TEST(ShellUtil, TextsAndPaths)
{
    struct row {
        const char* path;
        const char* dir;
        const char* last;
        const char* root;
        const char* ext;
    };
    // The folder keeps its closing slash. The extension starts at the last dot of the last name,
    // so the dot in "/a.d/file" does not count and "name.tar.gz" loses only ".gz".
    const row rows[] = {
        {"/a/b/lib.so", "/a/b/", "lib.so", "/a/b/lib", ".so"},
        {"/a.d/file", "/a.d/", "file", "/a.d/file", ""},
        {"name.tar.gz", "", "name.tar.gz", "name.tar", ".gz"},
        {"/", "/", "", "/", ""},
    };
    for (const auto& r : rows) {
        char out[64];
        getPathName(r.path, out);
        EXPECT_STREQ(out, r.dir) << r.path;
        getLastName(r.path, out);
        EXPECT_STREQ(out, r.last) << r.path;
        getRootName(r.path, out);
        EXPECT_STREQ(out, r.root) << r.path;
        getExtName(r.path, out);
        EXPECT_STREQ(out, r.ext) << r.path;
    }
    EXPECT_GT(ORX_str_cmp("a\xe9", "a\x41"), 0);  // bytes compare unsigned
    EXPECT_EQ(ORX_str_cmp("same", "same"), 0);
    char f[1000];
    // The text is given by its length, and the blanks and tabs at its end are dropped.
    ftnstrcpy("word \t  ", 8, f);
    EXPECT_STREQ(f, "word");

    char cut[8] = "abc";
    // Eight bytes hold seven characters and the terminator, so only "defg" fits behind "abc", and
    // false reports the cut.
    EXPECT_FALSE(orx_append_cut(cut, sizeof cut, "defghij"));
    EXPECT_STREQ(cut, "abcdefg");
}

TEST(ShellUtil, LineReading)
{
    WorkFolder w;
    w.write("t.txt", "one\r\n\ntwo");
    FILE* f = std::fopen(w.file("t.txt").c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buf[8];
    int cut = 0;
    EXPECT_EQ(ORX_get_line(f, buf, sizeof buf, &cut), '\n');
    EXPECT_STREQ(buf, "one");
    EXPECT_EQ(ORX_get_line(f, buf, sizeof buf, &cut), '\n');
    EXPECT_STREQ(buf, "");
    // The last line has no newline in the file but still returns one; EOF comes only when nothing
    // is left to read.
    EXPECT_EQ(ORX_get_line(f, buf, sizeof buf, &cut), '\n');
    EXPECT_STREQ(buf, "two");
    EXPECT_EQ(ORX_get_line(f, buf, sizeof buf, &cut), EOF);
    std::fclose(f);
}

TEST(ShellUtil, MemoryAndClockFigures)
{
    std::int64_t used = 0;
    GET_USED_MEMORY_SIZE(&used);
    EXPECT_GT(used, 0);
    // A limit 4096 MB above the use: 2^30 words and a little, where 32-bit
    // arithmetic would wrap.
    int limit = static_cast<int>((used >> 20) + 1 + 4096);
    int rest = 0;
    GET_REST_MEMORY_INTEGER(&rest, &limit);
    // The margin of 2^18 words is 1 MB, for the rounding and for small changes in use between the
    // two calls.
    EXPECT_GE(rest, (1 << 30) - (1 << 18));
    EXPECT_LE(rest, (1 << 30) + (1 << 18));
    limit = 0;
    GET_REST_MEMORY_INTEGER(&rest, &limit);
    // A limit below the use gives a negative rest, not 0.
    EXPECT_LT(rest, 0);
    EXPECT_GE(GETMEMSIZE(), 0);
    for (int i = 0; i < 100; ++i) {
        double r = -1;
        ORX_RANDOM(&r);
        EXPECT_GE(r, 0.0);
        EXPECT_LE(r, 1.0);
    }
    int d = ORX_getidate(), t = ORX_getitime();
    // The figures are packed as decimal digits, year-month-day and hour-minute-second: 235959
    // splits into 59, 59 and 23.
    EXPECT_TRUE(d % 100 >= 1 && d % 100 <= 31 && d / 100 % 100 >= 1 && d / 100 % 100 <= 12);
    EXPECT_TRUE(t % 100 < 60 && t / 100 % 100 < 60 && t / 10000 < 24);
    int flag = 0;
    CHKOS(&flag);
    EXPECT_EQ(flag, 1);
    // The two spellings are not aliases: this one sets the flag to 0, the other to 1.
    chkos_(&flag);
    EXPECT_EQ(flag, 0);
}

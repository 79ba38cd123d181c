// The byte-order mark before a text file's first line: skipped there once,
// by every family of text readers, and kept anywhere else.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "byte_order_mark.hpp"
#include "ff_line.hpp"
#include "freelist.hpp"
#include "mt_scan.hpp"
#include "param_line.hpp"
#include "pb_line.hpp"

namespace {

const std::string mark = "\xEF\xBB\xBF";

// A regular file that holds text, standing at its start.
class TextFile {
public:
    explicit TextFile(const std::string& text) : fp_(std::tmpfile())
    {
        std::fwrite(text.data(), 1, text.size(), fp_);
        std::rewind(fp_);
    }
    ~TextFile() { std::fclose(fp_); }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    FILE* fp() const { return fp_; }
    std::string rest() const
    {
        std::string s;
        for (int c; (c = std::getc(fp_)) != EOF;)
            s += static_cast<char>(c);
        return s;
    }

private:
    FILE* fp_;
};

TEST(ByteOrderMark, SkippedAtTheStartOfTheFileOnly)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t read_before;   // characters read before the skip
        std::string rest;
    };
    const Case cases[] = {
        {"a mark", mark + "2\n", 0, "2\n"},
        {"no mark", "2\n", 0, "2\n"},
        {"an empty file", "", 0, ""},
        {"the mark alone", mark, 0, ""},
        {"two bytes of the mark", "\xEF\xBB" "2\n", 0, "\xEF\xBB" "2\n"},
        {"another character with the mark's first byte", "\xEF\xBC\x91\n", 0, "\xEF\xBC\x91\n"},
        {"a second mark", mark + mark + "2\n", 0, mark + "2\n"},
        {"a mark at the start of line 2", "1\n" + mark + "2\n", 2, mark + "2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextFile f(c.text);
        for (std::size_t k = 0; k < c.read_before; ++k)
            std::getc(f.fp());
        // Twice, as a line reader calls it before each line.
        t_skip_bom(f.fp());
        t_skip_bom(f.fp());
        EXPECT_EQ(f.rest(), c.rest);
    }
    EXPECT_TRUE(t_starts_with_bom(mark.data(), mark.size()));
    EXPECT_FALSE(t_starts_with_bom(mark.data(), 2));
}

// Each reader family on two lines of two numbers: with a mark before the
// first line it reads what it reads without one; a mark before the second
// line stays in the text (or fails the number), on line 2.
TEST(ByteOrderMark, EveryReaderFamilySkipsItBeforeTheFirstLineOnly)
{
    using Reader = std::function<std::string(FILE*)>;
    struct Case {
        const char* name;
        Reader read;
        std::string plain;   // what it reads of the text without a mark
        std::string inner;   // ... with the mark before line 2
    };
    const Case cases[] = {
        {"parameter lines",
         [](FILE* fp) {
             std::string out;
             for (int k = 0; k < 2; ++k) {
                 t_param_line p;
                 p.read(fp, stderr);
                 for (int n = 0; n < p.naprm; ++n)
                     out += std::string(p.line + p.is[n], p.line + p.ie[n]) + "|";
                 out += "/";
             }
             return out;
         },
         "2|7|/5|1|/", "2|7|/" + mark + "5|1|/"},
        {"free-format control lines",
         [](FILE* fp) {
             std::string out;
             for (ff_line line; ff_read_line(fp, line);)
                 out += ff_line_text(line) + "/";
             return out;
         },
         "2 7/5 1/", "2 7/" + mark + "5 1/"},
        {"free lists",
         [](FILE* fp) {
             FreeList fl(fp, "in");
             std::string out;
             while (fl.begin_item()) {
                 for (int k = 0; k < 2; ++k) {
                     int v = 0;
                     if (fl.int_value(v) != FreeList::Status::ok)
                         return out + fl.error();
                     out += std::to_string(v) + "@" + std::to_string(fl.line()) + " ";
                 }
                 fl.end_item();
             }
             return out;
         },
         "2@1 7@1 5@2 1@2 ", "2@1 7@1 in, line 2: \"" + mark + "5\" is not an integer"},
        {"scanned text",
         [](FILE* fp) {
             MtScan in(fp);
             std::string out;
             for (int k = 0; k < 4; ++k) {
                 int v = 0;
                 if (!in.int_value(v))
                     return out + "no number@" + std::to_string(in.line());
                 out += std::to_string(v) + "@" + std::to_string(in.line()) + " ";
             }
             return out;
         },
         "2@1 7@1 5@2 1@2 ", "2@1 7@1 no number@2"},
        {"probe lines",
         [](FILE* fp) {
             std::string out;
             for (int k = 0; k < 2; ++k) {
                 PbLine ln;
                 rd_line(fp, ln, stderr);
                 for (const auto& [first, last] : ln.fields)
                     out += ln.buf.substr(first, last - first + 1) + "|";
                 out += "/";
             }
             return out;
         },
         "2|7|/5|1|/", "2|7|/" + mark + "5|1|/"},
    };
    const std::string plain = "2 7\n5 1\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(TextFile(plain).fp()), c.plain);
        EXPECT_EQ(c.read(TextFile(mark + plain).fp()), c.plain);
        EXPECT_EQ(c.read(TextFile("2 7\n" + mark + "5 1\n").fp()), c.inner);
    }
}

} // namespace

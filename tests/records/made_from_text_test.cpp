// The text of made-from.txt: what a reader keeps of a record that is torn,
// edited or not one of ours, and that a record written is read back whole.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "made_from_record.hpp"

namespace {

// Kept exactly as t_format_made_from writes it, with 16 lower-case hash digits and the blocks in
// name order, because the round trip compares bytes. The second block holds the odd cases: a
// source of size 0 and a name with blanks.
const char* const two_blocks =
    "made-from 1\n"
    "file 12 00000000000000ab inpsplit as-cntl-data.txt\n"
    "from 40 0123456789abcdef t-cntl-data.txt\n"
    "end\n"
    "file 7 fedcba9876543210 modelprep t-cntl-data.txt\n"
    "from 900 1111111111111111 Ana.csv\n"
    "from 0 2222222222222222 a name with blanks.csv\n"
    "end\n";

TEST(MadeFromText, ReadsBlocksAndWritesThemBackByteForByte)
{
    t_made_from_record rec;
    // The parser returns its Notes, so an empty list means that nothing was left out.
    EXPECT_TRUE(t_parse_made_from(two_blocks, rec).empty());
    ASSERT_EQ(rec.blocks.size(), 2u);
    const t_made_from_block& b = rec.blocks.at("t-cntl-data.txt");
    EXPECT_EQ(b.writer, "modelprep");
    // The size is read as decimal and the hash as hexadecimal, without a prefix.
    EXPECT_EQ(b.own, (t_file_identity{7, 0xfedcba9876543210ULL}));
    ASSERT_EQ(b.sources.size(), 2u);
    // A name is the last field and runs to the end of its line, so blanks in it do not split it.
    EXPECT_EQ(b.sources[1].name, "a name with blanks.csv");
    EXPECT_EQ(b.sources[1].id, (t_file_identity{0, 0x2222222222222222ULL}));
    EXPECT_EQ(t_format_made_from(rec), two_blocks);
}

TEST(MadeFromText, AStatKeyIsReadAndWrittenBackWhereABlockHasOne)
{
    // The seen line after the file line; a block without one is as before.
    const std::string text = "made-from 1\n"
                             "file 12 00000000000000ab inpsplit as-cntl-data.txt\n"
                             "seen 2049 18446744073709551615 12 -5 1766000000123456789 "
                             "1766000002123456789\n"
                             "from 40 0123456789abcdef t-cntl-data.txt\n"
                             "end\n"
                             "file 7 fedcba9876543210 modelprep t-cntl-data.txt\n"
                             "from 900 1111111111111111 Ana.csv\n"
                             "end\n";
    t_made_from_record rec;
    EXPECT_TRUE(t_parse_made_from(text, rec).empty());
    ASSERT_EQ(rec.blocks.size(), 2u);
    const t_made_from_block& b = rec.blocks.at("as-cntl-data.txt");
    ASSERT_TRUE(b.seen.has_value());
    // The six numbers are, in order, device, inode, size, modification time, change time and the
    // time the key was taken.
    EXPECT_EQ(b.seen->key.dev, 2049u);
    // The text holds 2^64 - 1, the largest 64-bit value, which a signed parse would refuse or
    // clip.
    EXPECT_EQ(b.seen->key.ino, static_cast<ino_t>(18446744073709551615ULL));
    EXPECT_EQ(b.seen->key.size, 12);
    // A time before 1970 is negative, so the times need a signed parse where the inode needs an
    // unsigned one.
    EXPECT_EQ(b.seen->key.mtime_ns, -5);
    EXPECT_EQ(b.seen->key.ctime_ns, 1766000000123456789LL);
    // Two seconds after the change time: 1766000002123456789 - 1766000000123456789 = 2000000000
    // ns.
    EXPECT_EQ(b.seen->taken_ns, 1766000002123456789LL);
    ASSERT_EQ(b.sources.size(), 1u);
    // Having no seen line is normal and leaves the optional empty, which is not the same as a key
    // of zeros.
    EXPECT_FALSE(rec.blocks.at("t-cntl-data.txt").seen.has_value());
    EXPECT_EQ(t_format_made_from(rec), text);
}

TEST(MadeFromText, AReadBlockKeepsTheKeyOfAFileNoProgramWrote)
{
    // After the file blocks; one that cannot be read is only a key lost,
    // left out without a Note (the file is hashed again).
    const std::string text = "made-from 1\n"
                             "file 12 00000000000000ab inpsplit as-cntl-data.txt\n"
                             "from 6 0123456789abcdef t-cntl-data.txt\n"
                             "end\n"
                             "read 6 0123456789abcdef t-cntl-data.txt\n"
                             "seen 2049 77 6 10 20 2000000020\n"
                             "end\n";
    t_made_from_record rec;
    EXPECT_TRUE(t_parse_made_from(text, rec).empty());
    // The read block goes to reads and not to blocks, since a block would give the user's file a
    // writer and sources.
    ASSERT_EQ(rec.blocks.size(), 1u);
    ASSERT_EQ(rec.reads.size(), 1u);
    const t_made_from_read& r = rec.reads.at("t-cntl-data.txt");
    EXPECT_EQ(r.own, (t_file_identity{6, 0x0123456789abcdefULL}));
    EXPECT_EQ(r.seen.key.ino, 77u);
    EXPECT_EQ(r.seen.taken_ns, 2000000020LL);
    EXPECT_EQ(t_format_made_from(rec), text);

    // Four ways to spoil a read block: no seen line, a seen line with two of its six numbers, a
    // from line, which belongs to file blocks, and a missing end line.
    for (const std::string& bad : {std::string("read 6 0123456789abcdef Ana.csv\nend\n"),
                                   std::string("read 6 0123456789abcdef Ana.csv\nseen 1 2\nend\n"),
                                   std::string("read 6 0123456789abcdef Ana.csv\nfrom 1 "
                                               "0000000000000001 x\nseen 1 2 3 4 5 6\nend\n"),
                                   std::string("read 6 0123456789abcdef Ana.csv\nseen 1 2 3 4 5 6\n")}) {
        SCOPED_TRACE(bad);
        t_made_from_record partial;
        // The bad block follows a good text, so the counts below must stay at one read and one
        // block: Ana.csv is dropped and what came before it is kept.
        EXPECT_TRUE(t_parse_made_from(text + bad, partial).empty());
        EXPECT_EQ(partial.reads.size(), 1u);
        EXPECT_EQ(partial.blocks.size(), 1u);
    }
    // Cut short by the next block alike: no Note, and the block after it read.
    t_made_from_record cut;
    // The file line does two things here: it ends the unfinished read block, which is dropped, and
    // it opens a block of its own. A parser that skipped ahead to the next end line would lose
    // y.txt.
    EXPECT_TRUE(t_parse_made_from(text + "read 6 0123456789abcdef Ana.csv\nseen 1 2 3 4 5 6\n"
                                         "file 2 0000000000000002 prog y.txt\nend\n",
                                  cut)
                    .empty());
    EXPECT_EQ(cut.reads.size(), 1u);
    EXPECT_TRUE(cut.blocks.contains("y.txt"));
}

// One damaged text and what must be left of it. The count of Notes is exact, and note is looked at
// only where there is one, so a row without Notes can leave it empty.
struct Damaged {
    const char* what;
    std::string text;
    std::set<std::string> kept;   // the blocks still read
    std::size_t notes;
    const char* note;   // a part of the first Note
};

TEST(MadeFromText, LeavesOutWhatCannotBeReadWithANote)
{
    const std::string head = "made-from 1\n";
    const std::string good = "file 1 0000000000000001 modelprep good.txt\nend\n";
    // Damage stays within its block, but a wrong first line loses the whole file, even with a good
    // block after it. The binary row gives its length, 10, because the text holds a zero byte, and
    // its literal is split after \x7f because the E would otherwise be read as one more hex digit.
    // Lines ended by CR LF are read without a Note.
    const std::vector<Damaged> rows = {
        {"cut inside the last block", head + good + "file 1 0000000000000002 inpsplit cut.txt\nfrom 3 00",
         {"good.txt"}, 1, "line 4: the block of cut.txt cannot be read; cut.txt is taken as the user's."},
        {"end line lost between blocks", head + "file 1 0000000000000002 inpsplit torn.txt\n" + good,
         {"good.txt"}, 1, "line 2: the block of torn.txt"},
        {"hash of 15 digits", head + "file 1 000000000000001 inpsplit short.txt\nend\n" + good,
         {"good.txt"}, 1, "line 2: a block that names no file"},
        {"upper-case hash", head + good + "file 1 00000000000000AB inpsplit upper.txt\nend\n",
         {"good.txt"}, 1, "line 4"},
        {"size not a number", head + "file 1x 0000000000000001 inpsplit x.txt\nend\n" + good,
         {"good.txt"}, 1, "line 2"},
        {"source line cut", head + "file 1 0000000000000001 inpsplit s.txt\nfrom 2 0000000000000001\nend\n" + good,
         {"good.txt"}, 1, "the block of s.txt"},
        {"a stray line inside a block", head + "file 1 0000000000000001 inpsplit s.txt\nhello\nend\n" + good,
         {"good.txt"}, 1, "the block of s.txt"},
        {"a stat key cut short", head + "file 1 0000000000000001 inpsplit s.txt\nseen 1 2 3 4 5\nend\n" + good,
         {"good.txt"}, 1, "the block of s.txt"},
        {"a stat key with a hex field", head + "file 1 0000000000000001 inpsplit s.txt\nseen 1 2 3 4 5 6x\nend\n" + good,
         {"good.txt"}, 1, "the block of s.txt"},
        {"a stray line between blocks", head + good + "garbage\n",
         {"good.txt"}, 1, "line 4: a line outside any block; it is left out."},
        {"not a record of ours", "file 1 0000000000000001 modelprep good.txt\nend\n", {}, 1,
         "line 1: not a record of this suite"},
        {"binary garbage", std::string("\x7f" "ELF\0\1\2\n\xff\xfe", 10) + good, {}, 1, "line 1"},
        {"empty file", "", {}, 1, "the file is empty"},
        {"lines ended by CR LF", "made-from 1\r\nfile 1 0000000000000001 modelprep good.txt\r\nend\r\n",
         {"good.txt"}, 0, ""},
    };
    for (const Damaged& row : rows) {
        // A fresh record for every row, so no block from the row before can pass as kept.
        t_made_from_record rec;
        const std::vector<std::string> notes = t_parse_made_from(row.text, rec);
        std::set<std::string> kept;
        for (const auto& [name, block] : rec.blocks)
            kept.insert(name);
        EXPECT_EQ(kept, row.kept) << row.what;
        // Ends the whole test at the first wrong count, leaving later rows unrun, while the EXPECT
        // checks go on to the next row.
        ASSERT_EQ(notes.size(), row.notes) << row.what;
        if (!notes.empty()) {
            EXPECT_TRUE(notes[0].starts_with("  Note. made-from.txt, ")) << notes[0];
            EXPECT_NE(notes[0].find(row.note), std::string::npos) << row.what << ": " << notes[0];
            // A Note brings its own line end, so a caller can write it to the log as it is.
            EXPECT_TRUE(notes[0].ends_with("\n")) << row.what;
        }
    }
}

TEST(MadeFromText, ALaterBlockOfANameReplacesTheEarlier)
{
    t_made_from_record rec;
    // Both blocks are well formed and differ in size, hash and writer. Blocks are keyed by name,
    // so the second takes the first one's place and x.txt counts as written by inpsplit.
    t_parse_made_from("made-from 1\n"
                      "file 1 0000000000000001 modelprep x.txt\nend\n"
                      "file 2 0000000000000002 inpsplit x.txt\nend\n",
                      rec);
    ASSERT_EQ(rec.blocks.size(), 1u);
    EXPECT_EQ(rec.blocks.at("x.txt").writer, "inpsplit");
}

} // namespace

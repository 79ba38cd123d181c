// losssum on hand-made power files: the combination of two runs, the copy
// without a second file and the errors.
#include <gtest/gtest.h>

#include "coupled_fixture.hpp"

using namespace coupled_test;

namespace {

// A power record has 56 bytes; one of zeros has element number 0 and ends the file.
const std::string end_rec = std::string(56, '\0');

// Gives the whole expected log, so a test that compares against it also fails on a missing,
// additional or misplaced line.
std::string banner_and(const std::vector<std::string>& lines)
{
    std::string s = "\n  losssum  <losssum> Sep.2009\n\n   Copyright (C) Pellam 2009. All rights "
                    "reserved.\n\n\n  Read open pw-eresl-struct.tmp.\n"
                    "  Write open pw-eresl2-struct.tmp.\n";
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

// The space at the end belongs to the message.
const std::string exist = "  Exist pw-eresl1-struct.tmp, So write eresl2=eresl+eresl1 file ";
const std::string the_end = "    === The end. ===";

} // namespace

// Power goes with the square of the amplitude, so two runs in phase add as (sqrt(a) + sqrt(b))^2 =
// a + b + 2 sqrt(ab). For element 1 that is 4 + 9 + 2 * 6 = 25; where one power is 0, the other
// comes through unchanged.
TEST(Losssum, CombinesThePowerDensitiesByPosition)
{
    WorkFolder wf;
    // The reserved word of the input is not carried over; the second file's
    // other fields are not.
    wf.write("pw-eresl-struct.tmp", pw(1, 4.0, 3, 77) + pw(2, 2.5) + pw(3, 0.0) + end_rec);
    wf.write("pw-eresl1-struct.tmp", pw(1, 9.0, 5, 9) + pw(2, 0.0, 5) + pw(3, 16.0, 5) + end_rec);
    ASSERT_EQ(wf.run("losssum"), 0);
    const std::string out = wf.read("pw-eresl2-struct.tmp");
    // Three element records and no end record, unlike the inputs.
    ASSERT_EQ(out.size(), 3u * 56);
    EXPECT_EQ(pj_of(out), (std::vector<double>{25.0, 2.5, 16.0}));
    // Element 1 keeps the 3 of the first file, not the 5 of the second, and the 77 is gone.
    std::string expect = pw(1, 25.0, 3) + pw(2, 2.5) + pw(3, 16.0);
    EXPECT_EQ(out, expect);
    EXPECT_EQ(wf.read("losssum.log"), banner_and({exist, the_end}));
}

// With unlike signs the product under the root is negative, so the plain sum is left: -4 + 1 = -3
// and 4 - 1 = 3. Element 1 has like signs and gets 1 + 1 + 2 = 4.
TEST(Losssum, OppositeSignsLeaveOutTheCrossTerm)
{
    WorkFolder wf;
    wf.write("pw-eresl-struct.tmp", pw(1, 1.0) + pw(2, -4.0) + pw(3, 4.0) + end_rec);
    wf.write("pw-eresl1-struct.tmp", pw(1, 1.0) + pw(2, 1.0) + pw(3, -1.0) + end_rec);
    ASSERT_EQ(wf.run("losssum"), 0);
    EXPECT_EQ(pj_of(wf.read("pw-eresl2-struct.tmp")), (std::vector<double>{4.0, -3.0, 3.0}));
    // Elements 2 and 3 both differ in sign, yet the log has a single note, which names the first
    // of them.
    EXPECT_EQ(wf.read("losssum.log"),
              banner_and({exist,
                          "  Note. pj of the two runs differ in sign at element 2; the cross "
                          "term is taken as 0 there.",
                          the_end}));
}

// A missing second file is a normal case with exit status 0. The powers of the first file are not
// passed on: its records are written with a pj of 0.
TEST(Losssum, WithoutTheSecondFileEveryPjIsZero)
{
    struct Case {
        const char* name;
        std::string first;
        std::string expect;
    };
    // The record of element 5 stands after the end record and must not be read.
    const std::vector<Case> cases = {
        {"two elements", pw(1, 4.0) + pw(2, 7.0) + end_rec + pw(5, 1.0), pw(1, 0.0) + pw(2, 0.0)},
        {"only the end record", end_rec, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder wf;
        wf.write("pw-eresl-struct.tmp", c.first);
        ASSERT_EQ(wf.run("losssum"), 0);
        EXPECT_EQ(wf.read("pw-eresl2-struct.tmp"), c.expect);
        EXPECT_EQ(wf.read("losssum.log"),
                  banner_and({"  Not exist pw-eresl1-struct.tmp, So write eresl2=Null file .",
                              the_end}));
    }
}

// The output has no end record, so records of a failed run would pass for
// a whole file: none stay.
TEST(Losssum, ErrorsLeaveNoPartialOutput)
{
    struct Case {
        const char* name;
        // An empty second means that no second file is written, which leads to the null-file
        // branch.
        std::string first, second;
        // The log lines expected after the banner, in order.
        std::vector<std::string> tail;
    };
    // Record n has to be of element n in both files. The first file is checked ahead of the
    // second, so its doubled element 1 is what gets reported. Once the first file ends, the next
    // record of the second must be its end record: both a further element and the bare end of the
    // file give the same message.
    const std::vector<Case> cases = {
        {"first file without its end", pw(1, 1.0) + pw(2, 1.0), "",
         {"  Not exist pw-eresl1-struct.tmp, So write eresl2=Null file .",
          "  Error. in pw-eresl-struct.tmp(r). "}},
        {"second file shorter", pw(1, 1.0) + pw(2, 1.0) + end_rec, pw(1, 1.0),
         {exist, "  Error. in pw-eresl1-struct.tmp(r). ",
          "         It ends early: record 2 is past the file's end, where pw-eresl-struct.tmp "
          "goes on with element 2 (pw-eresl1-struct.tmp holds 1 element record): the two "
          "files are not of one model. "}},
        {"second file ending early by its end record", pw(1, 1.0) + pw(2, 1.0) + end_rec,
         pw(1, 1.0) + end_rec,
         {exist, "  Error. in pw-eresl1-struct.tmp(r). ",
          "         It ends early: record 2 is its end record, where pw-eresl-struct.tmp goes "
          "on with element 2 (pw-eresl1-struct.tmp holds 1 element record): the two files "
          "are not of one model. "}},
        // A record missing or twice pairs every later element with its
        // neighbour's power.
        {"element 2 missing in the first file", pw(1, 1.0) + pw(3, 1.0) + end_rec, "",
         {"  Not exist pw-eresl1-struct.tmp, So write eresl2=Null file .",
          "  Error. in pw-eresl-struct.tmp(r). ",
          "         record 2 is of element 3, not of element 2: a record is missing or twice. "}},
        {"element 1 twice in the first file", pw(1, 1.0) + pw(1, 1.0) + pw(2, 1.0) + end_rec,
         pw(1, 1.0) + pw(2, 1.0) + pw(3, 1.0) + end_rec,
         {exist, "  Error. in pw-eresl-struct.tmp(r). ",
          "         record 2 is of element 1, not of element 2: a record is missing or twice. "}},
        {"element 2 missing in the second file", pw(1, 1.0) + pw(2, 1.0) + pw(3, 1.0) + end_rec,
         pw(1, 1.0) + pw(3, 1.0) + pw(3, 1.0) + end_rec,
         {exist, "  Error. in pw-eresl1-struct.tmp(r). ",
          "         record 2 is of element 3, not of element 2: a record is missing or twice. "}},
        {"second file one element longer", pw(1, 1.0) + pw(2, 1.0) + end_rec,
         pw(1, 1.0) + pw(2, 1.0) + pw(3, 1.0) + end_rec,
         {exist, "  Error. in pw-eresl1-struct.tmp(r). ",
          "         There is no end-data(noe=0) after record 2, where pw-eresl-struct.tmp ends. "}},
        {"second file without its end record", pw(1, 1.0) + pw(2, 1.0) + end_rec,
         pw(1, 1.0) + pw(2, 1.0),
         {exist, "  Error. in pw-eresl1-struct.tmp(r). ",
          "         There is no end-data(noe=0) after record 2, where pw-eresl-struct.tmp ends. "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder wf;
        wf.write("pw-eresl-struct.tmp", c.first);
        if (!c.second.empty())
            wf.write("pw-eresl1-struct.tmp", c.second);
        EXPECT_EQ(wf.run("losssum"), 1);
        EXPECT_EQ(wf.read("losssum.log"), banner_and(c.tail));
        // The log shows the output as opened before the fault is met, so the tool has to remove it
        // again.
        EXPECT_FALSE(wf.exists("pw-eresl2-struct.tmp"));
    }
    // An empty folder: without the first file there is nothing to combine, and the run fails,
    // whereas a missing second file is accepted.
    WorkFolder wf;
    EXPECT_EQ(wf.run("losssum"), 1);
    EXPECT_TRUE(has_line(wf.read("losssum.log"), "  Error. Can't open pw-eresl-struct.tmp."));
    EXPECT_FALSE(wf.exists("pw-eresl2-struct.tmp"));
}

// delmesh's writer: the mesh text, then the value text, in one call.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "mt_data.hpp"

namespace {

// Reads a stream back whole and closes it, so a handle can be passed here once and must not be
// used afterwards.
std::string contents(FILE* fp)
{
    // The position stands just past the last byte written, which makes it the size. Rewinding
    // first, or calling this in mid-file, would cut the text short.
    std::string s(static_cast<std::size_t>(std::ftell(fp)), '\0');
    std::rewind(fp);
    s.resize(std::fread(s.data(), 1, s.size(), fp));
    std::fclose(fp);
    return s;
}

TEST(MeshTextData, WritesBothFilesOfASquare)
{
    // Node numbers count from 1, so {1, 3, 4} means the first, third and fourth entries of x and
    // y.
    const std::array<int, 3> elm[] = {{1, 2, 3}, {1, 3, 4}};
    const int region[] = {1, 2};
    const double x[] = {0.0, 1.0, 1.0, 0.0};
    // The -1.0 checks that a minus sign takes one of the two leading blanks and keeps the column
    // width.
    const double y[] = {0.0, 0.0, 1.0, -1.0};
    FILE* log = std::tmpfile();
    FILE* mesh = std::tmpfile();
    FILE* val = std::tmpfile();
    // The 4 nodes come before the 2 elements here, while the size line of the mesh text puts the
    // elements first.
    data(log, mesh, val, 1, 4, 2, elm, region, x, y, "SQUARE");

    EXPECT_EQ(contents(log), " ===start data routine\n");
    EXPECT_EQ(contents(mesh),
              "TITL\nSQUARE" + std::string(74, ' ') +
                  "\nMSIZ\n"
                  "    2,    4,    1,    1,    2,    4,    1,    1,    4,    1,    1,    1\n"
                  "GRID\n"
                  "    1,  0.000000E+00,  0.000000E+00,0\n"
                  "    2,  1.000000E+00,  0.000000E+00,0\n"
                  "    3,  1.000000E+00,  1.000000E+00,0\n"
                  "    4,  0.000000E+00, -1.000000E+00,0\n"
                  "   -1\n"
                  "CONC\n"
                  "    1,  203,    1,    1,    2,    3,    1\n"
                  "    2,  203,    2,    1,    3,    4,    1\n"
                  "   -1\n\n");
    const std::string zeros = "  0.000000E+00,  0.000000E+00,  0.000000E+00,  0.000000E+00\n";
    EXPECT_EQ(contents(val),
              "GVAL\n"
              "    1\n  0.000000E+00,  0.000000E+00,  0.000000E+00,  0.000000E+00\n"
              "    2\n  1.000000E+00,  0.000000E+00,  0.000000E+00,  0.000000E+00\n"
              "    3\n  1.000000E+00,  1.000000E+00,  0.000000E+00,  0.000000E+00\n"
              "    4\n  0.000000E+00, -1.000000E+00,  0.000000E+00,  0.000000E+00\n"
              "   -1\n"
              "EVAL\n"
              "    1\n" + zeros + "    2\n" + zeros + "   -1\n\n");
}

TEST(MeshTextData, EmptySectionsKeepTheirKeywordsAndEnds)
{
    FILE* log = std::tmpfile();
    FILE* mesh = std::tmpfile();
    FILE* val = std::tmpfile();
    data(log, mesh, val, 0, 0, 0, {}, {}, {}, {}, "");
    // Closed by hand because the log is not read here; contents closes the other two.
    std::fclose(log);
    std::string m = contents(mesh);
    EXPECT_NE(m.find("\nGRID\n   -1\nCONC\n   -1\n\n"), std::string::npos) << m;
    EXPECT_EQ(contents(val), "GVAL\n   -1\nEVAL\n   -1\n\n");
}

} // namespace

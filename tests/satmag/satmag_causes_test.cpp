// The slips of a spreadsheet user in "bh-cntl-data.txt": each is named in
// the one form before the first solve, the reader's own lines kept in the
// log.
#include <gtest/gtest.h>

#include "number_causes.hpp"
#include "satmag_fixture.hpp"

TEST(SatmagCauses, TheControlFileNamesWhatWasTyped)
{
    satmag_test::Strip s;
    s.kind = 2;
    selka_test::expect_causes({"satmag-n1", "satmag.log", "bh-cntl-data.txt",
                               {"2 20 1e-6 0 20 1", "1.0"}, 1, 2,
                               "B-H iteration limit itmax_bh", 1, 3, "B-H tolerance eps_bh", 1,
                               [&](selka_test::WorkFolder& wf) { write_strip(wf, s); }});
}

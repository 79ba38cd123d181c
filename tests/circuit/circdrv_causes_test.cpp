// The slips of a spreadsheet user in "t-volt-data.txt": each is named in
// the one form before circdrv writes anything, the reader's own lines kept
// in the log.
#include <gtest/gtest.h>

#include "circ_fixtures.hpp"
#include "number_causes.hpp"

TEST(CircdrvCauses, TheCircuitTextNamesWhatWasTyped)
{
    selka_test::expect_causes(
        {"circdrv", "circdrv.log", "t-volt-data.txt",
         {"10", "2 1 0", "1 1", "0 0 0 1 200000.0", "0 0", "0 0 0",
          "1 100.0 0.0 0.05 1.0e-3 0.0 0.0 6.283185307", "0 0", "0 0 0 0 0 0 0 0"},
         1, 1, "circuit limit maxvlt", 7, 4, "resistance R (ohm)", 7,
         [](selka_test::WorkFolder& wf) {
             wf.write("t-cntl-data.txt", circ_test::cntl_lines{}.text());
         }});
}

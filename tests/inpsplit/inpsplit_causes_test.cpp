// The slips of a spreadsheet user in the master input and in a property
// text: each is named in the one form, the reader's own lines kept in the
// log.
#include <gtest/gtest.h>

#include "inpsplit_fixture.hpp"
#include "number_causes.hpp"

using namespace inpsplit_test;

TEST(InpsplitCauses, TheMasterInputNamesWhatWasTyped)
{
    const MasterCntl m;
    selka_test::expect_causes({"inpsplit", "inpsplit.log", "t-cntl-data.txt",
                               {m.lines.begin(), m.lines.end()}, 2, 1, "node limit maxnog", 11,
                               2, "time step delta_t (s)", 2, [](WorkFolder&) {}});
}

TEST(InpsplitCauses, APropertyTextNamesWhatWasTyped)
{
    selka_test::expect_causes(
        {"inpsplit", "inpsplit.log", "t-prop-data.txt",
         {"1 0 0 0 0 0", "1.2566e-6 5.8e7 0 0", "0 0 0 1 0 0", "0 0 0 1 0 0", "0 0 0 1 0 0",
          "0 0 0 0 0 0"},
         1, 1, "property no. nop", 2, 2, "conductivity sigma (S/m)", 2,
         [](WorkFolder& wf) {
             wf.write("t-cntl-data.txt", MasterCntl{}.set(4, "0 0 0 0 0 1 0").text());
         }});
}

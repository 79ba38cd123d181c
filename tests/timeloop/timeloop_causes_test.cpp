// The slips of a spreadsheet user in "at-step-data.txt": each is named in
// the one form before the first step, the reader's own lines kept in the
// log.
#include <gtest/gtest.h>

#include "number_causes.hpp"
#include "timeloop_fixture.hpp"

TEST(TimeloopCauses, TheStepDataNamesWhatWasTyped)
{
    selka_test::expect_causes(
        {"timeloop", "timeloop.log", "at-step-data.txt", {"0 0 2 0 1", "0.0"}, 1, 3,
         "step count", 2, 1, "start time t0 (s)", 1, [](selka_test::WorkFolder& wf) {
             tl_test::write_model(wf, selka_test::grid_model(204, 2, 1, 0.0, 0.2, 0.1),
                                  tl_test::Heat{}, 1.0);
         }});
}

// modelprep's thermal step takes each thermal element's heat from the
// power record of that element: a record missing, twice or out of order, or
// a file without its end record, is refused with the file and the record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../modelprep/mp_fixture.hpp"

using mp_test::pw_records;
using selka_test::WorkFolder;

TEST(PowerPlaces, ModelprepTakesEachThermalElementsOwnRecord)
{
    // The tiny model: element 1 of the coil, element 2 thermal; with the
    // coil's thermal flag set both are.
    struct Row {
        const char* name;
        bool both_thermal;
        std::string power;
        const char* error;   // nullptr: the run succeeds
    };
    const std::string end(56, '\0');
    const Row rows[] = {
        {"every element", false, pw_records({{1, 1.0e6}, {2, 2.0e6}}), nullptr},
        // Records of elements that are not thermal may be left out.
        {"the thermal element alone", false, pw_records({{2, 2.0e6}}), nullptr},
        {"a thermal element's record missing", true, pw_records({{2, 2.0e6}}),
         "pw-eresl-struct.tmp holds no record of thermal element 1 (record 1 is of element 2)."},
        {"the last record missing", false, pw_records({{1, 1.0e6}}),
         "pw-eresl-struct.tmp holds no record of thermal element 2 (record 2 is its end "
         "record)."},
        {"a record twice", false, pw_records({{1, 1.0e6}, {1, 1.0e6}, {2, 2.0e6}}),
         "record 2 of pw-eresl-struct.tmp is of element 1 after element 1: a record twice or "
         "out of order."},
        {"the thermal element's record twice", false,
         pw_records({{1, 1.0e6}, {2, 2.0e6}, {2, 3.0e6}}),
         "record 3 of pw-eresl-struct.tmp is of element 2 after element 2: a record twice or "
         "out of order."},
        {"no end record", false, pw_records({{1, 1.0e6}, {2, 2.0e6}}).substr(0, 112),
         "pw-eresl-struct.tmp ends before its end record (record 3)."},
        {"an element the model lacks", false, pw_records({{1, 1.0e6}, {2, 2.0e6}, {3, 1.0}}),
         "record 3 of pw-eresl-struct.tmp is of element 3, beyond the model's 2."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        WorkFolder wf;
        mp_test::write_tiny(wf, r.both_thermal ? mp_test::replace(mp_test::tiny_ana(),
                                                                  "1,COIL,1,2,1,0",
                                                                  "1,COIL,1,2,1,1")
                                               : mp_test::tiny_ana());
        wf.write("pw-eresl-struct.tmp", r.power);
        wf.write("sc-propsc-struct.tmp", "an earlier run's");
        if (r.error == nullptr) {
            ASSERT_EQ(wf.run("modelprep", {"0", "-1"}), 0) << wf.stderr_text();
            // The thermal element's heat source is its own record's pj.
            const std::string sc = wf.read("sc-propsc-struct.tmp");
            ASSERT_EQ(sc.size(), 2 * 80u);
            EXPECT_EQ(selka_test::i32_at(sc, 0), 2);
            EXPECT_EQ(selka_test::f64_at(sc, 8), 2.0e6);
            continue;
        }
        EXPECT_EQ(wf.run("modelprep", {"0", "-1"}), 1);
        EXPECT_EQ(wf.stderr_text(), std::string("modelprep: Error. ") + r.error + "\n");
        EXPECT_FALSE(wf.exists("sc-propsc-struct.tmp"));
    }
}

// A reader that misses a fixed-name file names the step that writes it:
// the B-H iteration's and timeloop's files, which a solver run alone reads,
// name their driver.
#include <gtest/gtest.h>

#include <string>

#include "writer_of.hpp"

namespace {

TEST(WriterOf, TheFilesASolverRunAloneReadsNameTheirDriver)
{
    const struct {
        const char* file;
        const char* hint;
    } rows[] = {
        {"as-proptv-struct.tmp",
         "as-proptv-struct.tmp is written by satmag-n1 or satmag: run satmag-n1 first"},
        {"at-proptv-struct.tmp",
         "at-proptv-struct.tmp is written by satmag-n1 or satmag: run satmag-n1 first"},
        {"bh-table-data.tmp",
         "bh-table-data.tmp is written by satmag-n1 or satmag: run satmag-n1 first"},
        {"bh-rensmatr-switch.tmp",
         "bh-rensmatr-switch.tmp is written by satmag-n1 or satmag: run satmag-n1 first"},
        // The thermal model's own stays modelprep's.
        {"sc-proptv-struct.tmp",
         "sc-proptv-struct.tmp is written by modelprep in thermal mode: run modelprep first"},
        {"t-anatime-struct.tmp",
         "t-anatime-struct.tmp is written by timeloop at each step: run timeloop first"},
        {"at-vfunc-data.tmp", "at-vfunc-data.tmp is written by timeloop: run timeloop first"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(t_writer_hint(r.file), r.hint);
}

} // namespace

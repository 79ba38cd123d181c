// losssum: the element power file of the latest run ("pw-eresl-struct.tmp")
// and, when present, that of an earlier run ("pw-eresl1-struct.tmp")
// combined into "pw-eresl2-struct.tmp" with pj = a + b + 2 sqrt(a b), the
// power of the summed fields of two in-phase sources. No arguments; the log
// is "losssum.log".
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "case_folder.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "model/pw_eresl_record.hpp"
#include "program_args.hpp"
#include "pw_finite.hpp"
#include "pw_input_domain.hpp"
#include "struct_io.hpp"
#include "written_files.hpp"

namespace {

constexpr std::int32_t maxfelm = 5000000;

const char* const usage =
    "Combines the element power files of two runs: reads \"pw-eresl-struct.tmp\" and,\n"
    "when present, \"pw-eresl1-struct.tmp\" of the current folder, writes\n"
    "\"pw-eresl2-struct.tmp\" and the log \"losssum.log\".\n"
    "Takes no arguments. Files: postproc/losssum/README.md.\n";

const char* const write_error = "  Error. in pw-ersl2-struct.tmp(w). \n";

void wr_out(FILE* out, const pw_eresl& rec, FILE* log)
{
    if (!t_write_rec(out, rec))
        t_fail(log, "%s", write_error);
}

// Record `record` (from 1) is of element `record`: both files list the
// model's elements 1, 2, ... in order, as losscalc writes them, so that a
// record missing or twice would pair every later element with its
// neighbour's power.
void check_read(const pw_eresl& rec, const char* file, std::int32_t record, FILE* log)
{
    if (rec.noe != record)
        t_fail(log,
               "  Error. in %s(r). \n"
               "         record %d is of element %d, not of element %d: a record is missing "
               "or twice. \n",
               file, record, rec.noe, record);
    if (!pw_eresl_finite(rec))
        pw_fail_not_finite(log, "a value of", file, record, rec.noe);
}

// The second file ends, by its end record or its length, where the first
// goes on: a run of another model, or of one with fewer elements.
void fail_second_short(std::int32_t records, bool end_record, std::int32_t noe, FILE* log)
{
    t_fail(log,
           "  Error. in pw-eresl1-struct.tmp(r). \n"
           "         It ends early: record %d is %s, where pw-eresl-struct.tmp goes on "
           "with element %d (pw-eresl1-struct.tmp holds %d element record%s): the two "
           "files are not of one model. \n",
           records + 1, end_record ? "its end record" : "past the file's end", noe, records,
           records == 1 ? "" : "s");
}

// The second file ends where the first does: one more element of it would
// be one the first file lacks.
void check_second_end(FILE* in1, std::int32_t records, FILE* log)
{
    pw_eresl rec;
    if (!t_read_rec(in1, rec) || rec.noe != 0)
        t_fail(log,
               "  Error. in pw-eresl1-struct.tmp(r). \n"
               "         There is no end-data(noe=0) after record %d, where "
               "pw-eresl-struct.tmp ends. \n",
               records);
}

} // namespace

int main(int argc, char** argv)
{
    t_check_no_args(argc, argv, usage);
    t_hold_case_folder();
    // An earlier run's output never outlives this run, whatever ends it.
    t_remove_stale("pw-eresl2-struct.tmp");
    FILE* log = t_open_log("losssum.log");
    std::fputs("\n"
               "  losssum  <losssum> Sep.2009\n"
               "\n"
               "   Copyright (C) Pellam 2009. All rights reserved.\n"
               "\n"
               "\n",
               log);
    static const char* const inputs[] = {"pw-eresl-struct.tmp", "pw-eresl1-struct.tmp", nullptr};
    t_records_begin("losssum", log, inputs);
    t_keep_users_files("losssum", log, nullptr);
    FILE* in = t_open_or_fail("pw-eresl-struct.tmp", "rb", log);
    std::fputs("  Read open pw-eresl-struct.tmp.\n", log);
    FILE* out = t_open_result("pw-eresl2-struct.tmp", "wb", log);
    std::fputs("  Write open pw-eresl2-struct.tmp.\n", log);
    FILE* in1 = t_fopen_optional("pw-eresl1-struct.tmp", "rb");
    if (in1 == nullptr) {
        std::fputs("  Not exist pw-eresl1-struct.tmp, So write eresl2=Null file .\n", log);
        // Legal (no earlier run kept), but a sum of zeros is easily taken
        // for the combined power.
        pw_note("pw-eresl1-struct.tmp is missing: every pj of pw-eresl2-struct.tmp is 0 "
                "(em, pm, pe and p0 are those of pw-eresl-struct.tmp)");
    } else
        std::fputs("  Exist pw-eresl1-struct.tmp, So write eresl2=eresl+eresl1 file \n", log);

    bool ended = false;
    bool noted = false;
    for (std::int32_t count = 0; count < maxfelm; ++count) {
        pw_eresl rec;
        if (!t_read_rec(in, rec))
            t_fail(log, "  Error. in pw-eresl-struct.tmp(r). \n");
        if (rec.noe == 0) {
            ended = true;
            if (in1 != nullptr)
                check_second_end(in1, count, log);
            break;
        }
        check_read(rec, "pw-eresl-struct.tmp", count + 1, log);
        pw_eresl pw_eresl2 = rec;
        pw_eresl2.pad0 = 0;
        if (in1 == nullptr) {
            pw_eresl2.pj = 0.0;
        } else {
            pw_eresl pw_eresl1;
            const bool got = t_read_rec(in1, pw_eresl1);
            if (!got || pw_eresl1.noe == 0)
                fail_second_short(count, got, rec.noe, log);
            check_read(pw_eresl1, "pw-eresl1-struct.tmp", count + 1, log);
            const double a = rec.pj, b = pw_eresl1.pj;
            // A source region's pj can be negative; its root is no power. The
            // roots are taken apart, so that a product beyond the double
            // range is no overflow.
            double cross = 0.0;
            if (a * b >= 0.0)
                cross = 2.0 * std::sqrt(std::fabs(a)) * std::sqrt(std::fabs(b));
            else if (!noted) {
                std::fprintf(log, "  Note. pj of the two runs differ in sign at element %d; "
                                  "the cross term is taken as 0 there.\n",
                             rec.noe);
                noted = true;
            }
            pw_eresl2.pj = a + b + cross;
            if (!std::isfinite(pw_eresl2.pj))
                pw_fail_not_finite(log, "a result for", "pw-eresl2-struct.tmp", count + 1,
                                   rec.noe);
        }
        wr_out(out, pw_eresl2, log);
    }
    if (!ended)
        t_fail(log, "  Error. in pw-eresl-struct.tmp(r). \n"
                    "         There is no end-data(noe=0), \n"
                    "         or. maxfelm is too small. \n");
    std::fclose(in);
    if (in1 != nullptr)
        std::fclose(in1);
    t_close_file(out, log, write_error);
    std::fputs("    === The end. ===\n", log);
    t_close_log(log);
    return 0;
}

// losssum: the element power file of the latest run ("pw-eresl-struct.tmp")
// and, when present, that of an earlier run ("pw-eresl1-struct.tmp")
// combined into "pw-eresl2-struct.tmp" with pj = a + b + 2 sqrt(a b), the
// power of the summed fields of two in-phase sources. No arguments; the log
// is "losssum.log".
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "log_lines.hpp"
#include "pw_eresl_record.hpp"
#include "struct_io.hpp"

namespace {

constexpr std::int32_t maxfelm = 5000000;

FILE* open_logged(const char* name, const char* mode, const char* done, FILE* log)
{
    FILE* fp = std::fopen(name, mode);
    if (fp == nullptr)
        t_fail_cant_open(log, name);
    std::fprintf(log, "  %s open %s.\n", done, name);
    return fp;
}

void wr_out(FILE* out, const pw_eresl& rec, FILE* log)
{
    if (!t_write_rec(out, rec))
        t_fail(log, "  Error. in pw-ersl2-struct.tmp(w). \n");
}

} // namespace

int main()
{
    FILE* log = t_open_log("losssum.log");
    std::fputs("\n"
               "  losssum  <losssum> Sep.2009\n"
               "\n"
               "   Copyright (C) Pellam 2009. All rights reserved.\n"
               "\n"
               "\n",
               log);
    FILE* in = open_logged("pw-eresl-struct.tmp", "rb", "Read", log);
    FILE* out = open_logged("pw-eresl2-struct.tmp", "wb", "Write", log);
    FILE* in1 = std::fopen("pw-eresl1-struct.tmp", "rb");
    if (in1 == nullptr)
        std::fputs("  Not exist pw-eresl1-struct.tmp, So write eresl2=Null file .\n", log);
    else
        std::fputs("  Exist pw-eresl1-struct.tmp, So write eresl2=eresl+eresl1 file \n", log);

    bool ended = false;
    bool noted = false;
    for (std::int32_t count = 0; count < maxfelm; ++count) {
        pw_eresl rec;
        if (!t_read_rec(in, rec))
            t_fail(log, "  Error. in pw-eresl-struct.tmp(r). \n");
        if (rec.noe == 0) {
            ended = true;
            break;
        }
        pw_eresl pw_eresl2 = rec;
        pw_eresl2.pad0 = 0;
        if (in1 == nullptr) {
            pw_eresl2.pj = 0.0;
        } else {
            pw_eresl pw_eresl1;
            if (!t_read_rec(in1, pw_eresl1))
                t_fail(log, "  Error. in pw-eresl1-struct.tmp(r). \n");
            const double a = rec.pj, b = pw_eresl1.pj;
            // A source region's pj can be negative; its root is no power.
            double cross = 0.0;
            if (a * b >= 0.0)
                cross = 2.0 * std::sqrt(a * b);
            else if (!noted) {
                std::fprintf(log, "  Note. pj of the two runs differ in sign at element %d; "
                                  "the cross term is taken as 0 there.\n",
                             rec.noe);
                noted = true;
            }
            pw_eresl2.pj = a + b + cross;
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
    if (std::ferror(out) != 0 || std::fclose(out) != 0)
        t_fail(log, "  Error. in pw-ersl2-struct.tmp(w). \n");
    std::fputs("    === The end. ===\n", log);
    t_close_log(log);
    return 0;
}

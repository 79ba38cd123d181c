// The named fields of the parameter-line reader: a field outside its domain
// or no number keeps the reader's own error line and the echo in the log,
// then the one form names the field and its unit, the text as it stood,
// why, the file and the line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "param_line.hpp"
#include "work_folder.hpp"

using selka_test::Outcome;
using selka_test::run_captured;
using selka_test::WorkFolder;

TEST(ParamDomain, ANamedFieldIsRefusedInTheOneForm)
{
    const t_field_name itmax{"B-H iteration limit itmax_bh"};
    const t_field_name freq{"frequency", "Hz"};
    const struct {
        const char* line;
        bool integer;
        double lo, hi;
        std::string error;   // the reader's line; empty: the value passes
        std::string form;    // after "             "
    } rows[] = {
        {"-40", true, 0, 1000000000, "integer parameter over the limit",
         "B-H iteration limit itmax_bh \"-40\" below 0"},
        {"999999999", true, 0, 3, "integer parameter over the limit",
         "B-H iteration limit itmax_bh \"999999999\" above 3"},
        {"1000000000", true, 0, 3, "no. of character per a parameter too large",
         "B-H iteration limit itmax_bh \"1000000000\" holds 10 characters, more than the 9 of "
         "an integer field"},
        {"1,000,000", true, 0, 3, "illegal integer parameter",
         "B-H iteration limit itmax_bh \"1,000,000\" is no integer: a thousands separator (write "
         "the number without one)"},
        {"3", true, 0, 3, "", ""},
        {"0", true, 0, 3, "", ""},
        {"0.81", false, 0.0, 0.8, "double parameter over the limit",
         "frequency (Hz) \"0.81\" above 0.8"},
        {"-1e-06", false, 0.0, 1e300, "double parameter over the limit",
         "frequency (Hz) \"-1e-06\" below 0"},
        {"50Hz", false, 0.0, 1e300, "illegal double parameter",
         "frequency (Hz) \"50Hz\" is no number: a unit typed in the cell (the number alone is "
         "read)"},
        {"0.8", false, 0.0, 0.8, "", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        WorkFolder wf;
        // The second line is the one read: the form counts the lines.
        wf.write("in.txt", std::string("1\n") + r.line + "\n");
        const Outcome o = run_captured(wf.path(), [&](FILE* log) {
            FILE* in = std::fopen("in.txt", "rb");
            t_param_line p;
            p.read(in, log);
            p.read(in, log);
            if (r.integer)
                p.get_int_in(1, static_cast<int>(r.lo), static_cast<int>(r.hi), itmax, log);
            else
                p.get_dbl_in(1, r.lo, r.hi, freq, log);
            std::fclose(in);
        });
        if (r.error.empty()) {
            EXPECT_EQ(o.status, 0) << o.log;
        } else {
            EXPECT_EQ(o.status, 1);
            EXPECT_EQ(o.log, "      Error. " + r.error + ". ip = 1 \n             at line : " +
                                 r.line + "\n             " + r.form +
                                 " at in.txt, line 2.\n");
        }
    }
}

// A domain that is no closed range: the reader's over-the-limit line, the
// why the caller gives.
TEST(ParamDomain, AnOpenBoundIsRefusedInTheOneForm)
{
    WorkFolder wf;
    wf.write("in.txt", "1 0\n");
    const Outcome o = run_captured(wf.path(), [&](FILE* log) {
        FILE* in = std::fopen("in.txt", "rb");
        t_param_line p;
        p.read(in, log);
        if (p.get_dbl(2, -1e300, 1e300, log) <= 0.0)
            p.stop_domain(2, {"time step delta_t", "s"}, t_why_not_above(0.0), false, log);
    });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.log, "      Error. double parameter over the limit. ip = 2 \n"
                     "             at line : 1 0\n"
                     "             time step delta_t (s) \"0\" not above 0 at in.txt, line 1.\n");
}

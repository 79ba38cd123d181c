// The named-domain checks of the parameter-line reader: a field outside its
// domain is named with its value and the bound it crosses, an illegal
// field keeps the reader's own error.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "param_line.hpp"
#include "work_folder.hpp"

using selka_test::Outcome;
using selka_test::run_captured;
using selka_test::WorkFolder;

TEST(ParamDomain, AFieldOutsideItsDomainIsNamed)
{
    const struct {
        const char* line;
        bool integer;
        double lo, hi;
        std::string log;   // empty: the value passes
    } rows[] = {
        {"-40", true, 0, 1000000000,
         "      Error. B-H iteration limit itmax_bh -40 below 0. ip = 1 \n"},
        {"1000000000", true, 0, 3,
         "      Error. no. of character per a parameter too large. ip = 1 \n"},
        {"999999999", true, 0, 3,
         "      Error. B-H iteration limit itmax_bh 999999999 above 3. ip = 1 \n"},
        {"3", true, 0, 3, ""},
        {"0", true, 0, 3, ""},
        {"1.5", true, 0, 3, "      Error. illegal integer parameter. ip = 1 \n"},
        {"0.81", false, 0.0, 0.8,
         "      Error. B-H iteration limit itmax_bh 0.81 above 0.8. ip = 1 \n"},
        {"-1e-06", false, 0.0, 1e300,
         "      Error. B-H iteration limit itmax_bh -1e-06 below 0. ip = 1 \n"},
        {"0.8", false, 0.0, 0.8, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        WorkFolder wf;
        wf.write("in.txt", std::string(r.line) + "\n");
        const Outcome o = run_captured(wf.path(), [&](FILE* log) {
            FILE* in = std::fopen("in.txt", "rb");
            t_param_line p;
            p.read(in, log);
            const char* name = "B-H iteration limit itmax_bh";
            if (r.integer)
                p.get_int_in(1, static_cast<int>(r.lo), static_cast<int>(r.hi), name, log);
            else
                p.get_dbl_in(1, r.lo, r.hi, name, log);
            std::fclose(in);
        });
        if (r.log.empty()) {
            EXPECT_EQ(o.status, 0) << o.log;
        } else {
            EXPECT_EQ(o.status, 1);
            EXPECT_EQ(o.log, r.log + "             at line : " + r.line + "\n");
        }
    }
}

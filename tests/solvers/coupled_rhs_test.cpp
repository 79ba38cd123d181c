// A zero right side is warned of only when it is the whole system's: a
// coupled step driven by its circuit alone solves a field whose own right
// side is zero, which is no slip.
#include <gtest/gtest.h>

#include <string>

#include "coil_fixture.hpp"

using namespace coil_test;

namespace {

const std::string warning = "      Warning. norm of right-side vector is zero.\n";

// One step from rest of the coil of branch 1 fed by V through R: the
// circuit's system as a program of one's own writes it (backward Euler, R
// + L/dt, b = V), coupled or, without the circuit files, the field alone.
int coil_step(selka_test::WorkFolder& wf, double V, bool coupled)
{
    const double R = 2.0, dt = 1e-3;
    const selka_test::Model m = coil_model(0.0);
    write_transient_model(wf, m);
    if (coupled) {
        wf.write("t-cntl-data.txt", master_cntl(1, 0.0));
        CoilBranch b;
        b.V = V;
        b.R = R;
        wf.write("t-volt-data.txt", coil_circuit(b));
        EXPECT_EQ(wf.run("circdrv"), 0) << wf.read("circdrv.log");
        write_voltr_system(wf, R, V);
    }
    wf.write("at-cntl-data.txt", at_cntl(m, 0, dt));
    return wf.run("transolv");
}

} // namespace

TEST(CoupledRightSide, WarnsOnlyWhenTheWholeRightSideIsZero)
{
    struct Row {
        const char* name;
        double V;
        bool coupled;
        bool warned;
    };
    const Row rows[] = {
        {"the circuit drives the field", 10.0, true, false},
        {"no source in the circuit or the field", 0.0, true, true},
        {"the field alone without a source", 0.0, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        selka_test::WorkFolder wf;
        // The zero field of a sourceless model is exact: no tolerance is
        // missed, and the run ends 0 either way.
        EXPECT_EQ(coil_step(wf, r.V, r.coupled), 0) << wf.read("transolv.log");
        const std::string log = wf.read("transolv.log");
        EXPECT_EQ(log.find(warning) != std::string::npos, r.warned) << log;
        EXPECT_EQ(log.find("Note. norm of right-side vector of the field is zero") !=
                      std::string::npos,
                  r.coupled)
            << log;
        // The log is not where a user looks: standard error says it too.
        EXPECT_EQ(wf.stderr_text(),
                  r.warned ? "transolv: Warning. norm of right-side vector is zero: the model has "
                             "no source, and its field is 0 everywhere (log transolv.log).\n"
                           : "");
        EXPECT_TRUE(wf.exists("at-nresl-struct.tmp"));
    }
}

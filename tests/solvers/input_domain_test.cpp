// A value outside its field's domain stops a solver at its line of the
// text it was read from, before any result is written.
#include <gtest/gtest.h>

#include <string>

#include "../honest/honest_fixture.hpp"

using namespace honest_test;

TEST(InputDomain, TheStopNamesTheFieldTheValueTheFileAndTheLine)
{
    struct Row {
        const char* name;
        const Kind* kind;
        double x1;          // node 1's x (r in the axisymmetric model)
        const char* dim;    // "t-dimension-data.txt"
        double sigma;
        const char* error;  // on standard error
    };
    const Row rows[] = {
        {"axisymmetric node at r < 0", &scalar, -0.01, "1\n", 0.0,
         "Error. radius r (m) of an axisymmetric model -0.01 below 0. ip = 3 at "
         "t-node-data.txt, line 1"},
        {"negative conductivity", &transient, 0.0, "0\n", -5.0,
         "Error. conductivity sigma (S/m) -5 below 0. ip = 2 at at-prop-data.txt, line 2"},
        {"negative conductivity, harmonic", &harmonic, 0.0, "0\n", -5.0,
         "Error. conductivity sigma (S/m) -5 below 0. ip = 2 at as-prop-data.txt, line 2"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        WorkFolder wf;
        Model m = fixed_strip(4, 0.1, 1.0, 0.0);
        m.nodes[0].x = r.x1;
        m.props[0].sigma = r.sigma;
        write_case(wf, *r.kind, m, plain_solver);
        wf.write("t-dimension-data.txt", r.dim);
        std::string err;
        EXPECT_EQ(run_keeping_stderr(wf, r.kind->program, err), 1);
        EXPECT_NE(err.find(r.error), std::string::npos) << err;
        for (const std::string& f : result_files(r.kind->prefix))
            EXPECT_FALSE(wf.exists(f)) << f;
    }
}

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
         "Error. radius r of an axisymmetric model (m) \"-1.0000000E-02\" below 0 at "
         "t-node-data.txt, line 1. (log potsolv.log)\n"},
        {"negative conductivity", &transient, 0.0, "0\n", -5.0,
         "Error. conductivity sigma (S/m) \"-5.0000000000e+00\" below 0 at at-prop-data.txt, "
         "line 2. (log transolv.log)\n"},
        {"negative conductivity, harmonic", &harmonic, 0.0, "0\n", -5.0,
         "Error. conductivity sigma (S/m) \"-5.0000000000e+00\" below 0 at as-prop-data.txt, "
         "line 2. (log harmsolv.log)\n"},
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

// The model and property texts as a solver reads them: a slip the solver
// would otherwise take to a wrong result, or stop on without a line, is
// named at its file and line (or by its element and both texts); a likely
// slip of a legal value runs on with a Note.
TEST(InputDomain, AModelSlipIsNamedAtItsTextAndLine)
{
    using Change = void (*)(Model&);
    struct Row {
        const char* name;
        const Kind* kind;
        Change change;
        int status;
        const char* text;   // on standard error
    };
    const Row rows[] = {
        {"a corner twice in a quadrilateral", &harmonic,
         [](Model& m) { m.elems[0].nodes[2] = m.elems[0].nodes[1]; }, 1,
         "Error. node no. \"2\" is given twice in element 1 at t-felm-data.txt, line 2."},
        {"an element of property 0", &transient, [](Model& m) { m.elems[1].nop = 0; }, 1,
         "Error. property no. nop of an element \"0\" not above 0 at t-felm-data.txt, line 3."},
        {"a harmonic permeability of 0", &harmonic, [](Model& m) { m.props[0].mu = 0.0; }, 1,
         "Error. permeability mu' (H/m) \"0.0000000000e+00\" not above 0 at as-prop-data.txt, "
         "line 2."},
        {"a transient permeability of 0", &transient, [](Model& m) { m.props[0].mu = 0.0; }, 1,
         "Error. permeability mu (H/m) \"0.0000000000e+00\" not above 0 at at-prop-data.txt, "
         "line 2."},
        {"a node the node text lacks", &harmonic,
         [](Model& m) { m.nodes.erase(m.nodes.begin() + 2); }, 1,
         "Error. node no. 3 not defined. element 2 of t-felm-data.txt names it; t-node-data.txt "
         "has no node 3."},
        {"mu0 typed without its e-6", &harmonic, [](Model& m) { m.props[0].mu = 1.25663706; },
         0,
         "Note. permeability mu' (H/m) \"1.2566370600e+00\" is mu0 (1.2566e-6 H/m) times 1e6 at "
         "as-prop-data.txt, line 2: mu is absolute, in H/m."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        WorkFolder wf;
        Model m = fixed_strip(4, 0.1, 1.0, 0.0);
        r.change(m);
        write_case(wf, *r.kind, m, plain_solver);
        std::string err;
        EXPECT_EQ(run_keeping_stderr(wf, r.kind->program, err), r.status);
        EXPECT_NE(err.find(r.text), std::string::npos) << err;
        if (r.status != 0) {
            for (const std::string& f : result_files(r.kind->prefix))
                EXPECT_FALSE(wf.exists(f)) << f;
        }
    }
}

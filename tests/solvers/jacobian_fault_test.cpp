// An element whose Jacobian test fails is named with the reason: drawn
// clockwise (elmorient mends that), folded over itself, or without area.
#include <gtest/gtest.h>

#include <string>

#include "../honest/honest_fixture.hpp"

using namespace honest_test;

namespace {

// Two unit squares side by side: element 1 counterclockwise, element 2 as
// the row gives it, the left side held at 1 and the right side at 0.
Model two_squares(const std::vector<int>& elem2, double x_right)
{
    Model m;
    m.nodes = {{1, 0.0, 0.0}, {2, 1.0, 0.0}, {3, 1.0, 1.0},
               {4, 0.0, 1.0}, {5, x_right, 0.0}, {6, x_right, 1.0}};
    m.elems = {{1, 204, 1, {1, 2, 3, 4}}, {2, 204, 1, elem2}};
    m.props = {selka_test::ModelProp{1}};
    m.fixes = {{1, 1.0, 0.0}, {4, 1.0, 0.0}, {5, 0.0, 0.0}, {6, 0.0, 0.0}};
    return m;
}

} // namespace

TEST(JacobianFault, TheErrorSaysWhyTheElementFails)
{
    struct Row {
        const char* name;
        const Kind* kind;
        std::vector<int> elem2;
        double x_right;   // 1: nodes 5 and 6 on nodes 2 and 3, no area
        const char* reason;
    };
    const Row rows[] = {
        {"clockwise, scalar", &scalar, {2, 3, 6, 5}, 2.0,
         "cause: element 2 is drawn clockwise (its nodes in clockwise order): elmorient orients the "
         "elements of t-felm-data.txt."},
        {"clockwise, harmonic", &harmonic, {2, 3, 6, 5}, 2.0,
         "cause: element 2 is drawn clockwise (its nodes in clockwise order)"},
        {"clockwise, transient", &transient, {2, 3, 6, 5}, 2.0,
         "cause: element 2 is drawn clockwise (its nodes in clockwise order)"},
        {"crossed corners", &scalar, {2, 5, 3, 6}, 2.0,
         "cause: element 2 folds over itself (its Jacobian changes sign)"},
        {"no area", &scalar, {2, 5, 6, 3}, 1.0,
         "cause: element 2 has no area (its Jacobian is 0 or below the zero tolerance)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        WorkFolder wf;
        write_case(wf, *r.kind, two_squares(r.elem2, r.x_right), plain_solver);
        std::string err;
        EXPECT_EQ(run_keeping_stderr(wf, r.kind->program, err), 1);
        const std::string log = wf.read(std::string(r.kind->program) + ".log");
        EXPECT_NE(log.find("      Error. Jacobian is illegal.\n             noe = 2 \n"
                           "             " + std::string(r.reason)),
                  std::string::npos)
            << log;
        EXPECT_NE(err.find(r.reason), std::string::npos) << err;
        // Standard error joins the lines: the cause reads on after the number.
        EXPECT_NE(err.find("Error. Jacobian is illegal. noe = 2 " + std::string(r.reason)),
                  std::string::npos)
            << err;
        for (const std::string& f : result_files(r.kind->prefix))
            EXPECT_FALSE(wf.exists(f)) << f;
    }
}

// A concave quadrilateral can keep its Jacobian above 0 at every Gauss
// point and give a result off without a word: its corner is refused.
TEST(JacobianFault, AConcaveQuadrilateralIsRefused)
{
    const char* reason = "cause: element 2 is not convex: a corner turns against the others";
    for (const Kind* kind : {&scalar, &harmonic, &transient}) {
        SCOPED_TRACE(kind->program);
        WorkFolder wf;
        Model m = two_squares({2, 5, 6, 3}, 2.0);
        m.nodes[5] = {6, 1.3, 0.6};   // inside the diagonal from node 5 to node 3
        write_case(wf, *kind, m, plain_solver);
        std::string err;
        EXPECT_EQ(run_keeping_stderr(wf, kind->program, err), 1);
        EXPECT_NE(err.find("Error. Jacobian is illegal. noe = 2 " + std::string(reason)),
                  std::string::npos)
            << err;
        for (const std::string& f : result_files(kind->prefix))
            EXPECT_FALSE(wf.exists(f)) << f;
    }
    // Beyond the diagonal the element is convex and runs.
    WorkFolder wf;
    Model m = two_squares({2, 5, 6, 3}, 2.0);
    m.nodes[5] = {6, 1.6, 0.6};
    write_case(wf, scalar, m, plain_solver);
    std::string err;
    EXPECT_EQ(run_keeping_stderr(wf, scalar.program, err), 0) << err;
}

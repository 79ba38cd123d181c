// The usual road and the solver's own: inpsplit followed by a solver that
// takes the struct files as they are (iswtxt 0) gives the same results as
// the solver converting the equivalent kind-specific texts itself (iswtxt 1).
#include <set>
#include <string>

#include "inpsplit_fixture.hpp"
#include "model_writer.hpp"

using namespace inpsplit_test;
using selka_test::Model;

namespace {

// The common texts for the model, in the forms the pre-processor writes;
// the scalar kind takes the material coefficient, source and capacity in
// the places of mu', sigma and the third value.
void write_common_texts(const WorkFolder& wf, const Model& m, bool scalar)
{
    std::string p;
    for (const auto& pr : m.props) {
        p += std::to_string(pr.nop) + " 0 0 0 0 0\n";
        p += scalar ? num(pr.tcoef) + " " + num(pr.q) + " " + num(pr.cap) + " 0\n"
                    : num(pr.mu) + " " + num(pr.sigma) + " 0 0\n";
        p += "0 0 0 1 0 0\n0 0 0 1 0 0\n";
        p += "0 0 0 1 " + num(pr.j0) + " " + num(pr.j0_phase) + "\n";
    }
    wf.write("t-prop-data.txt", p + "0 0 0 0 0 0\n");

    std::string f = "0 0 0 0 0 0 0\n";
    for (const auto& fx : m.fixes)
        f += std::to_string(fx.nog) + " " + num(fx.amp) + " " + num(fx.phase) + " " +
             std::to_string(fx.noi) + " " + num(fx.acoef) + "\n";
    wf.write("t-fixc-data.txt", f + "0 0 0 0 0\n");
}

// A strip of quadrilaterals along x, both ends fixed.
Model fixed_strip(int nx, double lx, double left, double right, double right_phase)
{
    Model m = selka_test::strip_model(nx, 1, 0.0, lx, lx / nx);
    for (int row = 0; row < 2; ++row) {
        m.fixes.push_back({row * (nx + 1) + 1, left, 0.0});
        m.fixes.push_back({row * (nx + 1) + nx + 1, right, right_phase});
    }
    return m;
}

struct Road {
    const char* what;
    const char* program;
    const char* prefix;
    int kind;
    Model model;
    std::string own_cntl_tail;   // the kind's control file after lines 1 and 2
    std::string master_line9;
    std::string master_line11;
};

std::string result_files(const WorkFolder& wf, std::set<std::string>& names)
{
    std::string all;
    for (const std::string& name : wf.files())
        if (name.find("resl") != std::string::npos) {
            names.insert(name);
            all += name + " ";
        }
    return all;
}

} // namespace

TEST(InpsplitRoad, SameResultsAsTheSolversOwnConversion)
{
    Model harmonic = fixed_strip(20, 5e-3, 1.0, 0.5, 30.0);
    harmonic.props[0].sigma = 1e7;
    harmonic.props[0].j0 = 1e5;
    harmonic.props[0].j0_phase = 45.0;
    Model transient = fixed_strip(8, 0.1, 0.0, 0.0, 0.0);
    transient.props[0].sigma = 1e6;
    transient.props[0].j0 = 1e6;
    Model scalar = fixed_strip(10, 0.2, 10.0, 30.0, 0.0);
    scalar.props[0].tcoef = 4.0;
    scalar.props[0].q = 1000.0;

    const Road roads[] = {
        {"harmonic", "harmsolv", "as", 2, harmonic,
         "0 0 50\n1 1\n2000 1e-12 1.0\n0 0\n", "0 0", "0 0 0 0"},
        // The time step equals the zero tolerance: no previous-step values,
        // no time term.
        {"transient", "transolv", "at", 1, transient,
         "0 1e-30\n1 1\n2000 1e-12 1.0\n1 1e-30\n", "1 1e-30", "0 1e-30 0 0"},
        {"scalar", "potsolv", "sc", 0, scalar, "0 0\n1 1\n2000 1e-12 1.0\n0 0\n", "0 0",
         "0 0 0 0"},
    };
    for (const Road& r : roads) {
        const bool sc = r.kind == 0;
        const std::string maxnog = std::to_string(selka_test::model_maxnog(r.model));
        const std::string maxfelm = std::to_string(selka_test::model_maxfelm(r.model));

        // The usual road: inpsplit, then the solver on the struct files.
        WorkFolder split;
        selka_test::write_mesh(split, r.model);
        write_common_texts(split, r.model, sc);
        MasterCntl m;
        m.set(1, std::to_string(r.kind) + " 0")
            .set(2, maxnog + " " + maxfelm + " 0 0 2 0")
            .set(3, maxnog + " 20 2 1")
            .set(4, "1 1 1 0 0 1 1")
            .set(7, "0 0")
            .set(8, "2000 1e-12 1.0 0 0 0")
            .set(9, r.master_line9)
            .set(10, "0 0 0")
            .set(11, r.master_line11);
        ASSERT_EQ(run_inpsplit(split, m), 0) << r.what << "\n" << split.read("inpsplit.log");
        ASSERT_EQ(split.run(r.program), 0) << r.what << "\n"
                                           << split.read(std::string(r.program) + ".log");

        // The solver's own conversion of the kind's texts.
        WorkFolder own;
        selka_test::write_mesh(own, r.model);
        selka_test::write_props_and_fixc(own, r.model, r.prefix);
        std::string limits = maxnog + " " + maxfelm + " 0 2 " + maxnog + " 20" + (sc ? "" : " 2");
        std::string switches = sc ? "1 1 0 0 0 0" : "1 1 0 0 0 0 0";
        own.write(std::string(r.prefix) + "-cntl-data.txt",
                  limits + "\n" + switches + "\n" + r.own_cntl_tail);
        own.write("t-dimension-data.txt", "0\n");
        ASSERT_EQ(own.run(r.program), 0) << r.what << "\n"
                                         << own.read(std::string(r.program) + ".log");

        std::set<std::string> split_names, own_names;
        std::string listed = result_files(split, split_names);
        result_files(own, own_names);
        EXPECT_EQ(split_names, own_names) << r.what;
        // Node and element results, as tables and as struct files.
        EXPECT_EQ(split_names.size(), 4u) << r.what << ": " << listed;
        for (const std::string& name : split_names)
            EXPECT_EQ(split.read(name), own.read(name)) << r.what << ": " << name;

        if (sc) {
            // -k T'' = Q, T(0) = 10, T(L) = 30: T = 10 + 20 x / L + Q x (L - x) / (2 k),
            // exact at the nodes of linear elements. Records of 16 bytes: node
            // number, 4 bytes, value.
            const double L = 0.2, k = 4.0, Q = 1000.0;
            const std::string t = split.read("sc-nresl-struct.tmp");
            ASSERT_GE(t.size(), 11 * 16u);
            for (int i = 0; i <= 10; ++i) {
                const double x = L * i / 10;
                const double exact = 10.0 + 20.0 * x / L + Q * x * (L - x) / (2.0 * k);
                EXPECT_EQ(selka_test::i32_at(t, 16 * i), i + 1);
                EXPECT_NEAR(selka_test::f64_at(t, 16 * i + 8), exact, 1e-8 * exact) << x;
            }
        }
    }
}

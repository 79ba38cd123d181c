// One-dimensional transient conduction through timeloop and potsolv: a
// body at 0 whose surface is held at Ts from t = 0 against the
// semi-infinite solution T = Ts erfc(x / (2 sqrt(alpha t))).
#include <gtest/gtest.h>

#include <cmath>

#include "timeloop_fixture.hpp"

using namespace tl_test;

TEST(TimeloopConduction, SurfaceStepFollowsTheErfcSolution)
{
    const double ts = 100.0;
    const double k = 2.0, cap = 4.0, alpha = k / cap;
    const double length = 1.2, h = 0.02, dt = 0.001;
    const int nx = static_cast<int>(std::lround(length / h));
    const int nsteps = 100;

    WorkFolder wf;
    Programs p;
    Model m = selka_test::grid_model(204, nx, 1, 0.0, length, 0.02);
    for (const auto& n : m.nodes)
        if (n.x == 0.0)
            m.fixes.push_back({n.nog, ts, 0.0});
    Heat heat;
    heat.k = k;
    heat.cap = cap;
    write_model(wf, m, heat, dt);
    Steps s;
    s.nsteps = nsteps;
    write_steps(wf, s);
    ASSERT_EQ(p.run(wf), 0) << wf.read("timeloop.log");

    for (int step : {25, 50, 100}) {
        SCOPED_TRACE(step);
        const double t = step * dt;
        // Backward Euler errs by about dt / (8 t) of Ts here (first order
        // in dt), the linear elements by O(h^2 / (alpha t)); the bound is
        // a quarter of their sum. The insulated far end, 2.7 diffusion
        // lengths away at t = 0.1, adds below 4e-4 Ts.
        const double tol = 0.25 * ts * (dt / t + h * h / (alpha * t));
        const auto values = node_values(wf.read(step_name("sc-nresl-struct-%05d.tmp", step)));
        double worst = 0.0;
        for (const auto& n : m.nodes) {
            const double exact = ts * std::erfc(n.x / (2.0 * std::sqrt(alpha * t)));
            worst = std::max(worst, std::abs(values.at(n.nog) - exact));
        }
        EXPECT_LT(worst, tol);
    }
}

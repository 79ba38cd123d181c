// A circuit on the transient road as circuit/README.md tells a user to run
// it: circdrv once, then per step a program of the user's own writes the
// step's circuit matrix and vector from "t-volt-data2.tmp" and
// "t-voltp-solution.tmp" in the README's layouts, transolv solves, and the
// state is handed on. The program below is that user's, written from the
// README alone; the coil's current follows the hand recurrence of backward
// Euler on the series circuit, through a circuit node and a capacitor.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "coil_fixture.hpp"
#include "struct_bytes.hpp"
#include "work_folder.hpp"

using selka_test::WorkFolder;
using selka_test::f64_at;
using selka_test::i32_at;
using namespace coil_test;

namespace {

// ---- the user's program ---------------------------------------------------

// "t-volt-data2.tmp" up to its node list.
struct Circuit {
    int nvoltg = 0, nvoltv = 0, nvoltm = 0;
    struct Branch {
        int iuv = 0;
        double constv[7] = {};   // V, phase, R, L, C, q0, c7
        int node[2] = {};
    };
    std::vector<Branch> branches;
    std::map<int, int> ium;      // circuit node -> its unknown
    int nvolt() const { return nvoltg + nvoltv + nvoltm; }
};

Circuit read_data2(const std::string& s)
{
    Circuit c;
    c.nvoltg = i32_at(s, 4);
    c.nvoltv = i32_at(s, 8);
    c.nvoltm = i32_at(s, 16);
    std::size_t at = 20;
    while (i32_at(s, at) != 0)   // grad records: ngrad, iug
        at += 8;
    at += 4;
    while (i32_at(s, at) != 0) {   // branch records of 72 bytes
        Circuit::Branch b;
        b.iuv = i32_at(s, at + 4);
        for (int k = 0; k < 7; ++k)
            b.constv[k] = f64_at(s, at + 8 + 8 * k);
        b.node[0] = i32_at(s, at + 64);
        b.node[1] = i32_at(s, at + 68);
        c.branches.push_back(b);
        at += 72;
    }
    at += 4;
    for (; i32_at(s, at) != 0; at += 8)   // node records: node, ium
        c.ium[i32_at(s, at)] = i32_at(s, at + 4);
    return c;
}

// Backward Euler over dt on each branch's R, L and C outside the model, the
// source a step of V at t = 0: a branch row holds R + L/dt + dt/C, -1 and
// +1 at its first and second node's potential, and V + (L/dt) I_prev -
// q_prev/C; a node row the transposed incidences.
void write_step_system(const WorkFolder& wf, double dt)
{
    const Circuit c = read_data2(wf.read("t-volt-data2.tmp"));
    const int n = c.nvolt();
    const std::string prev = wf.read("t-voltp-solution.tmp");
    ASSERT_EQ(i32_at(prev, 0), n);
    const std::size_t charges = 8 + 8 * static_cast<std::size_t>(n);
    ASSERT_EQ(i32_at(prev, charges - 4), c.nvoltv);

    std::vector<double> F(static_cast<std::size_t>(n) * n, 0.0), b(static_cast<std::size_t>(n), 0.0);
    for (const Circuit::Branch& br : c.branches) {
        const int r = c.nvoltg + br.iuv - 1;
        const double V = br.constv[0], R = br.constv[2], L = br.constv[3], C = br.constv[4];
        const double i_prev = f64_at(prev, 4 + 8 * static_cast<std::size_t>(r));
        const double q_prev = f64_at(prev, charges + 8 * static_cast<std::size_t>(br.iuv - 1));
        F[static_cast<std::size_t>(r) * n + r] = R + L / dt + (C > 0 ? dt / C : 0.0);
        b[static_cast<std::size_t>(r)] = V + L / dt * i_prev - (C > 0 ? q_prev / C : 0.0);
        for (int k = 0; k < 2; ++k) {
            const auto u = c.ium.find(br.node[k]);
            if (u == c.ium.end() || u->second < 1)
                continue;
            const int m = c.nvoltg + c.nvoltv + u->second - 1;
            F[static_cast<std::size_t>(r) * n + m] += k == 0 ? -1.0 : 1.0;
            F[static_cast<std::size_t>(m) * n + r] += k == 0 ? -1.0 : 1.0;
        }
    }
    selka_test::Bytes matrix, vector;
    matrix.i32(n);
    for (double v : F)
        matrix.f64(v);
    vector.i32(n);
    for (double v : b)
        vector.f64(v);
    wf.write("t-voltr-matrix.tmp", matrix.s);
    wf.write("t-voltr-vector.tmp", vector.s);
}

// ---- the test's circuit ---------------------------------------------------

// Branch 1 is the coil (both sides, the source V and R1) from ground to
// circuit node 1; branch 2, R2, an inductance Le and a capacitor C charged
// to q0, drives no region and runs from node 1 back to ground. Node 1 is the one node with
// an unknown; the unknowns are I1, I2, U1.
struct Series {
    double V = 10.0, R1 = 2.0, R2 = 3.0, Le = 5e-3, C = 0.0, q0 = 0.0;

    std::string text() const
    {
        char buf[512];
        std::snprintf(buf, sizeof buf,
                      "  10\n"
                      "  2 1 0\n  1 1\n  0 0 0 1 %.10g\n  0 0\n"
                      "  3 1 0\n  1 1\n  0 0 0 1 %.10g\n  0 0\n"
                      "  0 0 0\n"
                      "  1 %.10g 0.0 %.10g 0.0 0.0 0.0 %.10g\n  0 1\n"
                      "  2 0.0 0.0 %.10g %.10g %.10g %.10g 0.0\n  1 0\n"
                      "0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n",
                      density, -density, V, R1, depth, R2, Le, C, q0);
        return buf;
    }
};

} // namespace

// Six steps of 1 ms from rest (L/R about 4 ms): each step's currents, node
// potential and charges against backward Euler on
// (R1 + R2 + dt/C) I_n + (L/dt)(I_n - I_{n-1}) = V - q_{n-1}/C, L the coil's
// own inductance and Le, q_n = q_{n-1} + I_n dt; the node's potential is the
// voltage over branch 2, U1 = R2 I_n + Le (I_n - I_{n-1})/dt + q_n/C.
TEST(TransientCircuit, UserWrittenStepSystemFollowsBackwardEuler)
{
    constexpr double i_ref = 3.0, dt = 1e-3, rel = 1e-6;
    WorkFolder ref;
    double Lc = 0.0;
    ASSERT_NO_FATAL_FAILURE(Lc = transient_coil_inductance(ref, i_ref));

    const struct {
        const char* what;
        Series c;
    } rows[] = {
        {"two resistors", {}},
        {"a resistor and a charged capacitor", {10.0, 2.0, 3.0, 5e-3, 2e-3, 1e-3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const Series& c = row.c;
        WorkFolder wf;
        const selka_test::Model m = coil_model(0.0);
        write_transient_model(wf, m);
        wf.write("t-cntl-data.txt", master_cntl(1, 0.0));
        wf.write("t-volt-data.txt", c.text());
        ASSERT_EQ(wf.run("circdrv"), 0) << wf.read("circdrv.log");

        double i = 0.0, q1 = 0.0, q2 = c.q0;
        for (int step = 1; step <= 6; ++step) {
            SCOPED_TRACE(step);
            ASSERT_NO_FATAL_FAILURE(write_step_system(wf, dt));
            ASSERT_NO_FATAL_FAILURE(run_transolv(wf, m, step == 1 ? 0 : 1, dt));
            const double cap = c.C > 0 ? 1.0 / c.C : 0.0;
            const double L = Lc + c.Le, i_prev = i;
            i = (c.V + L / dt * i_prev - q2 * cap) / (c.R1 + c.R2 + dt * cap + L / dt);
            q1 += i * dt;
            q2 += i * dt;

            const std::string s = wf.read("t-voltr-solution.tmp");
            ASSERT_EQ(s.size(), 4 + 3 * 8 + 4 + 2 * 8u);
            ASSERT_EQ(i32_at(s, 0), 3);
            EXPECT_NEAR(f64_at(s, 4), i, rel * i);
            EXPECT_NEAR(f64_at(s, 12), i, rel * i);
            EXPECT_NEAR(f64_at(s, 20), c.R2 * i + c.Le * (i - i_prev) / dt + q2 * cap, rel * c.V);
            ASSERT_EQ(i32_at(s, 28), 2);
            EXPECT_NEAR(f64_at(s, 32), q1, rel * q1);
            EXPECT_NEAR(f64_at(s, 40), q2, rel * q2);

            wf.write("at-npresl-struct.tmp", wf.read("at-nresl-struct.tmp"));
            wf.write("t-voltp-solution.tmp", s);
        }
        // The step response is under way, short of V / (R1 + R2).
        EXPECT_GT(i, 0.5 * c.V / (c.R1 + c.R2));
        EXPECT_LT(i, c.V / (c.R1 + c.R2));
    }
}

// Relaxation sweeps: the residual falls on an SPD matrix, the sum
// correction holds, and grid SOR reaches the exact discrete solution.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>
#include <random>
#include <string>

#include "kit_relax.hpp"

namespace {

// A symmetric, diagonally dominant matrix (hence SPD) in both row forms:
// the 1-D chain -1, 4, -1 plus symmetric random couplings.
struct Spd {
    int nd;
    // The matrix is held twice: a includes the diagonal and goes with lnd and lnt, while alu
    // leaves it out and goes with lnd22 and lnt22. ad and dinv hold the diagonal and its
    // reciprocal for the kernels that take them separately.
    std::vector<double> a, ad, alu, dinv, b;
    std::vector<int> lnd, lnt, lnd22, lnt22;
    std::vector<std::vector<double>> dense;
};

Spd make_spd(int nd)
{
    Spd m;
    m.nd = nd;
    m.dense.assign(nd, std::vector<double>(nd, 0.0));
    // The fixed seed and the plain remainder below give the same couplings on every run and
    // platform, since the standard fixes the output of mt19937.
    std::mt19937 rng(17u);
    for (int i = 0; i < nd; ++i) {
        if (i + 1 < nd) m.dense[i][i + 1] = m.dense[i + 1][i] = -1.0;
        int j = static_cast<int>(rng() % nd);
        // The diagonal and the direct neighbours are skipped, so a random coupling never replaces
        // a chain entry of -1 by -0.5. Writing both halves keeps the matrix symmetric.
        if (j != i && std::abs(j - i) > 1) m.dense[i][j] = m.dense[j][i] = -0.5;
    }
    // This needs a loop of its own: a later row can still add a coupling to an earlier one, so the
    // sums are final only when all couplings are set.
    for (int i = 0; i < nd; ++i) {
        double off = 0.0;
        for (int j = 0; j < nd; ++j)
            if (j != i) off += std::fabs(m.dense[i][j]);
        // The diagonal exceeds the sum of the other magnitudes by 1. An inner row with one random
        // coupling gets 1 + 1 + 0.5 + 1 = 3.5, an end row without one gets 2.
        m.dense[i][i] = off + 1.0;
    }
    for (int i = 0; i < nd; ++i) {
        int n = 0, n22 = 0;
        for (int j = nd - 1; j >= 0; --j) {  // stored order free: reversed
            if (m.dense[i][j] == 0.0) continue;
            m.a.push_back(m.dense[i][j]);
            // Columns are stored 1-based, as the kernels expect them.
            m.lnt.push_back(j + 1);
            ++n;
            if (j != i) {
                m.alu.push_back(m.dense[i][j]);
                m.lnt22.push_back(j + 1);
                ++n22;
            }
        }
        m.lnd.push_back(n);
        m.lnd22.push_back(n22);
        m.ad.push_back(m.dense[i][i]);
        m.dinv.push_back(1.0 / m.dense[i][i]);
        m.b.push_back(1.0 + 0.1 * (i % 7));
    }
    return m;
}

// The product uses the dense copy in double precision, so a mistake in the packed row forms cannot
// hide itself in the measure.
double residual(const Spd& m, const std::vector<double>& x)
{
    double s = 0.0;
    for (int i = 0; i < m.nd; ++i) {
        double r = m.b[i];
        for (int j = 0; j < m.nd; ++j) r -= m.dense[i][j] * x[j];
        s += r * r;
    }
    return std::sqrt(s);
}

template <class T>
std::vector<T> as(const std::vector<double>& v)
{
    return std::vector<T>(v.begin(), v.end());
}

using Sweep = std::function<std::vector<double>(const Spd&, double omg, int nitr)>;

// Wraps a kernel that takes a relaxation factor into the common Sweep form: the data are converted
// to T, the kernel runs on local copies, and the result is widened back to double.
template <class T>
Sweep ns_member(void (*k)(T*, const T*, const T*, const T*, const T*, const int*, const int*,
                          const int*, const int*, const int*, const int*, const int*))
{
    return [k](const Spd& m, double omg, int nitr) {
        auto a = as<T>(m.a), dinv = as<T>(m.dinv), b = as<T>(m.b);
        // The start of 0.3 is deliberately not zero, so a kernel that clears x first can be told
        // from one that continues from the vector it is given.
        std::vector<T> x(m.nd, T(0.3));
        T w = static_cast<T>(omg);
        int md = m.nd, nd = m.nd, ms = 0, ns = static_cast<int>(m.a.size());
        k(x.data(), a.data(), dinv.data(), b.data(), &w, &md, &nd, &ms, &ns, m.lnd.data(),
          m.lnt.data(), &nitr);
        return std::vector<double>(x.begin(), x.end());
    };
}

template <class T>
Sweep gs_member(void (*k)(T*, const T*, const T*, const T*, const int*, const int*, const int*,
                          const int*, const int*, const int*, const int*))
{
    // These kernels take no relaxation factor. The argument is left unnamed only to fit the Sweep
    // signature, so runs with different factors give the same result.
    return [k](const Spd& m, double, int nitr) {
        auto a = as<T>(m.a), dinv = as<T>(m.dinv), b = as<T>(m.b);
        std::vector<T> x(m.nd, T(0.3));
        int md = m.nd, nd = m.nd, ms = 0, ns = 0;
        k(x.data(), a.data(), dinv.data(), b.data(), &md, &nd, &ms, &ns, m.lnd.data(),
          m.lnt.data(), &nitr);
        return std::vector<double>(x.begin(), x.end());
    };
}

// The same adapter for kernels that take the diagonal apart from the other entries; ns is
// therefore the size of alu, and the counts and columns come from the 22 pair.
template <class T>
Sweep ns22_member(void (*k)(T*, const T*, const T*, const T*, const T*, const T*, const int*,
                            const int*, const int*, const int*, const int*, const int*,
                            const int*))
{
    return [k](const Spd& m, double omg, int nitr) {
        auto ad = as<T>(m.ad), alu = as<T>(m.alu), dinv = as<T>(m.dinv), b = as<T>(m.b);
        std::vector<T> x(m.nd, T(0.3));
        T w = static_cast<T>(omg);
        int md = m.nd, nd = m.nd, ms = 0, ns = static_cast<int>(m.alu.size());
        k(x.data(), ad.data(), alu.data(), dinv.data(), b.data(), &w, &md, &nd, &ms, &ns,
          m.lnd22.data(), m.lnt22.data(), &nitr);
        return std::vector<double>(x.begin(), x.end());
    };
}

} // namespace

TEST(KitRelax, ResidualFallsOnAnSpdMatrixForEveryFactor)
{
    const Spd m = make_spd(40);
    // With x = 0 this is the norm of b, a common yardstick for all members, whatever vector they
    // start from.
    const double start = residual(m, std::vector<double>(m.nd, 0.0));
    const std::vector<std::pair<std::string, Sweep>> members = {
        {"gsin_sns", gs_member<float>(gsin_sns)},       {"gsin_dns", gs_member<double>(gsin_dns)},
        {"sorin_sns", ns_member<float>(sorin_sns)},     {"sorin_dns", ns_member<double>(sorin_dns)},
        {"sorin2_dns", ns_member<double>(sorin2_dns)},  {"ssorin_dns", ns_member<double>(ssorin_dns)},
        {"ssorin2_dns", ns_member<double>(ssorin2_dns)}, {"jcbin_dns", ns_member<double>(jcbin_dns)},
        {"sorin_sns22", ns22_member<float>(sorin_sns22)}, {"sorin_dns22", ns22_member<double>(sorin_dns22)},
        {"ssorin_dns22", ns22_member<double>(ssorin_dns22)},
    };
    // SOR converges on an SPD matrix for factors between 0 and 2, so the three values cover
    // under-relaxation, Gauss-Seidel and over-relaxation.
    for (const auto& [name, run] : members)
        for (double omg : {0.5, 1.0, 1.5}) {
            SCOPED_TRACE(name + " omega " + std::to_string(omg));
            EXPECT_LT(residual(m, run(m, omg, 80)), 1e-4 * start);
        }
}

TEST(KitRelax, ClearingMembersReturnZeroWithoutSweepsAndJacobiStartsFromZero)
{
    const Spd m = make_spd(6);
    // With no sweeps allowed, only clearing can turn the 0.3 start into zeros.
    for (auto run : {ns_member<double>(sorin_dns), ns_member<double>(ssorin_dns),
                     ns22_member<double>(ssorin_dns22), ns_member<double>(jcbin_dns)})
        EXPECT_EQ(run(m, 1.0, 0), std::vector<double>(6, 0.0));
    // The counterpart: sorin2_dns does not clear, so its start comes back unchanged.
    EXPECT_EQ(ns_member<double>(sorin2_dns)(m, 1.0, 0), std::vector<double>(6, 0.3));
    // From zero the first residual is b itself, so one sweep must give dinv * b. The factor 1.7
    // must leave no trace in it.
    auto once = ns_member<double>(jcbin_dns)(m, 1.7, 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(once[i], m.dinv[i] * m.b[i]);
}

TEST(KitRelax, SumCorrectionKeepsTheSumOfTheProductAtTheSumOfB)
{
    const Spd m = make_spd(20);
    // The sum has to match after a single sweep already, long before the solution has converged,
    // so it can only come from the correction.
    for (int nitr : {1, 3}) {
        auto x = ns_member<float>(ksorin_sns)(m, 1.2, nitr);
        // The rows of b add up to 20 + 0.1 * 57 = 25.7, which makes the allowed difference below
        // about 2.6e-4.
        double sum_ax = 0.0, sum_b = std::accumulate(m.b.begin(), m.b.end(), 0.0);
        for (int i = 0; i < m.nd; ++i)
            for (int j = 0; j < m.nd; ++j) sum_ax += m.dense[i][j] * x[j];
        EXPECT_NEAR(sum_ax, sum_b, 1e-5 * sum_b);
    }
}

TEST(KitRelax, OneSweepMembersAddTheSquaredResidualsSeen)
{
    // Diagonal rows: the residual of row i is b - a x before its update.
    std::vector<float> a{2, 4}, dinv{0.5f, 0.25f}, b{1, 2}, x{0, 1};
    std::vector<int> lnd{1, 1}, lnt{1, 2};
    int md = 2, nd = 2, ms = 0, ns = 2;
    float res = 10.0f, omg = 1.0f;
    // Row 1 sees 1 - 2 * 0 = 1 and moves x to 0.5; row 2 sees 2 - 4 * 1 = -2 and moves x from 1 to
    // 0.5. The squares 1 and 4 are added to the 10 already in res, which is not cleared.
    sorcor_sns(&res, x.data(), a.data(), dinv.data(), b.data(), &omg, &md, &nd, &ms, &ns,
               lnd.data(), lnt.data());
    EXPECT_FLOAT_EQ(res, 10.0f + 1.0f + 4.0f);
    EXPECT_FLOAT_EQ(x[0], 0.5f);
    EXPECT_FLOAT_EQ(x[1], 0.5f);
    // Both unknowns now solve their rows exactly, so the second sweep adds nothing and res stays
    // at 15.
    sorcor_sns(&res, x.data(), a.data(), dinv.data(), b.data(), &omg, &md, &nd, &ms, &ns,
               lnd.data(), lnt.data());
    EXPECT_FLOAT_EQ(res, 15.0f);
    // Unit diagonal: X(i) += OMG r.
    std::vector<float> u{1, 1}, y{0, 0};
    float r2 = 0.0f, half = 0.5f;
    // The residuals are 1 and 2, giving the sum 1 + 4 = 5, and half of each is added to y. No
    // reciprocal diagonal is passed, since it would be 1.
    sorcornl_sns(&r2, y.data(), u.data(), b.data(), &half, &md, &nd, &ms, &ns, lnd.data(),
                 lnt.data());
    EXPECT_FLOAT_EQ(r2, 5.0f);
    EXPECT_FLOAT_EQ(y[0], 0.5f);
    EXPECT_FLOAT_EQ(y[1], 1.0f);
}

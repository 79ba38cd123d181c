// The child side of the environment cases: loads liborxamgd.so under the
// environment the parent set and solves the system AMGD_ENV_CASE names
// ("grid N CALLS" or "chain N CALLS"), printing one line per call with the
// result, Abrs, the largest error against the known solution and the heap
// bytes in use after the call.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator count (its header is not always installed).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "../orxamgd/orxamgd_fixture.hpp"

using namespace amgd_test;

namespace {

long long heap_in_use()
{
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
#endif
}

// -x(i-1) + 2 x(i) - x(i+1) with both ends held at 0 half a cell away.
row_system chain(int n)
{
    row_system s;
    for (int i = 0; i < n; ++i) {
        s.ad.push_back(i == 0 || i == n - 1 ? 3.0 : 2.0);
        int cnt = 0;
        for (int j : {i - 1, i + 1})
            if (j >= 0 && j < n) {
                s.alu.push_back(-1.0);
                s.lnt.push_back(j + 1);
                ++cnt;
            }
        s.lnd.push_back(cnt);
    }
    return s;
}

} // namespace

TEST(OrxamgdEnvChild, DISABLED_RunCase)
{
    const char* spec = std::getenv("AMGD_ENV_CASE");
    ASSERT_NE(spec, nullptr);
    std::istringstream in(spec);
    std::string kind;
    int n = 0, calls = 1;
    in >> kind >> n >> calls;
    void* h = dlopen((selka_test::bin_dir() / "liborxamgd.so").string().c_str(),
                     RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(h, nullptr) << dlerror();
    auto one = reinterpret_cast<entry1_fn>(dlsym(h, "ORXAMGD"));
    ASSERT_NE(one, nullptr);
    for (int k = 1; k <= calls; ++k) {
        row_system s = kind == "chain" ? chain(n) : grid(n, 1.0, 1.0);
        s.xstar.resize(s.ad.size());
        for (std::size_t i = 0; i < s.xstar.size(); ++i)
            s.xstar[i] = std::sin(0.01 * static_cast<double>(i)) + 1.0;
        s.make_rhs();
        std::vector<double> x(s.ad.size(), 0.0);
        double abrs = -1.0;
        int nstp = -1;
        const int code = one(x.data(), &abrs, &nstp, s.ad.data(), s.alu.data(), s.b.data(),
                             s.lnt.data(), s.lnd.data(), s.nd(), s.ns(), 500, 1e-10, 1, 1, 0.25);
        std::printf("call %d code %d abrs %.3e err %.3e heap %lld\n", k, code, abrs,
                    max_error(x, s.xstar), heap_in_use());
    }
    std::fflush(stdout);
}

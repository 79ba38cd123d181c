// Dense checks reading A from the framed row file: a file written here
// reads back, and damaged files are refused with RNORM left as passed.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <fstream>
#include <string>

#include "kit_dense.hpp"
#include "work_folder.hpp"

using cplx = std::complex<double>;

namespace {

void put_u32(std::string& out, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<char>((v >> (8 * k)) & 0xff));
}

// One framed record per row; `extra` values pad each record, `trail` and
// `lead` override the markers of the last record (0: the right count).
template <class T>
std::string row_file(const std::vector<std::vector<T>>& rows, int extra = 0, std::uint32_t lead = 0,
                     std::uint32_t trail = 0)
{
    std::string out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<T> v = rows[r];
        v.resize(v.size() + extra, T(5));
        const auto bytes = static_cast<std::uint32_t>(v.size() * sizeof(T));
        const bool last = r + 1 == rows.size();
        put_u32(out, last && lead ? lead : bytes);
        out.append(reinterpret_cast<const char*>(v.data()), bytes);
        put_u32(out, last && trail ? trail : bytes);
    }
    return out;
}

template <class T>
T check(void (*f)(T*, const T*, const T*, const int*, const int*, const char*, const int*),
        const std::string& path, const std::vector<T>& x, const std::vector<T>& b)
{
    T r = T(-1);
    int n = static_cast<int>(x.size());
    // The name argument is longer than its used part, as a blank-padded text is.
    std::string padded = path + "     garbage";
    int used = static_cast<int>(path.size()), declared = static_cast<int>(padded.size());
    f(&r, x.data(), b.data(), &n, &used, padded.data(), &declared);
    return r;
}

} // namespace

TEST(KitRowFile, RowFilesReadBackInEveryPrecision)
{
    selka_test::WorkFolder folder;
    // A = [[2, 1], [1, 3]], x = (1, 1), b = (3, 5): ||r|| / ||b|| = 1 / sqrt(34).
    const double want = 1.0 / std::sqrt(34.0);
    folder.write("s.bin", row_file<float>({{2, 1}, {1, 3}}));
    folder.write("d.bin", row_file<double>({{2, 1}, {1, 3}, {9, 9}}, 2));  // surplus skipped
    folder.write("c.bin", row_file<cplx>({{2, 1}, {1, 3}}));
    EXPECT_NEAR(check<float>(xchk_dns_out_s, folder.file("s.bin"), {1, 1}, {3, 5}), want, 1e-6);
    EXPECT_NEAR(check<double>(xchk_dns_out_d, folder.file("d.bin"), {1, 1}, {3, 5}), want, 1e-14);
    const cplx c = check<cplx>(xchk_dns_out_c, folder.file("c.bin"), {1, 1}, {3, 5});
    EXPECT_NEAR(c.real(), want, 1e-14);
    EXPECT_EQ(c.imag(), 0.0);
}

TEST(KitRowFile, DamagedOrMissingFilesAreRefusedAndTheCallerGoesOn)
{
    selka_test::WorkFolder folder;
    const std::string good = row_file<double>({{2, 1}, {1, 3}});
    struct Bad { const char* name; std::string content; };
    const Bad cases[] = {
        {"short", good.substr(0, good.size() - 6)},
        {"one_row", row_file<double>({{2, 1}})},
        {"trail_differs", row_file<double>({{2, 1}, {1, 3}}, 0, 0, 12)},
        {"lead_below_row", row_file<double>({{2, 1}, {1, 3}}, 0, 8)},
        {"lead_huge", row_file<double>({{2, 1}, {1, 3}}, 0, 0xfffffff0u)},
        {"empty", ""},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(c.name, c.content);
        EXPECT_EQ(check<double>(xchk_dns_out_d, folder.file(c.name), {1, 1}, {3, 5}), -1.0);
    }
    EXPECT_EQ(check<float>(xchk_dns_out_s, folder.file("missing"), {1, 1}, {3, 5}), -1.0f);
}

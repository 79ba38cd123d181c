// The dense checks that read A row by row from the framed row file. The
// file is outside input: each record's two markers must agree and hold at
// least one row; a file that cannot be opened or ends early is logged and
// RNORM is left as passed.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kit_dense.hpp"
#include "kit_forms.hpp"
#include "orx_log.hpp"

using namespace selka::kit;

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

void report(const char* tag, const std::string& name, const char* what)
{
    char line[111];
    std::snprintf(line, sizeof line, " (%s) E%05d; %s: %s", tag, 20300, name.c_str(), what);
    orx_dbg(line, static_cast<int>(std::strlen(line)));
}

bool read_u32(std::FILE* f, std::uint32_t& v)
{
    unsigned char b[4];
    if (std::fread(b, 1, 4, f) != 4)
        return false;
    v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    return true;
}

template <class T>
void check_file(T* RNORM, const T* X, const T* B, int n, int len, const char* NAME, int namelen,
                const char* tag)
{
    // The name ends at the used length, the declared length or a NUL.
    int used = len < namelen ? len : namelen;
    used = used > 0 ? used : 0;
    std::string name(NAME, static_cast<std::size_t>(used));
    name = name.substr(0, name.find('\0'));
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(name.c_str(), "rb"));
    if (!f) {
        report(tag, name, "cannot open the row file");
        return;
    }
    const std::uint64_t row_bytes = static_cast<std::uint64_t>(n > 0 ? n : 0) * sizeof(T);
    RowSource<T> rows = [&](T* row) {
        std::uint32_t lead = 0, trail = 0;
        if (!read_u32(f.get(), lead) || lead < row_bytes) {
            report(tag, name, "a record is missing or shorter than a row");
            return false;
        }
        // Little-endian values on a little-endian host; the surplus is skipped.
        if (std::fread(static_cast<void*>(row), 1, row_bytes, f.get()) != row_bytes ||
            std::fseek(f.get(), static_cast<long>(lead - row_bytes), SEEK_CUR) != 0 ||
            !read_u32(f.get(), trail) || trail != lead) {
            report(tag, name, "a record is cut short or its markers differ");
            return false;
        }
        return true;
    };
    check_rows(RNORM, X, B, n, tag, rows);
}

} // namespace

static_assert(sizeof(cplx) == 16);

extern "C" {

void xchk_dns_out_s(float* RNORM, const float* X, const float* B, const int* N, const int* L,
                    const char* NAME, const int* NAMELEN)
{
    check_file(RNORM, X, B, *N, *L, NAME, *NAMELEN, "xchk_dns_out_s");
}

void xchk_dns_out_d(double* RNORM, const double* X, const double* B, const int* N, const int* L,
                    const char* NAME, const int* NAMELEN)
{
    check_file(RNORM, X, B, *N, *L, NAME, *NAMELEN, "xchk_dns_out_d");
}

void xchk_dns_out_c(cplx* RNORM, const cplx* X, const cplx* B, const int* N, const int* L,
                    const char* NAME, const int* NAMELEN)
{
    check_file(RNORM, X, B, *N, *L, NAME, *NAMELEN, "xchk_dns_out_c");
}

} // extern "C"

// Reading a row-storage dump back, for the host and the tests.
#include "dump_read.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "unf_record.hpp"

namespace {

// Reads a row-storage dump back, record by record, in the order write_dump uses. Each step builds
// on the ones before: the element size and the counts decide how long the array records must be.
// The first bad record ends the reading and is named in the message, and file_closer closes the
// file on every way out.
struct file_closer {
    void operator()(FILE* f) const { std::fclose(f); }
};

bool text_record(FILE* f, int bytes, std::string& out)
{
    std::vector<char> buf(static_cast<std::size_t>(bytes) + 1, '\0');
    if (unfread(buf.data(), 1, bytes, f) != bytes)
        return false;
    // The text fields are padded with zero bytes, so the string ends at the first one; a field
    // filled to its end has none and is taken whole.
    out.assign(buf.data(), strnlen(buf.data(), static_cast<std::size_t>(bytes)));
    return true;
}

template <class T>
bool array_record(FILE* f, int size, int count, std::vector<T>& out)
{
    if (count < 0 || static_cast<std::int64_t>(size) * count > INT32_MAX)
        return false;
    // Complex elements take two doubles each: count 3 with size 16 gives 48 / 8 = 6 entries.
    out.assign(static_cast<std::size_t>(count) * size / sizeof(T), T{});
    return unfread(out.data(), size, count, f) == count;
}

} // namespace

bool orx_read_ns22_dump(const std::string& path, orx_ns22_dump& d, std::string& error)
{
    std::unique_ptr<FILE, file_closer> f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        error = path + ": cannot open";
        return false;
    }
    auto fail = [&](const char* what) {
        error = path + ": bad record (" + what + ")";
        return false;
    };
    if (!text_record(f.get(), 20, d.magic))
        return fail("magic");
    if (d.magic != "TOLVAMATRIXUNS010101" && d.magic != "TOLVAMATRIXRLS010101")
        return fail("magic is not a row-storage dump");
    std::string second;
    if (!text_record(f.get(), 128, d.header) || !text_record(f.get(), 32, d.ncall) ||
        !text_record(f.get(), 14, d.stamp) || !text_record(f.get(), 128, second))
        return fail("header");
    std::int32_t es = 0;
    if (unfread(&es, 4, 1, f.get()) != 1 || (es != 8 && es != 16))
        return fail("element size");
    d.elemsize = es;
    std::int32_t counts[4];
    if (unfread(counts, 4, 4, f.get()) != 4)
        return fail("counts");
    d.nd = counts[0];
    d.ns = counts[1];
    d.nb = counts[2];
    d.nx = counts[3];
    if (d.nd < 1 || d.ns < 0 || d.nb < 0 || d.nx < 0 || d.nb > d.nd || d.nx > d.nd)
        return fail("counts out of range");
    if (!array_record(f.get(), es, d.nd, d.ad))
        return fail("AD");
    if (!array_record(f.get(), 4, d.nd, d.lnd))
        return fail("LND");
    if (!array_record(f.get(), es, d.ns, d.alu))
        return fail("ALU");
    if (!array_record(f.get(), 4, d.ns, d.lnt))
        return fail("LNT");
    // The writer leaves out an empty B or X, so reading a record for a zero count would take the
    // one that follows.
    if (d.nb > 0 && !array_record(f.get(), es, d.nb, d.b))
        return fail("B");
    if (d.nx > 0 && !array_record(f.get(), es, d.nx, d.x))
        return fail("X");
    return true;
}

// Matrix dumps of the current call: the dispatcher and the writers.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "hard_link.hpp"
#include "orx_dump.hpp"
#include "orx_log.hpp"
#include "orxdat.hpp"
#include "unf_record.hpp"

namespace {

// Writes the system of the current call to a file as a run of records: magic, build text, call
// number, time stamp, element size, counts, then the arrays. The dispatcher picks a writer by
// DUMPKIND; the writer checks that its matrix is recorded in ORXDAT, lists counts and arrays, and
// hands them to write_dump, which names, opens and fills the file. Sizes and pointers come from
// ORXDAT, so a dump has to run before the matrix record is cleared. Failures are logged, not
// returned.
bool flag_char(char c)
{
    return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0';
}

bool int_conversion(char c)
{
    return c == 'd' || c == 'i' || c == 'u' || c == 'x' || c == 'X' || c == 'o';
}

// Up to two digits; false on more.
bool skip_digits(const char*& p)
{
    int n = 0;
    while (*p >= '0' && *p <= '9') {
        ++p;
        if (++n > 2)
            return false;
    }
    return true;
}

// One record to write: count elements of size bytes each. The pointer is borrowed.
struct dump_array {
    const void* data;
    int size;
    int count;
};

// Writes the records in order; 802 at the first that is not written whole.
void write_dump(const char* magic, const int* counts, int ncounts, const dump_array* arrays,
                int narrays)
{
    char name[orx_path_cap];
    if (!orx_dump_name(ORXDAT.DUMPFILE, ORXDAT.NCALL0, name, sizeof name)) {
        ORX_ERR_C("DUMP", 801, "Can not open dump file");
        return;
    }
    // An existing file only raises 803; the dump goes on and opens the same name for writing.
    if (FILE* probe = std::fopen(name, "rb")) {
        std::fclose(probe);
        ORX_ERR_C("DUMP", 803, orx_variant::dump_overwrite_text);
    }
    FILE* f = fopen_unlinked(name, "wb");
    if (f == nullptr) {
        ORX_ERR_C("DUMP", 801, "Can not open dump file");
        return;
    }
    ORX_ERR_C("DUMP", -1, orx_variant::dump_info_text);

    char rec_magic[20] = {};
    // Each magic is exactly 20 characters long, so the copy takes no terminator.
    std::memcpy(rec_magic, magic, 20);
    char rec_header[128] = {};
    // A build date that fills its field is cut at the record's end.
    if (std::snprintf(rec_header, sizeof rec_header, "%s %s %s", ORXDAT.BUILDID, ORXDAT.VERSION,
                      ORXDAT.BUILDDATE) >= static_cast<int>(sizeof rec_header))
        rec_header[sizeof rec_header - 1] = '\0';
    char rec_ncall[32] = {};
    std::snprintf(rec_ncall, sizeof rec_ncall, "NCALL:%d", ORXDAT.NCALL1);
    char stamp[32];
    // Two digits of century, six of date and six of time make the 14 bytes of the record; a time
    // of 93000 is padded with a blank to keep the width.
    std::snprintf(stamp, sizeof stamp, "20%6d%6d", ORXDAT.STAMP1[0], ORXDAT.STAMP1[1]);
    char rec_stamp[14] = {};
    std::memcpy(rec_stamp, stamp, std::min<std::size_t>(14, std::strlen(stamp)));
    char rec_ncall2[128] = {};
    std::snprintf(rec_ncall2, sizeof rec_ncall2, "NCALL:%d", ORXDAT.NCALL1);
    int elemsize = ORXDAT.ELEMSIZE;

    bool ok = unfwrite(rec_magic, 1, 20, f) == 20 && unfwrite(rec_header, 1, 128, f) == 128 &&
              unfwrite(rec_ncall, 1, 32, f) == 32 && unfwrite(rec_stamp, 1, 14, f) == 14 &&
              unfwrite(rec_ncall2, 1, 128, f) == 128 && unfwrite(&elemsize, 4, 1, f) == 1 &&
              unfwrite(counts, 4, ncounts, f) == ncounts;
    for (int i = 0; ok && i < narrays; ++i)
        ok = unfwrite(arrays[i].data, arrays[i].size, arrays[i].count, f) == arrays[i].count;
    // Buffered data may fail only on its way to the disk, so flush and close are tested too before
    // the dump counts as written.
    if (std::fflush(f) != 0 || std::ferror(f))
        ok = false;
    if (std::fclose(f) != 0)
        ok = false;
    if (!ok)
        ORX_ERR_C("DUMP", 802, "Can not write to dump file");
}

// The row-storage records shared by kinds 0, 1, 2 and 20; `extra` arrays
// stand between LNT and B.
void write_rows(const char* magic, const int* counts, int ncounts, const dump_array* extra,
                int nextra)
{
    int es = ORXDAT.ELEMSIZE;
    // Room for the four row arrays, at most three extra ones, and B and X: 4 + 3 + 2 = 9.
    dump_array arrays[9];
    int n = 0;
    arrays[n++] = {ORXDAT.AD, es, ORXDAT.ND};
    arrays[n++] = {ORXDAT.LND, 4, ORXDAT.ND};
    arrays[n++] = {ORXDAT.ALU, es, ORXDAT.NS};
    arrays[n++] = {ORXDAT.LNT, 4, ORXDAT.NS};
    for (int i = 0; i < nextra; ++i)
        arrays[n++] = extra[i];
    // An empty B or X gets no record at all; a reader learns this from the counts, which stand
    // before the arrays.
    if (ORXDAT.NBDUMP > 0)
        arrays[n++] = {ORXDAT.B, es, ORXDAT.NBDUMP};
    if (ORXDAT.NXDUMP > 0)
        arrays[n++] = {ORXDAT.X, es, ORXDAT.NXDUMP};
    write_dump(magic, counts, ncounts, arrays, n);
}

bool rows_recorded()
{
    return ORXDAT.ND != 0 && ORXDAT.NS != 0 && ORXDAT.DUMPFILE[0] != '\0';
}

void ns22_kind(const char* magic)
{
    if (!rows_recorded())
        return;
    int counts[4] = {ORXDAT.ND, ORXDAT.NS, ORXDAT.NBDUMP, ORXDAT.NXDUMP};
    write_rows(magic, counts, 4, nullptr, 0);
}

} // namespace

// The pattern serves as a format with a single int argument, so it is checked first. "m%04d.bin"
// with 7 gives "m0007.bin", while "%s", "%ld" or a second conversion is refused. A pattern without
// a conversion is accepted and gives the same name for every number.
bool orx_dump_name(const char* pattern, int number, char* out, int cap)
{
    int conversions = 0;
    for (const char* p = pattern; *p != '\0'; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        while (flag_char(*p))
            ++p;
        if (!skip_digits(p))
            return false;
        if (*p == '.') {
            ++p;
            if (!skip_digits(p))
                return false;
        }
        // A pattern that ends inside a conversion has its terminator here, which is no conversion
        // letter, so the loop never steps past the end.
        if (!int_conversion(*p) || ++conversions > 1)
            return false;
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int n = std::snprintf(out, cap, pattern, number);
#pragma GCC diagnostic pop
    // A name that does not fit is refused, not used in its cut form.
    return n >= 0 && n < cap;
}

extern "C" {

// Kinds 1 and 2 write nothing when orx_variant::iccg is set, and an unlisted kind is ignored.
void ORX_DataDump()
{
    switch (ORXDAT.DUMPKIND) {
    case 0: ORX_DataDump_NS22(); break;
    case 1: if (!orx_variant::iccg) ORX_DataDump_AMGV2(); break;
    case 2: if (!orx_variant::iccg) ORX_DataDump_AMGV4(); break;
    case 10: ORX_DataDump_MGM20(); break;
    case 20: ORX_DataDump_ICCG(); break;
    default: break;
    }
}

void ORX_DataDump_NS22()
{
    ns22_kind("TOLVAMATRIXUNS010101");
}

void ORX_DataDump_ICCG()
{
    ns22_kind("TOLVAMATRIXRLS010101");
}

void ORX_DataDump_AMGV2()
{
    if (!rows_recorded() || ORXDAT.NV == 0)
        return;
    int counts[5] = {ORXDAT.ND, ORXDAT.NS, ORXDAT.NV, ORXDAT.NBDUMP, ORXDAT.NXDUMP};
    dump_array extra[2] = {{ORXDAT.LPV, 4, ORXDAT.ND}, {ORXDAT.LPM, 4, ORXDAT.ND}};
    write_rows("TOLVAMATRIXUNS020101", counts, 5, extra, 2);
}

void ORX_DataDump_AMGV4()
{
    if (!rows_recorded() || ORXDAT.Nnode == 0)
        return;
    int counts[5] = {ORXDAT.ND, ORXDAT.NS, ORXDAT.Nnode, ORXDAT.NBDUMP, ORXDAT.NXDUMP};
    dump_array extra[3] = {
        {ORXDAT.LH2GS, 4, ORXDAT.ND}, {ORXDAT.LH2GE, 4, ORXDAT.ND}, {ORXDAT.ELEN, 4, ORXDAT.ND}};
    write_rows("TOLVAMATRIXUNS040101", counts, 5, extra, 3);
}

void ORX_DataDump_MGM20()
{
    if (ORXDAT.NGX == 0 || ORXDAT.NGY == 0 || ORXDAT.NGZ == 0 || ORXDAT.DUMPFILE[0] == '\0')
        return;
    std::int64_t n64 = static_cast<std::int64_t>(ORXDAT.NGX) * ORXDAT.NGY * ORXDAT.NGZ;
    // There are 27 matrix values per grid point and their number must fit an int: the limit is
    // 79536431 points, as 27 times that is 2147483637.
    if (n64 > INT32_MAX / 27 || n64 < 0) {
        ORX_ERR_C("DUMP", 802, "Can not write to dump file");
        return;
    }
    int n = static_cast<int>(n64);
    // B and X hold one value per grid point, so n stands for both of their counts.
    int counts[5] = {ORXDAT.NGX, ORXDAT.NGY, ORXDAT.NGZ, n, n};
    int es = ORXDAT.ELEMSIZE;
    dump_array arrays[3];
    int k = 0;
    arrays[k++] = {ORXDAT.AD, es, 27 * n};
    if (n > 0) {
        arrays[k++] = {ORXDAT.B, es, n};
        arrays[k++] = {ORXDAT.X, es, n};
    }
    write_dump("TOLVAMATRIXBFC010101", counts, 5, arrays, k);
}

} // extern "C"

// The parameter file and the parameter sets laid over an entry's defaults.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "byte_order_mark.hpp"
#include "orx_log.hpp"
#include "orx_param.hpp"
#include "orx_util.hpp"

namespace {

// Also the size of the keyword buffer, so a word that fills the whole line still fits there.
constexpr int line_cap = 512;  // 511 characters of a line are read
// What is read of a parameter file at most: far more than the 256 entries
// of the list can use, and never endless.
constexpr long param_file_bytes = 1L << 20;
constexpr int param_file_lines = 16384;

struct keyword_slot {
    const char* keyword;
    int slot;
};
// Slots count from 1. The reader turns a file's word to upper case before the lookup, so entries
// here must be in upper case to be found.
constexpr keyword_slot keywords[] = {
    {"MSTEP", 3}, {"LOP1", 4}, {"LU0SW", 5}, {"MRC", 10}, {"MINRC", 11},
    {"LG", 12},   {"LPMW", 13}, {"RCZZZ", 14}, {"OMG", 20},
};

// The file's text, when it is a regular file within the bounds; a device,
// a pipe or an oversized file reads as a read error (901). The open does
// not wait for a writer of a pipe.
enum class param_text { read, cannot_open, not_readable };
param_text read_param_text(const char* path, std::vector<char>& text)
{
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return param_text::cannot_open;
    // Type and size are taken from the open descriptor, not the path, so the file tested is the
    // one that is read.
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= param_file_bytes;
    if (ok) {
        // One byte more than the bound shows a file that grew past it.
        text.resize(static_cast<std::size_t>(param_file_bytes) + 1);
        std::size_t n = 0;
        // A read may deliver less than was asked for, so it is repeated until the end of the file
        // or a full buffer. The continue after an interrupt still runs the loop's step, which is
        // why got is set to 0 first: adding -1 would spoil n.
        for (ssize_t got = 0; n < text.size(); n += static_cast<std::size_t>(got)) {
            got = read(fd, text.data() + n, text.size() - n);
            if (got < 0 && errno == EINTR) {
                got = 0;
                continue;
            }
            if (got < 0) {
                ok = false;
                break;
            }
            if (got == 0)
                break;
        }
        text.resize(n);
        // A text of exactly 1048576 bytes passes; the extra byte makes n 1048577 and the file is
        // refused.
        ok = ok && n <= static_cast<std::size_t>(param_file_bytes);
    }
    close(fd);
    if (!ok)
        text.clear();
    return ok ? param_text::read : param_text::not_readable;
}

bool blank(char c)
{
    return c == ' ' || c == '\t';
}

// Applies to named and numbered keywords alike, so a word that varno knows can still be passed
// over in some variants.
bool accepted_slot(int slot)
{
    return slot >= orx_variant::first_file_slot && slot != orx_variant::skipped_file_slot;
}

// Appends an entry; false when the list is full (its last place is kept for
// the closing entry).
bool append(int slot, double value)
{
    // With 256 places, indexes 0 to 254 can be filled here and 255 stays free.
    if (ORXDAT.NPARAMLIST >= orx_nlist - 1)
        return false;
    ORXDAT.PARAMSLOT[ORXDAT.NPARAMLIST] = slot;
    ORXDAT.PARAMVALUE[ORXDAT.NPARAMLIST] = orx_param_of(value);
    ++ORXDAT.NPARAMLIST;
    return true;
}

// A slot of 0 ends a set. The first set needs none in front of it and the last is ended by the
// closing entry, so two sets are stored as entries, 0, entries, 0.
void count_set(int& sets, bool& full)
{
    ++sets;
    orx_errf("", -1, "PARAMETER NO:%d", sets);
    if (sets > 1 && !append(0, 0.0))
        full = true;
}

void listing(const orx_param_t* param)
{
    const int per_line = orx_variant::listing_per_line;
    char line[256];
    for (int first = 0; first < orx_nslots; first += per_line) {
        int n = 0;
        line[0] = '\0';
        // n grows by the full formatted length, so the columns of one line must fit the 256 bytes
        // together.
        for (int s = first; s < first + per_line && s < orx_nslots; ++s)
            n += std::snprintf(line + n, sizeof line - n, orx_variant::listing_format, s + 1,
                               orx_param_real(param[s]));
        ORX_ERR_C("", -1, line);
    }
}

} // namespace

extern "C" {

// Gives the 1-based slot for a known name or for a plain number from 1 to orx_nslots, and 0 for
// anything else.
int varno(const char* keyword)
{
    for (const auto& k : keywords)
        if (std::strcmp(keyword, k.keyword) == 0)
            return k.slot;
    if (!checkTypeInteger(keyword) || keyword[0] == '-')
        return 0;
    int n = 0;
    for (const char* p = keyword; *p != '\0'; ++p) {
        n = n * 10 + (*p - '0');
        // Tested at each digit, so a long number is refused before n can overflow: "41" gives 0.
        if (n > orx_nslots)
            return 0;
    }
    return n >= 1 ? n : 0;
}

void ORX_Read_Param()
{
    if (ORXDAT.PARAMFILE[0] == '\0')
        return;
    orx_errf("Read_Param", -1, "PARAMETER FILE:%s", ORXDAT.PARAMFILE);
    std::vector<char> text;
    const param_text got = read_param_text(ORXDAT.PARAMFILE, text);
    if (got == param_text::cannot_open) {
        ORXDAT.PARAMFILE[0] = '\0';
        ORX_ERR_C("Read_Param", 900, "Can not open parameter file");
        return;
    }
    // The lines are read from the text in memory.
    if (t_starts_with_bom(text.data(), text.size()))
        text.erase(text.begin(), text.begin() + t_bom_size);
    // The stream reads the vector's own memory, so text must stay unchanged until the fclose. An
    // empty file gets no stream and is no error: the loop is skipped and just the closing entry is
    // stored.
    FILE* f = text.empty() ? nullptr : fmemopen(text.data(), text.size(), "r");
    ORXDAT.NPARAMLIST = 0;
    int sets = 0;
    bool full = false;
    bool cut_lines = false;
    bool unread = got == param_text::not_readable || (!text.empty() && f == nullptr);
    char line[line_cap];
    int cut = 0;
    int lines = 0;
    while (f != nullptr && ORX_get_line(f, line, sizeof line, &cut) != EOF) {
        if (++lines > param_file_lines) {
            unread = true;
            break;
        }
        cut_lines = cut_lines || cut != 0;
        // The remark is cut before the line is split, so a '#' directly behind a value does not
        // become part of it.
        if (char* hash = std::strchr(line, '#'))
            *hash = '\0';
        char* p = line;
        while (blank(*p))
            ++p;
        char* kw = p;
        while (*p != '\0' && !blank(*p))
            ++p;
        char keyword[line_cap];
        int kn = static_cast<int>(p - kw);
        for (int i = 0; i < kn; ++i)
            keyword[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(kw[i])));
        keyword[kn] = '\0';
        while (blank(*p))
            ++p;
        char* value = p;
        while (*p != '\0' && !blank(*p))
            ++p;
        *p = '\0';  // the line now ends behind its value word

        if (std::strcmp(keyword, "PARAM") == 0) {
            count_set(sets, full);
            continue;
        }
        int slot = kn > 0 ? varno(keyword) : 0;
        if (slot == 0 || !accepted_slot(slot))
            continue;
        // Entries before any PARAM line open set 1 by themselves. A PARAM line after them then
        // starts set 2.
        if (sets == 0)
            count_set(sets, full);
        if (!checkTypeFloat(value)) {
            orx_errf("", -1, "    Not Numeric[%s]", value);
            continue;
        }
        // The value passes through single precision: 0.1 is stored as about 0.1000000015.
        float v = 0.0f;
        std::sscanf(value, "%e", &v);
        if (!append(slot, static_cast<double>(v))) {
            // Reading goes on when the list is full, so that the loss is reported once, after the
            // loop.
            full = true;
            continue;
        }
        orx_errf("", -1, "    [%2.2d] %-8s = %e\t [%s]", slot, keyword, static_cast<double>(v),
                 line);
    }
    // The closing entry always has its place.
    ORXDAT.PARAMSLOT[ORXDAT.NPARAMLIST] = 0;
    ORXDAT.PARAMVALUE[ORXDAT.NPARAMLIST] = orx_param_of(0.0);
    // After a file was opened the count is therefore at least 1, which ORX_Set_Param tells apart
    // from 0, where it returns the defaults without a listing.
    ++ORXDAT.NPARAMLIST;
    if (unread || (f != nullptr && std::ferror(f)))
        ORX_ERR_C("Read_Param", 901, "Read error in parameter file");
    if (full)
        orx_errf("Read_Param", 901, "More than %d entries: the rest of the file is dropped",
                 orx_nlist);
    if (cut_lines)
        orx_errf("Read_Param", -1, "Lines longer than %d characters were cut", line_cap - 1);
    if (f != nullptr)
        std::fclose(f);
}

// Sets build on each other: set k is the defaults with the entries of sets 1 to k laid over them
// in file order. For (5, 1.0), (0), (10, 200.0), (0) and k = 2, slots 5 and 10 are both changed
// and 2 is returned. With k = 3 the vector is the same, nothing is listed and the result is again
// 2, so a result below k tells the caller that the sets have run out.
int ORX_Set_Param(int k, orx_param_t* param)
{
    for (int s = 0; s < orx_nslots; ++s)
        param[s] = ORXDAT.PARAMDEFAULT[s];
    if (ORXDAT.NPARAMLIST == 0)
        return 1;
    int set = 1;
    for (int e = 0; e < ORXDAT.NPARAMLIST; ++e) {
        int slot = ORXDAT.PARAMSLOT[e];
        if (slot >= 1 && slot <= orx_nslots) {
            param[slot - 1] = ORXDAT.PARAMVALUE[e];
            continue;
        }
        if (set == k) {
            orx_errf("Dump_Param", -1, "PARAM NO:%2.2d", k);
            listing(param);
            return k;
        }
        // The closing entry opens no further set, so set stays the number of the last one.
        if (e == ORXDAT.NPARAMLIST - 1)
            break;
        ++set;
    }
    return set;
}

// Lists the caller's vector as it stands, without the defaults or the file's entries; param must
// hold orx_nslots values.
void ORX_Dump_Param(int number, const orx_param_t* param)
{
    orx_errf("Dump_Param", -1, "PARAM NO:%2.2d", number);
    listing(param);
}

} // extern "C"

/*
 * Reads the control file of the skyline solver and moves headers and column records between memory
 * and binary work files. The control file has to be read first, since its names decide which file
 * a block number opens. In a work file the header stands before the column records, so it must be
 * read or written before them on the same stream. The real and complex entry points share one
 * template for reading and one for writing, and a failed check ends the run with a short tag that
 * tells which step failed.
 */
#include "insolv/skylin_files.hpp"

#include <cerrno>
#include <string>

#include "log_lines.hpp"
#include "param_line.hpp"
#include "struct_io.hpp"
#include "writer_of.hpp"

namespace {

constexpr const char* skylin_file = "t-skylin.txt";

// Takes an unsigned char because plain char may be signed: a byte of 0x80 or more would then be
// negative and count as below 0x20.
bool refused_name_char(unsigned char ch)
{
    return ch == '/' || ch == '\\' || ch < 0x20 || ch == 0x7f;
}

[[noreturn]] void fail_record(FILE* log, const char* tag)
{
    t_fail(log, "      Error. in work file for sky-line solver(%s).\n", tag);
}

[[noreturn]] void fail_header(FILE* log, const char* tag)
{
    t_fail(log, "      Error. in header of work file for sky-line solver(%s).\n", tag);
}

// Reads the records c0..c1-1 from the current position of fp. The tables are indexed by the global
// column r, dest from the start of the block. Outside the load mode linsky must already be filled,
// and for a reload iadlin too, because the file is compared with them.
template <class V>
void rd_records(std::span<std::int32_t> linsky, std::span<std::int32_t> iadlin,
                std::span<V> dest, int mode, std::int32_t c0, std::int32_t c1, FILE* fp,
                FILE* log)
{
    // Place in dest of the next column, kept in 64 bits so that p + n cannot overflow in the
    // capacity test below.
    std::int64_t p = 0;
    for (std::int32_t r = c0; r < c1; ++r) {
        std::int32_t pair[2];
        if (!t_read_array(fp, pair, 2))
            fail_record(log, "r1");
        const std::int32_t n = pair[0];
        const std::int32_t offset = pair[1];
        if (mode == t_skylin_load) {
            // The solver indexes the block and the unknowns with these
            // values: the column must fit above row 0 and sit where the
            // records put it.
            if (n < 1 || n > r + 1)
                fail_record(log, "r2");
            // Columns lie back to back: with heights 1, 2 and 2 from column 0 on, the offsets must
            // be 0, 1 and 3.
            if (offset != p)
                fail_record(log, "r4");
            linsky[r] = n;
            iadlin[r] = offset;
        } else {
            // The stored offset gives the place in the whole block, so the column mode, which
            // ignores that place, compares the height alone.
            if (n != linsky[r])
                fail_record(log, "r2");
            if (mode == t_skylin_reload) {
                if (offset != iadlin[r])
                    fail_record(log, "r3");
                if (offset != p)
                    fail_record(log, "r4");
            }
        }
        // Tested before the values are read, so that a column cannot run past the end of dest.
        if (p + n > static_cast<std::int64_t>(dest.size()))
            fail_record(log, "r5");
        if (!t_read_array(fp, dest.data() + p, static_cast<std::size_t>(n)))
            fail_record(log, "r6");
        // In the column mode p stays 0: each column overwrites the one before it, and dest needs
        // room for just the tallest.
        if (mode != t_skylin_column)
            p += n;
    }
}

// Each column is taken from block at iadlin[r], so the tables must describe this very block, and
// block must hold at least iadlin[r] + linsky[r] values for each column written.
template <class V>
void wr_records(std::span<const std::int32_t> linsky, std::span<const std::int32_t> iadlin,
                std::span<const V> block, std::int32_t c0, std::int32_t c1, FILE* fp, FILE* log)
{
    for (std::int32_t r = c0; r < c1; ++r) {
        const std::int32_t pair[2] = {linsky[r], iadlin[r]};
        if (!t_write_array(fp, pair, 2))
            fail_record(log, "w1");
        if (!t_write_array(fp, block.data() + iadlin[r], static_cast<std::size_t>(linsky[r])))
            fail_record(log, "w2");
    }
}

} // namespace

// Hops from one record head to the next and adds up the heights, so that a buffer can be sized
// before the load. fp must stand at the head of record c0, and value_bytes must match the stored
// value kind (8 for real, 16 for complex), or the hops miss the next head.
std::int64_t t_skylin_block_values(std::int32_t c0, std::int32_t c1, std::int64_t capacity,
                                   std::size_t value_bytes, FILE* fp, FILE* log)
{
    const long start = std::ftell(fp);
    std::int64_t p = 0;
    for (std::int32_t r = c0; r < c1; ++r) {
        std::int32_t pair[2];
        if (!t_read_array(fp, pair, 2))
            break;
        const std::int32_t n = pair[0];
        // These tests mirror r2, r4 and r5 of the load mode in rd_records and must be changed
        // together with them.
        if (n < 1 || n > r + 1 || pair[1] != p || p + n > capacity)
            break;
        p += n;
        // A seek past the end of a file can succeed, so values cut off at the end may still be
        // counted here; the load then stops with r6.
        if (std::fseek(fp, static_cast<long>(n) * static_cast<long>(value_bytes), SEEK_CUR) != 0)
            break;
    }
    // Without a return to the first record the load would start in the wrong place, so a failed
    // ftell (start is -1) or seek ends the run.
    if (start < 0 || std::fseek(fp, start, SEEK_SET) != 0)
        fail_record(log, "r1");
    return p;
}

void t_rd_skylin_data(int& iskylin, int& max_matdiv, int& lname, FILE* fp, FILE* log)
{
    t_log_reading(log, skylin_file);
    t_param_line pl;
    pl.read_count(fp, log, 3);
    iskylin = pl.get_int_in(1, 0, 1000000000, {"skyline values per file iskylin"}, log);
    max_matdiv = pl.get_int_in(2, 0, 1000000000, {"skyline work files max_matdiv"}, log);
    lname = pl.get_int_in(3, 0, 1000000000, {"work-file name length lname"}, log);
}

// Takes the names from where t_rd_skylin_data left the stream, so that call must come first. An
// empty line counts as an empty name.
void t_rd_skylin_files(int max_matdiv, int lname, std::vector<std::string>& flname_sl,
                       FILE* fp, FILE* log)
{
    flname_sl.clear();
    for (int im = 1; im <= max_matdiv; ++im) {
        std::string name;
        for (int n = 0;; ++n) {
            // The test comes before the next character is read, so lname also covers the line end:
            // with lname = 8 a name of 7 characters passes and one of 8 stops the run.
            if (n >= lname)
                t_fail(log,
                       "      Error. in t-skylin.txt(2).\n"
                       "      Error. file name is too long. im = %d \n",
                       im);
            int ch = std::getc(fp);
            // The last name needs its newline too; a file that ends inside a name counts as one
            // name short.
            if (ch == EOF)
                t_fail(log,
                       "      Error. in t-skylin.txt(2).\n"
                       "      Error. no. of file name is less than max_matdiv. \n"
                       "             max_matdiv = %d  im = %d \n",
                       max_matdiv, im);
            // A CR that no newline follows stays in the name and is refused below as a control
            // character; the character read ahead goes back to the stream.
            if (ch == '\r') {
                int next = std::getc(fp);
                if (next == '\n')
                    ch = '\n';
                else if (next != EOF)
                    std::ungetc(next, fp);
            }
            if (ch == '\n')
                break;
            name += static_cast<char>(ch);
        }
        bool refused = false;
        // The copy is for the log: control characters become '?' there, while path separators stay
        // visible.
        std::string shown = name;
        for (char& ch : shown)
            if (refused_name_char(static_cast<unsigned char>(ch))) {
                refused = true;
                if (ch != '/' && ch != '\\')
                    ch = '?';
            }
        if (refused)
            t_fail(log,
                   "      Error. in t-skylin.txt(2).\n"
                   "      Error. file name holds a path or control character. im = %d \n"
                   "             at line : %s\n",
                   im, shown.c_str());
        flname_sl.push_back(std::move(name));
    }
    for (int im = 1; im <= max_matdiv; ++im)
        std::fprintf(log, "      file name for skylin (%d) === %s\n", im,
                     flname_sl[im - 1].c_str());
}

// The result refers into flname_sl and holds only as long as that list is not changed.
const std::string& t_chk_skylin_fileno(int max_matdiv, int im,
                                       const std::vector<std::string>& flname_sl, FILE* log)
{
    // The length of the list is tested as well, since it could be shorter than max_matdiv. im
    // counts from 0, the message from 1.
    if (im < 0 || im >= max_matdiv || im >= static_cast<int>(flname_sl.size()))
        t_fail(log, "      Error. file no. exceeds the limit. im = %d \n", im + 1);
    return flname_sl[im];
}

void t_rd_skylin_txt(t_skylin_data& sky, FILE* log)
{
    std::fprintf(log, "    === read t-skylin.txt ===\n");
    FILE* fp = t_fopen_file(skylin_file, "r");
    if (fp == nullptr) {
        // errno is looked at before another call can change it; without a hint all three strings
        // of the message are empty.
        const std::string hint = errno == ENOENT ? t_missing_file_hint(skylin_file) : "";
        t_fail(log, "      Error. Can't open t-skylin.txt.\n%s%s%s", hint.empty() ? "" : "      ",
               hint.c_str(), hint.empty() ? "" : ".\n");
    }
    t_rd_skylin_data(sky.iskylin, sky.max_matdiv, sky.lname, fp, log);
    t_rd_skylin_files(sky.max_matdiv, sky.lname, sky.flname_sl, fp, log);
    std::fclose(fp);
}

FILE* t_open_skylin_work(const t_skylin_data& sky, int im, bool for_write, FILE* log)
{
    const std::string& name = t_chk_skylin_fileno(sky.max_matdiv, im, sky.flname_sl, log);
    // Binary mode keeps the bytes of the records unchanged, and "wb" empties a file that already
    // exists.
    FILE* fp = t_fopen_file(name.c_str(), for_write ? "wb" : "rb");
    if (fp == nullptr)
        t_fail(log,
               "      Error. Can't open the work file for sky-line. \n"
               "             The work file no. === %d \n",
               im + 1);
    std::fprintf(log, "      Now, %s the work file for sky-line no. === %d \n",
                 for_write ? "writing" : "reading", im + 1);
    return fp;
}

void t_close_skylin_written(FILE* fp, FILE* log)
{
    // Buffered records reach the disk only here; a lost block is an error.
    if (std::fclose(fp) != 0)
        fail_record(log, "w2");
}

void t_rd_skylin_header(t_skylin_header& h, bool check_count, int matdiv, int block, int ndim,
                        FILE* fp, FILE* log)
{
    if (!t_read_rec(fp, h))
        fail_header(log, "r1");
    if (check_count && h.matdiv != matdiv)
        fail_header(log, "r2");
    if (h.block != block)
        fail_header(log, "r3");
    if (h.col_first < 0 || h.col_first > ndim)
        fail_header(log, "r4");
    // This also refuses col_first equal to ndim, which the test before lets through, so an
    // accepted block holds at least one column.
    if (h.col_end <= h.col_first || h.col_end > ndim)
        fail_header(log, "r5");
}

void t_wr_skylin_header(const t_skylin_header& h, FILE* fp, FILE* log)
{
    if (!t_write_rec(fp, h))
        fail_header(log, "w1");
}

void t_rd_skylin_record(std::span<std::int32_t> linsky, std::span<std::int32_t> iadlin,
                        std::span<double> dest, int mode, std::int32_t c0, std::int32_t c1,
                        FILE* fp, FILE* log)
{
    rd_records(linsky, iadlin, dest, mode, c0, c1, fp, log);
}

void t_rd_skylin_crecord(std::span<std::int32_t> linsky, std::span<std::int32_t> iadlin,
                         std::span<t_cplx> dest, int mode, std::int32_t c0, std::int32_t c1,
                         FILE* fp, FILE* log)
{
    rd_records(linsky, iadlin, dest, mode, c0, c1, fp, log);
}

void t_wr_skylin_record(std::span<const std::int32_t> linsky,
                        std::span<const std::int32_t> iadlin, std::span<const double> block,
                        std::int32_t c0, std::int32_t c1, FILE* fp, FILE* log)
{
    wr_records(linsky, iadlin, block, c0, c1, fp, log);
}

void t_wr_skylin_crecord(std::span<const std::int32_t> linsky,
                         std::span<const std::int32_t> iadlin, std::span<const t_cplx> block,
                         std::int32_t c0, std::int32_t c1, FILE* fp, FILE* log)
{
    wr_records(linsky, iadlin, block, c0, c1, fp, log);
}

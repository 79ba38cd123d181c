// Storage of the out-of-core skyline solver: the control file
// "t-skylin.txt", the work files (one per block of consecutive columns) and
// the routines that read and write them. The caller opens and closes every
// stream unless a routine says otherwise.
//
// "t-skylin.txt": line 1 `iskylin` (block capacity in values), `max_matdiv`
// (number of work files) and L (name buffer length); then `max_matdiv` lines
// each naming one work file (all characters up to the newline, fewer than L).
//
// Work file of block k: header (below), then per column r of the block
// ascending: int32 n = linsky[r], int32 iadlin[r], n values (position 0 the
// pivot D(r), position t the factor entry l(r - t, r)). No padding, no
// trailer. A value is one double or two (real part, imaginary part).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "insolv/sys_value.hpp"

struct t_skylin_data {
    int iskylin = 0;
    int max_matdiv = 0;
    int lname = 0;                      // L
    std::vector<std::string> flname_sl; // names, line ends removed
};

struct t_skylin_header {
    std::int32_t matdiv;    // number of blocks
    std::int32_t block;     // k, counted from 0
    std::int32_t col_first; // iaddiv[k]
    std::int32_t col_end;   // first column of the next block, or ndim
};
static_assert(sizeof(t_skylin_header) == 16);
static_assert(offsetof(t_skylin_header, matdiv) == 0);
static_assert(offsetof(t_skylin_header, block) == 4);
static_assert(offsetof(t_skylin_header, col_first) == 8);
static_assert(offsetof(t_skylin_header, col_end) == 12);

// Modes of the column-record readers.
inline constexpr int t_skylin_load = 0;   // fill linsky / iadlin from the file
inline constexpr int t_skylin_column = 1; // one column to the start of dest
inline constexpr int t_skylin_reload = 2; // reload, checked against the tables

// Logs "        Now, reading t-skylin.txt. " and reads line 1 (three integers
// 0..1000000000).
void t_rd_skylin_data(int& iskylin, int& max_matdiv, int& lname, FILE* fp, FILE* log);

// Reads max_matdiv name lines into flname_sl and logs them. A CR before the
// newline belongs to the line end. A name that holds '/', '\' or a control
// character is refused: the names are created in the work folder.
void t_rd_skylin_files(int max_matdiv, int lname, std::vector<std::string>& flname_sl,
                       FILE* fp, FILE* log);

// The name of block im (from 0); im outside 0..max_matdiv-1 stops the run.
const std::string& t_chk_skylin_fileno(int max_matdiv, int im,
                                       const std::vector<std::string>& flname_sl, FILE* log);

// Logs "    === read t-skylin.txt ===", opens "t-skylin.txt", reads line 1 and
// the names, and closes it.
void t_rd_skylin_txt(t_skylin_data& sky, FILE* log);

// Selects the name of block im, opens it ("wb" when for_write, else "rb";
// failure stops the run) and logs "Now, writing/reading the work file".
FILE* t_open_skylin_work(const t_skylin_data& sky, int im, bool for_write, FILE* log);

// Closes a work file written by this run; a failed flush stops the run.
void t_close_skylin_written(FILE* fp, FILE* log);

// Reads and checks a header: "(r1)" short, "(r2)" matdiv differs (when
// check_count), "(r3)" block differs, "(r4)" first column outside 0..ndim,
// "(r5)" end column not above the first column or above ndim.
void t_rd_skylin_header(t_skylin_header& h, bool check_count, int matdiv, int block, int ndim,
                        FILE* fp, FILE* log);
// "(w1)" when the header cannot be written.
void t_wr_skylin_header(const t_skylin_header& h, FILE* fp, FILE* log);

// Read the column records c0..c1-1 into dest (capacity dest.size()) in one of
// the modes above; linsky, iadlin: size ndim (filled in the load mode).
void t_rd_skylin_record(std::span<std::int32_t> linsky, std::span<std::int32_t> iadlin,
                        std::span<double> dest, int mode, std::int32_t c0, std::int32_t c1,
                        FILE* fp, FILE* log);
void t_rd_skylin_crecord(std::span<std::int32_t> linsky, std::span<std::int32_t> iadlin,
                         std::span<t_cplx> dest, int mode, std::int32_t c0, std::int32_t c1,
                         FILE* fp, FILE* log);

// Values held by the column records c0..c1-1 that follow in fp, found from
// their heads alone and counted up to the first record the load mode would
// refuse (or that passes `capacity`), so that the load reports it; fp is
// left where it was.
std::int64_t t_skylin_block_values(std::int32_t c0, std::int32_t c1, std::int64_t capacity,
                                   std::size_t value_bytes, FILE* fp, FILE* log);

// Write the column records c0..c1-1 of block.
void t_wr_skylin_record(std::span<const std::int32_t> linsky,
                        std::span<const std::int32_t> iadlin, std::span<const double> block,
                        std::int32_t c0, std::int32_t c1, FILE* fp, FILE* log);
void t_wr_skylin_crecord(std::span<const std::int32_t> linsky,
                         std::span<const std::int32_t> iadlin, std::span<const t_cplx> block,
                         std::int32_t c0, std::int32_t c1, FILE* fp, FILE* log);

// The record routines of value kind V.
inline void t_rd_skylin_rec(std::span<std::int32_t> l, std::span<std::int32_t> a,
                            std::span<double> d, int mode, std::int32_t c0, std::int32_t c1,
                            FILE* fp, FILE* log)
{
    t_rd_skylin_record(l, a, d, mode, c0, c1, fp, log);
}
inline void t_rd_skylin_rec(std::span<std::int32_t> l, std::span<std::int32_t> a,
                            std::span<t_cplx> d, int mode, std::int32_t c0, std::int32_t c1,
                            FILE* fp, FILE* log)
{
    t_rd_skylin_crecord(l, a, d, mode, c0, c1, fp, log);
}
inline void t_wr_skylin_rec(std::span<const std::int32_t> l, std::span<const std::int32_t> a,
                            std::span<const double> b, std::int32_t c0, std::int32_t c1,
                            FILE* fp, FILE* log)
{
    t_wr_skylin_record(l, a, b, c0, c1, fp, log);
}
inline void t_wr_skylin_rec(std::span<const std::int32_t> l, std::span<const std::int32_t> a,
                            std::span<const t_cplx> b, std::int32_t c0, std::int32_t c1,
                            FILE* fp, FILE* log)
{
    t_wr_skylin_crecord(l, a, b, c0, c1, fp, log);
}

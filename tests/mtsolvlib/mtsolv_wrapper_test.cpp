// The library solver wrappers of choice 3 (full rows for ORXAMGD, half rows
// for DCGSOLV and ZCGSOLV) against a stand-in library that records what it
// is given.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "checked_size.hpp"
#include "cntl.hpp"
#include "failing_new.hpp"
#include "fatal.hpp"
#include "insolv/matrix_index.hpp"
#include "insolv/system_files.hpp"
#include "mtsolv_amg.hpp"
#include "mtsolv_cgsolv.hpp"
#include "mtsolv_double.hpp"
#include "struct_io.hpp"
#include "warning.hpp"
#include "work_folder.hpp"

#include <unistd.h>

using selka_test::WorkFolder;

namespace {

using wrapper_fn = void (*)(cntl, FILE*, FILE*, FILE*, FILE*, FILE*);

// A symmetric system in the files' layout: index rows (diagonal first,
// then the columns above it ascending), the values in that order, B.
struct half_system {
    // Column numbers count from 0 here; the lists the libraries are expected to receive count from
    // 1.
    std::vector<std::vector<int>> cols;
    std::vector<std::vector<double>> vals;
    std::vector<double> b;
};

// Joins the rows into one column list, with row_start holding where each row begins and, as its
// last entry, the total. The 3x3 case below gives row_start 0, 3, 5, 6 and col 0, 1, 2, 1, 2, 2,
// so row r spans row_start[r] up to row_start[r + 1].
t_matrix_index index_of(const std::vector<std::vector<int>>& cols)
{
    t_matrix_index idx;
    idx.ndim = idx.ndim1 = static_cast<std::int32_t>(cols.size());
    idx.row_start.push_back(0);
    for (const auto& r : cols) {
        idx.col.insert(idx.col.end(), r.begin(), r.end());
        idx.row_start.push_back(static_cast<std::int64_t>(idx.col.size()));
    }
    return idx;
}

// Writes the three input files; matrix_cols, when given, are the rows the
// matrix file claims (a mismatch with the index).
void write_system(const WorkFolder& w, const half_system& s,
                  const std::vector<std::vector<int>>* matrix_cols = nullptr)
{
    // The index file follows s.cols and the matrix file matrix_cols, each with its own row
    // lengths; without matrix_cols the two agree.
    const t_matrix_index idx = index_of(s.cols);
    const t_matrix_index midx = index_of(matrix_cols != nullptr ? *matrix_cols : s.cols);
    std::vector<double> vals;
    // The values follow the rows the matrix file claims: a shorter row drops its last values, a
    // longer one is filled up with 0.5. Claimed rows {0}, {1, 2}, {2} on the 3x3 case give 4, 5,
    // 3, 6. matrix_cols may have fewer rows than the system but not more, since s.vals is read at
    // the same row number.
    for (std::int32_t r = 0; r < midx.ndim; ++r) {
        const std::size_t n = static_cast<std::size_t>(midx.nzero(r));
        for (std::size_t j = 0; j < n; ++j)
            vals.push_back(j < s.vals[r].size() ? s.vals[r][j] : 0.5);
    }
    FILE* fi = std::fopen(w.file("t-matrix-index.tmp").c_str(), "wb");
    FILE* fm = std::fopen(w.file("t-femr-matrix.tmp").c_str(), "wb");
    FILE* fv = std::fopen(w.file("t-femr-vector.tmp").c_str(), "wb");
    ASSERT_TRUE(fi && fm && fv);
    t_wr_matrix_index(fi, idx, stderr);
    t_wr_sys_matrix<double>(fm, midx, std::span<const double>(vals), stderr);
    t_wr_sys_vector<double>(fv, std::span<const double>(s.b), stderr);
    std::fclose(fi);
    std::fclose(fm);
    std::fclose(fv);
    // The same system as the complex files of the harmonic wrapper.
    const std::vector<t_cplx> cvals(vals.begin(), vals.end()), cb(s.b.begin(), s.b.end());
    // The index file serves both kinds of system, so just the matrix and the vector are written
    // again, with imaginary parts of 0.
    fm = std::fopen(w.file("t-femc-matrix.tmp").c_str(), "wb");
    fv = std::fopen(w.file("t-femc-vector.tmp").c_str(), "wb");
    ASSERT_TRUE(fm && fv);
    t_wr_sys_matrix<t_cplx>(fm, midx, std::span<const t_cplx>(cvals), stderr);
    t_wr_sys_vector<t_cplx>(fv, std::span<const t_cplx>(cb), stderr);
    std::fclose(fm);
    std::fclose(fv);
}

// The settings handed to every wrapper run. The first test looks for 321, 1e-9, 3, 1 and 0.25 in
// the recorded library call, and the warnings of the second print the 1e-9 as eps_solv, so a
// change here has to be made there too.
cntl control()
{
    cntl c;
    c.maxnzero = 10;
    c.itmax_solv = 321;
    c.eps_solv = 1e-9;
    c.lop1 = 3;
    c.lu0sw = 1;
    c.rto = 0.25;
    return c;
}

// Runs one wrapper on the folder's files with the log `log`; stdout kept.
std::string run_wrapper(const WorkFolder& w, wrapper_fn fn, FILE* log)
{
    // The input files must be there already, from write_system.
    FILE* fi = std::fopen(w.file("t-matrix-index.tmp").c_str(), "rb");
    FILE* fm = std::fopen(w.file("t-femr-matrix.tmp").c_str(), "rb");
    FILE* fv = std::fopen(w.file("t-femr-vector.tmp").c_str(), "rb");
    // Opening for writing empties the file, so a second wrapper run in the same folder can't pass
    // with the solution of the first.
    FILE* fs = std::fopen(w.file("t-femr-solution.tmp").c_str(), "wb");
    testing::internal::CaptureStdout();
    fn(control(), fi, fm, fv, fs, log);
    std::string out = testing::internal::GetCapturedStdout();
    // Closing the solution file flushes it for read_solution. The log stays open: it belongs to
    // the caller, who lets two wrappers write into one.
    for (FILE* f : {fi, fm, fv, fs})
        std::fclose(f);
    return out;
}

// Reads a 32-bit count and then that many doubles. A missing or empty file, a count of 0 or less
// and a file that ends too soon all give an empty vector, which fails a caller's comparison of
// sizes or values.
std::vector<double> read_solution(const WorkFolder& w)
{
    FILE* f = std::fopen(w.file("t-femr-solution.tmp").c_str(), "rb");
    std::int32_t n = -1;
    std::vector<double> x;
    // The count is tested before the resize, as a negative one would turn into a huge size.
    if (f != nullptr && t_read_i32(f, n) && n > 0) {
        x.resize(n);
        if (!t_read_array(f, x.data(), x.size()))
            x.clear();
        // Nothing after the values.
        EXPECT_EQ(std::fgetc(f), EOF);
    }
    if (f != nullptr)
        std::fclose(f);
    return x;
}

// One system with the row storage expected from it. In both forms lnd holds the number of
// off-diagonal entries of each row, lnt their columns counted from 1, row after row, and alu the
// values in the same order; the diagonal stands in none of them.
struct wrapper_case {
    const char* name;
    half_system sys;
    // What ORXAMGD must receive (full rows) ...
    std::vector<int> full_lnd, full_lnt;
    // A full row lists the entries left of the diagonal first, then those right of it.
    std::vector<double> full_alu;
    // ... and DCGSOLV (half rows).
    std::vector<int> half_lnd, half_lnt;
    // A half row lists just the entries right of the diagonal, so the last row has none.
    std::vector<double> half_alu;
    std::vector<double> x;  // the solution
};

// In the 3x3 case the files hold row 1 as columns 1, 2 with values 5, 3. The full form drops the
// diagonal 5 and puts the 1 of row 0 in front, which gives columns 1, 3 with values 1, 3; the half
// form keeps column 3 with value 3. The later tests take the 3x3 case as cases()[1], so the order
// of the list matters.
const std::vector<wrapper_case>& cases()
{
    static const std::vector<wrapper_case> all = {
        // [[4, 1], [1, 3]] x = (5, 4): x = (1, 1).
        {"2x2", {{{0, 1}, {1}}, {{4, 1}, {3}}, {5, 4}},
         {1, 1}, {2, 1}, {1, 1},
         {1, 0}, {2}, {1},
         {1, 1}},
        // [[4, 1, 2], [1, 5, 3], [2, 3, 6]] x = (7, 9, 11): x = (1, 1, 1).
        {"3x3", {{{0, 1, 2}, {1, 2}, {2}}, {{4, 1, 2}, {5, 3}, {6}}, {7, 9, 11}},
         {2, 2, 2}, {2, 3, 1, 3, 1, 2}, {1, 2, 1, 3, 2, 3},
         {2, 1, 0}, {2, 3, 3}, {1, 2, 3},
         {1, 1, 1}},
        // Rows 0 and 2 both reach column 3; row 1 none: the lower part of
        // row 3 gathers them in row order. Tridiagonal-plus system
        // [[4,0,0,1],[0,4,0,0],[0,0,4,1],[1,0,1,4]] x = (5, 4, 5, 6).
        {"gathered lower part", {{{0, 3}, {1}, {2, 3}, {3}}, {{4, 1}, {4}, {4, 1}, {4}}, {5, 4, 5, 6}},
         {1, 0, 1, 2}, {4, 4, 1, 3}, {1, 1, 1, 1},
         {1, 0, 1, 0}, {4, 4}, {1, 1},
         {1, 1, 1, 1}},
    };
    return all;
}

} // namespace

TEST(MtsolvWrappers, RowStorageHandedToEachLibraryAndTheSolutionWritten)
{
    for (const auto& k : cases()) {
        SCOPED_TRACE(k.name);
        WorkFolder w;
        write_system(w, k.sys);
        mtsolv_double_set(0, true, nullptr);
        FILE* log = std::fopen(w.file("run.log").c_str(), "w");

        std::string out = run_wrapper(w, t_real_mtsolv_amg, log);
        const mtsolv_double_call& a = *mtsolv_double_last();
        // The entry's name comes first: it shows that the record is of the library this wrapper is
        // meant to call.
        EXPECT_EQ(a.entry, "ORXAMGD");
        const int nd = static_cast<int>(k.sys.b.size());
        EXPECT_EQ(a.nd, nd);
        // ns is the number of off-diagonal entries handed over: 6 for the full 3x3 case, 3 for its
        // half form below.
        EXPECT_EQ(a.ns, static_cast<int>(k.full_lnt.size()));
        EXPECT_EQ(a.lnd, k.full_lnd);
        EXPECT_EQ(a.lnt, k.full_lnt);
        EXPECT_EQ(a.alu, k.full_alu);
        EXPECT_EQ(a.b, k.sys.b);
        // The iteration is to start from zero, so the wrapper has to clear X before the call.
        EXPECT_EQ(a.x_in, std::vector<double>(nd, 0.0));
        EXPECT_EQ(a.mstep, 321);
        EXPECT_EQ(a.eps, 1e-9);
        EXPECT_EQ(a.lop1, 3);
        EXPECT_EQ(a.lu0sw, 1);
        EXPECT_EQ(a.last, 0.25);
        // Compared as a whole, so one more line on standard output fails too.
        EXPECT_EQ(out, " in mtsolv_amg  RLS to UNS start\n"
                       " in mtsolv_amg  ORXAMGD start\n"
                       " in mtsolv_amg  ORXAMGD end\n");
        std::vector<double> x = read_solution(w);
        ASSERT_EQ(x.size(), k.x.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR(x[i], k.x[i], 1e-12);

        // The same folder and the same log again; the log is searched for the lines of both
        // wrappers at the end.
        out = run_wrapper(w, t_real_mtsolv_cgsolv, log);
        const mtsolv_double_call& d = *mtsolv_double_last();
        EXPECT_EQ(d.entry, "DCGSOLV");
        EXPECT_EQ(d.ns, static_cast<int>(k.half_lnt.size()));
        EXPECT_EQ(d.lnd, k.half_lnd);
        EXPECT_EQ(d.lnt, k.half_lnt);
        EXPECT_EQ(d.alu, k.half_alu);
        // ORXAMGD gets the 0.25 of rto as its last argument; DCGSOLV gets 0 there although the
        // settings are the same.
        EXPECT_EQ(d.last, 0.0);  // Ganma
        EXPECT_EQ(out, "        Dravik Solver-CGSOLV start\n        Dravik Solver-CGSOLV end\n");
        x = read_solution(w);
        ASSERT_EQ(x.size(), k.x.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR(x[i], k.x[i], 1e-12);

        // Closed before it is read, or the text still in the stream's buffer would be missing.
        std::fclose(log);
        const std::string text = w.read("run.log");
        EXPECT_NE(text.find("    === in func. t_real_mtsolv_amg ===\n"), std::string::npos);
        EXPECT_NE(text.find("      RTC  = 0\n      abrs = 1.000000e-12\n      nstp = 7\n"),
                  std::string::npos) << text;
        EXPECT_NE(text.find("        icode  = 0  \n        abrs   = 1.000000e-12 \n        nstp   = 7  \n"),
                  std::string::npos) << text;
    }
}

// Gives each library ending to its wrapper in a child process and checks three things together:
// the exit status, the line in the log and whether a solution was written. Status 0 and 2 keep the
// solution, 1 leaves the file empty.
TEST(MtsolvWrappers, EachLibraryEndingIsJudgedAsTheInHouseSolversJudgeTheirs)
{
    // The stand-in leaves X = 100 + i, Abrs 1e-12 and the code chosen.
    struct ending {
        wrapper_fn fn;
        int code;
        int status;          // of the run
        const char* line;    // the judgement's line, or none
        const char* kind = "femr";
    };
    // No single threshold parts the codes. For ORXAMGD 1010 and 9000 pass, 1001 warns and 5000
    // fails; for DCGSOLV 1080 passes, 1000 warns and 1002 fails. A code added to the wrappers'
    // judgement needs its own row here.
    const ending endings[] = {
        // Converged through orxamgd's relaxation path, or ICCG after a breakdown.
        {t_real_mtsolv_amg, 9000, 0, nullptr},
        {t_real_mtsolv_cgsolv, 1080, 0, nullptr},
        {t_real_mtsolv_amg, 1010, 0, nullptr},
        // Step limit or stall: the results stand, the run ends with 2.
        {t_real_mtsolv_amg, 1001, 2,
         "      Warning. ORXAMGD not converged: code = 1001, abrs = 1.000000e-12, "
         "eps_solv = 1.000000e-09\n"},
        {t_real_mtsolv_cgsolv, 1000, 2,
         "      Warning. DCGSOLV not converged: code = 1000, abrs = 1.000000e-12, "
         "eps_solv = 1.000000e-09\n"},
        // An error of the library: no solution, exit 1.
        {t_real_mtsolv_amg, 20010, 1, "      Error. ORXAMGD failed: code = 20010.\n"},
        {t_real_mtsolv_cgsolv, 20200, 1,
         "      Error. DCGSOLV failed: code = 20200, can't allocate its work arrays.\n"},
        // orxamgd's missing work vector of a residual-cutting step.
        {t_real_mtsolv_amg, 20200, 1,
         "      Error. ORXAMGD failed: code = 20200, can't allocate its work arrays.\n"},
        {t_cmplx_mtsolv_cgsolv, 20200, 1,
         "      Error. ZCGSOLV failed: code = 20200, can't allocate its work arrays.\n", "femc"},
        // A code from 1000 on that no converged solve ends with.
        {t_real_mtsolv_amg, 5000, 1, "      Error. ORXAMGD failed: code = 5000.\n"},
        {t_real_mtsolv_cgsolv, 1002, 1, "      Error. DCGSOLV failed: code = 1002.\n"},
        {t_cmplx_mtsolv_cgsolv, 1001, 2,
         "      Warning. ZCGSOLV not converged: code = 1001, abrs = 1.000000e-12, "
         "eps_solv = 1.000000e-09\n",
         "femc"},
        {t_real_mtsolv_cgsolv, -1, 1, "      Error. DCGSOLV failed: code = -1.\n"},
    };
    for (const ending& e : endings) {
        SCOPED_TRACE(e.code);
        WorkFolder w;
        // The system has three unknowns, hence the 100, 101, 102 expected below.
        write_system(w, cases()[1].sys);
        // The child works inside the folder, so the file names are relative there, while the
        // parent goes through w.
        auto o = selka_test::run_captured(w.path(), [&](FILE* log) {
            mtsolv_double_set(e.code, false, nullptr);
            // The kind picks the real or the complex files; the index file is common to both.
            const std::string t = std::string("t-") + e.kind;
            FILE* fi = std::fopen("t-matrix-index.tmp", "rb");
            FILE* fm = std::fopen((t + "-matrix.tmp").c_str(), "rb");
            FILE* fv = std::fopen((t + "-vector.tmp").c_str(), "rb");
            FILE* fs = std::fopen((t + "-solution.tmp").c_str(), "wb");
            e.fn(control(), fi, fm, fv, fs, log);
            std::fclose(fs);
            // _exit does not flush the stdio streams, so without this the log's last lines would
            // be lost.
            std::fflush(nullptr);
            ::_exit(t_run_status());
        });
        EXPECT_EQ(o.status, e.status) << o.log;
        // The library's code must be in the log however the run ends, in the form of one wrapper
        // or the other.
        EXPECT_TRUE(o.log.find("      RTC  = " + std::to_string(e.code) + "\n") != std::string::npos ||
                    o.log.find("        icode  = " + std::to_string(e.code) + "  \n") !=
                        std::string::npos)
            << o.log;
        // A converged ending has no line of its own; what counts is that no warning stands in the
        // log.
        if (e.line != nullptr)
            EXPECT_NE(o.log.find(e.line), std::string::npos) << o.log;
        else
            EXPECT_EQ(o.log.find("Warning."), std::string::npos) << o.log;
        // The file exists in any case, since the child opened it before the call; on an error it
        // must have stayed empty. A solve that did not converge still writes its X. The complex
        // file is checked just for having content, as read_solution reads the real one.
        if (e.status == 1)
            EXPECT_EQ(w.read(std::string("t-") + e.kind + "-solution.tmp"), "");
        else if (std::string(e.kind) == "femr")
            EXPECT_EQ(read_solution(w), (std::vector<double>{100, 101, 102}));
        else
            EXPECT_NE(w.read("t-femc-solution.tmp"), "");
    }
    mtsolv_double_set(0, true, nullptr);
}

// The matrix file contradicts the index file. Both real wrappers have to stop with status 1 before
// the library sees the inconsistent rows.
TEST(MtsolvWrappers, ReadErrorsStopTheRunBeforeTheLibraryIsCalled)
{
    struct stop_case {
        const char* name;
        std::vector<std::vector<int>> matrix_cols;  // what the matrix file claims
        const char* lines;
    };
    // The index has rows of 3, 2 and 1 entries. The first case claims 1, 2 and 1, so the number of
    // rows agrees and row 0 differs. The second claims two rows; its row 0 differs as well, 2
    // against 3, but the message looked for is the one on ndim.
    const stop_case stops[] = {
        {"row count differs", {{0}, {1, 2}, {2}},
         "      Error. in t-femr-matrix.tmp(r2).\n             nzero is different.\n"},
        {"ndim differs", {{0, 1}, {1}},
         "      Error. in t-femr-matrix.tmp(r1).\n             ndim is different.\n"},
    };
    for (const auto& k : stops) {
        for (wrapper_fn fn : {t_real_mtsolv_amg, t_real_mtsolv_cgsolv}) {
            SCOPED_TRACE(k.name);
            WorkFolder w;
            write_system(w, cases()[1].sys, &k.matrix_cols);
            const std::string trace = w.file("calls.txt").string();
            auto o = selka_test::run_captured(w.path(), [&](FILE* log) {
                mtsolv_double_set(0, true, trace.c_str());
                FILE* fi = std::fopen("t-matrix-index.tmp", "rb");
                FILE* fm = std::fopen("t-femr-matrix.tmp", "rb");
                FILE* fv = std::fopen("t-femr-vector.tmp", "rb");
                FILE* fs = std::fopen("t-femr-solution.tmp", "wb");
                fn(control(), fi, fm, fv, fs, log);
            });
            EXPECT_EQ(o.status, 1);
            EXPECT_NE(o.log.find(k.lines), std::string::npos) << o.log;
            EXPECT_FALSE(w.exists("calls.txt"));  // no library call
            EXPECT_EQ(w.read("t-femr-solution.tmp"), "");
        }
    }
}

// Fails allocation 0, 1, 2 and so on, each in a new child because a failure ends the process. Each
// round must name one array, in the place the table gives for it, and the names gathered must be
// the whole table.
TEST(MtsolvWrappers, EachAllocationFailureIsReportedWhereItsArrayBelongs)
{
    // true: the message is printed on standard output, false: logged.
    struct wrapper_arrays {
        const char* name;
        wrapper_fn fn;
        const char* kind;  // "femr" or "femc"
        // This line on standard output marks the point where the wrapper's own arrays are done.
        const char* library_start;
        std::map<std::string, bool> on_stdout;
    };
    // Where a message goes can differ between wrappers for the same name: alu is printed by the
    // first and logged by the other two, and uvecr is printed by the real wrappers and logged by
    // the complex one. An array added to a wrapper or renamed there needs the same change here.
    const wrapper_arrays wrappers[] = {
        {"amg", t_real_mtsolv_amg, "femr", " in mtsolv_amg  ORXAMGD start\n",
         {{"nozerot", true}, {"mindex", true}, {"amatr", true}, {"uvecr", true},
          {"xvecr", true}, {"ad", true}, {"alu", true}, {"lnd", true}, {"lnt", true},
          {"al", true}, {"au", true}, {"lntl", true}, {"lntu", true}, {"lndl", true},
          {"lndu", true}, {"lndpl", true}}},
        {"cgsolv", t_real_mtsolv_cgsolv, "femr", "        Dravik Solver-CGSOLV start\n",
         {{"lnd", true}, {"mindex_tmp", true}, {"amatr_tmp", true}, {"uvecr", true},
          {"xvecr", true}, {"ad", false}, {"alu", false}, {"lnt", false}}},
        {"cgsolv complex", t_cmplx_mtsolv_cgsolv, "femc", "        Dravik Solver-CGSOLV start\n",
         {{"lnd", true}, {"mindex_tmp", true}, {"amatr_tmp", true}, {"uvecr", false},
          {"xvecc", false}, {"ad", false}, {"alu", false}, {"lnt", false}}},
    };
    const std::string head = "      Error. Can't allocate (";
    // The name of the one allocation message in text ("" when none, "?" when more).
    auto named = [&](const std::string& text) -> std::string {
        const std::size_t at = text.find(head);
        if (at == std::string::npos)
            return "";
        if (text.find(head, at + 1) != std::string::npos)
            return "?";
        // Cuts out what stands between the head and the closing bracket: "Can't allocate (alu)."
        // gives "alu". A "?" is in no table, so a doubled or broken message fails at the lookup.
        const std::size_t end = text.find(").\n", at);
        return end == std::string::npos ? "?" : text.substr(at + head.size(), end - at - head.size());
    };
    for (const auto& wa : wrappers) {
        SCOPED_TRACE(wa.name);
        // One folder serves all rounds: the input files are just read, and each child empties the
        // output files as it opens them.
        WorkFolder w;
        write_system(w, cases()[1].sys);
        std::set<std::string> seen;
        // The limit of 500 rounds ends the loop if a wrapper never reaches the library; the check
        // after the loop then fails.
        bool reached_library = false;
        // Fail the allocations one after the other until the library is called.
        for (long k = 0; k < 500 && !reached_library; ++k) {
            SCOPED_TRACE(k);
            auto o = selka_test::run_captured(w.path(), [&](FILE* log) {
                // Standard output and standard error go to files of their own, so that the parent
                // can tell which of them, or the log, took the message.
                if (std::freopen("stdout.txt", "w", stdout) == nullptr ||
                    std::freopen("stderr.txt", "w", stderr) == nullptr)
                    ::_exit(126);
                // The log a program's fatal end would name.
                t_fatal_push_log(".captured.log", log);
                mtsolv_double_set(0, true, nullptr);
                const std::string t = std::string("t-") + wa.kind;
                FILE* fi = std::fopen("t-matrix-index.tmp", "rb");
                FILE* fm = std::fopen((t + "-matrix.tmp").c_str(), "rb");
                FILE* fv = std::fopen((t + "-vector.tmp").c_str(), "rb");
                FILE* fs = std::fopen((t + "-solution.tmp").c_str(), "wb");
                // Armed last, after the strings are built and the files opened, so that their
                // allocations don't use up the count.
                mtsolv_test::fail_allocation(k);
                // What escapes (the stand-in library's own storage) must not
                // run on into the test program in the child.
                int status = 0;
                try {
                    wa.fn(control(), fi, fm, fv, fs, log);
                } catch (...) {
                    // 99 is not the status 1 of a reported failure, so an exception that escapes
                    // before the library starts fails the check below.
                    status = 99;
                }
                std::fflush(nullptr);
                ::_exit(status);
            });
            const std::string out = w.read("stdout.txt");
            if (out.find(wa.library_start) != std::string::npos) {
                reached_library = true;
                break;
            }
            EXPECT_EQ(o.status, 1);
            // The message must stand in exactly one of the two places; in both or in neither there
            // is no name to go on with, and the test stops.
            const std::string in_out = named(out), in_log = named(o.log);
            ASSERT_TRUE(in_out.empty() != in_log.empty()) << out << "--\n" << o.log;
            const std::string name = in_out.empty() ? in_log : in_out;
            // A name the table lacks stops the test here; a name of the table that never came up
            // is caught by the comparison of the sets at the end.
            auto it = wa.on_stdout.find(name);
            ASSERT_NE(it, wa.on_stdout.end()) << name;
            EXPECT_EQ(it->second, !in_out.empty()) << name;
            // The line on standard error points at what holds the error.
            EXPECT_EQ(w.read("stderr.txt"),
                      std::string(program_invocation_short_name) + ": Error. Can't allocate (" +
                          name + ")." +
                          (in_out.empty() ? " (log .captured.log)" : " (standard output)") + "\n");
            // A set, so it makes no difference how many rounds end at the same array.
            seen.insert(name);
            // Nothing that looks like a solution.
            EXPECT_EQ(w.read(std::string("t-") + wa.kind + "-solution.tmp"), "");
        }
        EXPECT_TRUE(reached_library);
        std::set<std::string> all;
        for (const auto& [n, where] : wa.on_stdout)
            all.insert(n);
        EXPECT_EQ(seen, all);
    }
}

// Calls the readers directly, without a wrapper around them: their messages must go to the log
// they are given and leave standard output empty.
TEST(MtsolvWrappers, TheInHouseReadersLogTheirAllocationFailures)
{
    WorkFolder w;
    write_system(w, cases()[1].sys);
    struct reader_case {
        const char* name;
        std::function<void(FILE*)> read;
    };
    const reader_case readers[] = {
        {"nozerot",
         [](FILE* log) {
             // The row count is read first, from the same open file, and before the failure is
             // armed, so that the failure meets t_rd_index_rows and not this step.
             FILE* fi = std::fopen("t-matrix-index.tmp", "rb");
             t_matrix_index idx;
             const std::int32_t ndim = t_rd_index_ndim(fi, log);
             mtsolv_test::fail_allocation(0);
             t_rd_index_rows(fi, ndim, 10, idx, log);
         }},
        {"amatr",
         [](FILE* log) {
             std::vector<double> val;
             // Built before arming, since index_of allocates as well and would take the failure
             // itself.
             const t_matrix_index idx = index_of(cases()[1].sys.cols);
             FILE* fm = std::fopen("t-femr-matrix.tmp", "rb");
             mtsolv_test::fail_allocation(0);
             t_rd_sys_matrix<double>(fm, idx, true, val, log);
         }},
        {"uvecr",
         [](FILE* log) {
             std::vector<double> b;
             FILE* fv = std::fopen("t-femr-vector.tmp", "rb");
             mtsolv_test::fail_allocation(0);
             t_rd_sys_vector<double>(fv, 3, true, 3, b, log);
         }},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.name);
        auto o = selka_test::run_captured(w.path(), [&](FILE* log) {
            // Redirected so that the parent can check that nothing was printed.
            if (std::freopen("stdout.txt", "w", stdout) == nullptr)
                ::_exit(126);
            r.read(log);
        });
        EXPECT_EQ(o.status, 1);
        // The whole log is compared: the message has to be its sole content.
        EXPECT_EQ(o.log, std::string("      Error. Can't allocate (") + r.name + ").\n");
        EXPECT_EQ(w.read("stdout.txt"), "");
    }
}

TEST(MtsolvWrappers, StandardOutputThatTookNoErrorIsNotNamed)
{
    // Standard output on a full device: the line on standard error holds
    // the error and names no place that lacks it.
    WorkFolder w;
    auto o = selka_test::run_captured(w.path(), [&](FILE* log) {
        // On Linux /dev/full opens normally, but writing to it fails for lack of space, so the
        // error message can't arrive on standard output.
        if (std::freopen("/dev/full", "w", stdout) == nullptr ||
            std::freopen("stderr.txt", "w", stderr) == nullptr)
            ::_exit(126);
        // A log is registered too, but the message was directed to standard output, so the line on
        // standard error must not name the log either.
        t_fatal_push_log(".captured.log", log);
        std::vector<double> v;
        mtsolv_test::fail_allocation(0);
        t_alloc_or_fail(v, 3, "alu", stdout);
    });
    EXPECT_EQ(o.status, 1);
    // The test above expects " (standard output)" at the end of this line when the message got
    // through; here the line stops after the array's name. The prefix is taken at run time, so the
    // test program can be renamed.
    EXPECT_EQ(w.read("stderr.txt"),
              std::string(program_invocation_short_name) + ": Error. Can't allocate (alu).\n");
}

// The checks every in-house solver makes on the system files, as one table
// run against each solver that reads the file concerned. Base system: three
// unknowns, rows (0, 1), (1, 2), (2); w is the width of a value.
//   index:  ndim@0, row 0 count@4 cols@8,12, row 1 count@16 cols@20,24,
//           row 2 count@28 col@32, trailer@36
//   matrix: ndim@0, counts@4, 8+2w, 12+4w, values after each, trailer@16+5w
//   vector: ndim@0, values@4, trailer@4+3w
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "insolv/mtsolv_iccg.hpp"
#include "insolv/mtsolv_seidel.hpp"
#include "insolv/mtsolv_skylin.hpp"
#include "insolv_support.hpp"

using namespace insolv_test;

namespace {

// The enumerators double as subscripts of names in run_table, so their order must stay index,
// matrix, vector.
enum Target { index_file, matrix_file, vector_file };

// Which solvers a case concerns: the iterative solvers read every trailer;
// the skyline decomposition reads index and matrix without trailers; the
// substitution reads only the vector, without comparing its ndim.
enum : unsigned { iter = 1, sky1 = 2, sky2 = 4 };

using mutation = std::function<void(std::string& bytes, int w)>;

// Makes a change that ends the file at byte at(w), to provoke a short read there. With w = 8, the
// cut at 4 + w leaves 12 bytes of the vector file: ndim and the first of three values.
mutation cut(std::function<int(int)> at)
{
    // The offset function is captured by value, since the returned change outlives this call. An
    // offset past the end would not cut but lengthen the file with zero bytes, so each one has to
    // lie inside the base file.
    return [at](std::string& b, int w) { b.resize(at(w)); };
}

// Makes a change that overwrites one 32-bit integer and keeps the file's length, so that the read
// succeeds and the test of the value is what fails.
mutation set_int(std::function<int(int)> at, std::int32_t v)
{
    // memcpy checks no bounds: at(w) + 4 must not exceed the file's size. The bytes go in as the
    // machine stores them.
    return [at, v](std::string& b, int w) { std::memcpy(b.data() + at(w), &v, 4); };
}

// The offset of ndim, which leads all three files whatever the width of a value.
int at0(int) { return 0; }

// One damaged file and the end of the log it must lead to. Offsets are functions of w, so one row
// serves real and complex files alike: the count of row 1 in the matrix, at 8 + 2w, is at byte 24
// for w = 8.
struct Case {
    const char* what;
    Target target;
    mutation change;
    const char* tail; // {M} and {V} stand for the matrix and vector files
    unsigned solvers;
};

// Each row damages one place, in the order the files are laid out, and what precedes that place
// stays valid so that the run gets as far as the check meant. Columns and unknowns count from 0:
// with ndim 3, column 3 is the first illegal one, and the count at byte 16 belongs to unknown 1.
const Case cases[] = {
    {"index empty", index_file, cut([](int) { return 0; }),
     "      Error. in t-matrix-index.tmp(r1).\n", iter | sky1},
    {"ndim 0", index_file, set_int(at0, 0),
     "      ndim = 0 \n      Error. ndim over the limit.\n", iter | sky1},
    {"ndim above maxndim", index_file, set_int(at0, 10001),
     "      ndim = 10001 \n      Error. ndim over the limit.\n", iter | sky1},
    {"index count short", index_file, cut([](int) { return 4; }),
     "      Error. in t-matrix-index.tmp(r2).\n", iter | sky1},
    {"count 0", index_file, set_int([](int) { return 16; }, 0),
     "      Error. no. of non-zero term 0 is over the limit.\n"
     "             no. of unknown = 1 \n",
     iter | sky1},
    {"count above maxnzero", index_file, set_int([](int) { return 16; }, 21),
     "      Error. no. of non-zero term 21 is over the limit.\n"
     "             no. of unknown = 1 \n",
     iter | sky1},
    {"columns short", index_file, cut([](int) { return 24; }),
     "      Error. in t-matrix-index.tmp(r3).\n", iter | sky1},
    {"column beyond ndim", index_file, set_int([](int) { return 12; }, 3),
     "      Error. in t-matrix-index.tmp(r3).\n"
     "             column no. is illegal. no. of unknown = 0 \n",
     iter | sky1},
    {"row without its diagonal first", index_file, set_int([](int) { return 20; }, 0),
     "      Error. in t-matrix-index.tmp(r3).\n"
     "             column no. is illegal. no. of unknown = 1 \n",
     iter | sky1},
    {"index trailer short", index_file, cut([](int) { return 36; }),
     "      Error. in t-matrix-index.tmp(r4).\n", iter},
    {"index trailer above ndim", index_file, set_int([](int) { return 36; }, 4),
     "      Error. ndim1 > ndim \n", iter},
    {"matrix empty", matrix_file, cut([](int) { return 0; }), "      Error. in {M}(r1).\n",
     iter | sky1},
    {"matrix ndim different", matrix_file, set_int(at0, 2),
     "      Error. in {M}(r1).\n             ndim is different.\n", iter | sky1},
    {"matrix count short", matrix_file, cut([](int) { return 4; }),
     "      Error. in {M}(r2).\n", iter | sky1},
    {"matrix count different", matrix_file, set_int([](int w) { return 8 + 2 * w; }, 1),
     "      Error. in {M}(r2).\n             nzero is different.\n", iter | sky1},
    {"matrix values short", matrix_file, cut([](int w) { return 8 + w; }),
     "      Error. in {M}(r3).\n", iter | sky1},
    {"matrix trailer short", matrix_file, cut([](int w) { return 16 + 5 * w; }),
     "      Error. in {M}(r4).\n", iter},
    {"matrix trailer different", matrix_file, set_int([](int w) { return 16 + 5 * w; }, 2),
     "      Error. in {M}(r4).\n             ndim1 is different.\n", iter},
    {"vector empty", vector_file, cut([](int) { return 0; }), "      Error. in {V}(r1).\n",
     iter | sky2},
    {"vector ndim different", vector_file, set_int(at0, 2),
     "      Error. in {V}(r1).\n             ndim is different.\n", iter},
    {"vector values short", vector_file, cut([](int w) { return 4 + w; }),
     "      Error. in {V}(r2).\n", iter | sky2},
    {"vector trailer short", vector_file, cut([](int w) { return 4 + 3 * w; }),
     "      Error. in {V}(r3).\n", iter},
    {"vector trailer different", vector_file, set_int([](int w) { return 4 + 3 * w; }, 2),
     "      Error. in {V}(r3).\n             ndim1 is different.\n", iter},
};

// Puts the file names of the value type in place of the marks, so that one expected text serves
// both types.
std::string expand(std::string text, const char* matrix, const char* vector)
{
    // Each search starts again from the front, so a name that held its own mark would never let
    // the loop end. The 3 below is the length of a mark.
    for (auto [key, value] : {std::pair{"{M}", matrix}, std::pair{"{V}", vector}})
        for (auto p = text.find(key); p != std::string::npos; p = text.find(key))
            text.replace(p, 3, value);
    return text;
}

// Runs fn on every case whose mask has the bit of kind, with V giving the file names and the width
// of a value. The checks are EXPECTs, so a failed case does not keep the later ones from running.
template <class V>
void run_table(entry_fn fn, unsigned kind)
{
    const char* names[3] = {"t-matrix-index.tmp", t_sys_kind<V>::matrix_file,
                            t_sys_kind<V>::vector_file};
    for (const Case& k : cases) {
        // A solver that does not make this check could accept the damaged file, and the expected
        // stop would not come.
        if ((k.solvers & kind) == 0)
            continue;
        SCOPED_TRACE(k.what);
        // A new folder and a whole system for each case, so that no damage carries over to the
        // next.
        WorkFolder wf;
        write_system(wf, laplace_2d<V>(3, 1));
        std::string bytes = wf.read(names[k.target]);
        k.change(bytes, static_cast<int>(sizeof(V)));
        wf.write(names[k.target], bytes);
        cntl c = test_cntl();
        auto out = run_entries<V>(wf, c, {fn});
        EXPECT_EQ(out.status, 1);
        std::string tail = expand(k.tail, names[1], names[2]);
        // Only the end of the log is compared: what the solver writes before the error may differ
        // between solvers.
        EXPECT_TRUE(out.log.ends_with(tail)) << "expected end:\n" << tail << "log:\n" << out.log;
    }
}

// A solver under test: complex chooses the value type of the files, which has to be the one fn
// reads, and kind is the single bit that selects its cases.
struct Solver {
    const char* name;
    bool complex;
    entry_fn fn;
    unsigned kind;
};

class InsolvFileChecks : public ::testing::TestWithParam<Solver> {};

TEST_P(InsolvFileChecks, Table)
{
    const Solver& s = GetParam();
    if (s.complex)
        run_table<t_cplx>(s.fn, s.kind);
    else
        run_table<double>(s.fn, s.kind);
}

// The last argument names each instance after its solver. Names must differ and hold only letters,
// digits and underscores, or the test framework refuses them.
INSTANTIATE_TEST_SUITE_P(
    Solvers, InsolvFileChecks,
    ::testing::Values(Solver{"real_iccg", false, t_real_mtsolv_iccg, iter},
                      Solver{"cmplx_iccg", true, t_cmplx_mtsolv_iccg, iter},
                      Solver{"real_seidel", false, t_real_mtsolv_seidel, iter},
                      Solver{"real_skylin1", false, t_real_mtsolv_skylin1, sky1},
                      Solver{"cmplx_skylin1", true, cmplx_skylin1, sky1},
                      Solver{"real_skylin2", false, t_real_mtsolv_skylin2, sky2},
                      Solver{"cmplx_skylin2", true, cmplx_skylin2, sky2}),
    [](const ::testing::TestParamInfo<Solver>& info) { return std::string(info.param.name); });

// The console build of the harmonic solver leaves out the maxndim test.
TEST(InsolvFileLimits, SkylineWithoutNdimLimit)
{
    WorkFolder wf;
    auto s = laplace_2d<t_cplx>(4, 3);
    write_system(wf, s);
    wf.write("t-skylin.txt", "100 1 80\nt-skylin-1.tmp\n");
    cntl c = test_cntl();
    // The grid of 4 by 3 has 12 unknowns, well over this limit, so the run below can succeed only
    // if the test is really left out.
    c.maxndim = 5;
    auto out = run_solver<t_cplx>(wf, [&](FILE* fi, FILE* fm, FILE* fv, FILE* fs, FILE* log) {
        // The decomposition comes first, as the substitution works from its factors. Both need the
        // final false: either one would otherwise stop at the limit.
        t_cmplx_mtsolv_skylin1(c, fi, fm, fv, fs, log, false);
        t_cmplx_mtsolv_skylin2(c, fi, fm, fv, fs, log, false);
    });
    ASSERT_EQ(out.status, 0) << out.log;
    EXPECT_LT(rel_err(read_solution<t_cplx>(wf), dense_solve(s)), 1e-12);
    // The same call without the last argument keeps the test: ndim 12 is over 5, and the log must
    // end with the error. The folder still holds the files of the successful run.
    out = run_solver<t_cplx>(wf, [&](FILE* fi, FILE* fm, FILE* fv, FILE* fs, FILE* log) {
        t_cmplx_mtsolv_skylin2(c, fi, fm, fv, fs, log);
    });
    EXPECT_TRUE(out.log.ends_with("      ndim = 12 \n      Error. ndim over the limit.\n"));
}

} // namespace

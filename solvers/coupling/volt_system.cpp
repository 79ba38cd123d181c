/*
 * Assembles and solves the dense circuit system that couples branch and gradient unknowns to the
 * field solution, for real and complex scalars alike. All steps work on one t_volt_system. The
 * counts and row factors are read first, storage is sized from them, the matrix and vector files
 * fill the system, and the femdv and coupling terms are added on top. Elimination then replaces
 * the right side with the solution, whose first nvolte values correct the field vector before both
 * are written. The steps depend on this order, as several overwrite what earlier ones left.
 */
#include "volt_system.hpp"

#include <cmath>

#include "circuit/alloc_or_fail.hpp"
#include "circuit/volt_data2.hpp"
#include "circuit/volt_log.hpp"
#include "insolv/finite_check.hpp"
#include "insolv/zero_rhs.hpp"
#include "log_lines.hpp"
#include "struct_io.hpp"
#include "written_files.hpp"

// The entries are matched to the fields of t_volt_names by position, so both tables must keep the
// field order. The first four are file names, the fifth is the part put into the numbered file
// names, and the rest are tags for error messages.
const t_volt_names t_voltc_names = {"t-voltc-matrix.tmp", "t-voltc-vector.tmp",
                                    "t-voltc-femdv.tmp",  "t-femc-solution.tmp",
                                    "femc",               "r:fmatr,fmati",
                                    "r:fvecr,fveci",      "w2",
                                    "w3"};
const t_volt_names t_voltr_names = {"t-voltr-matrix.tmp", "t-voltr-vector.tmp",
                                    "t-voltr-femdv.tmp",  "t-femr-solution.tmp",
                                    "femr",               "r:fmatr",
                                    "r:fvecr",            "r2",
                                    "r3"};

namespace {

// The complex overload gives the squared modulus, not the modulus. A tolerance of 1e-12 therefore
// rejects real pivots below 1e-12 but complex ones whose modulus is below 1e-6.
double pivot_size(double p) { return std::fabs(p); }
double pivot_size(std::complex<double> p) { return std::norm(p); }

// A count that must equal nvolt: "(r:nvolt)", with "nvolt is different." when
// it was read but differs.
void rd_same_nvolt(FILE* fp, const char* file, int nvolt, FILE* log)
{
    std::int32_t n = 0;
    if (!t_read_i32(fp, n))
        t_fail_struct_io(log, file, "r:nvolt");
    if (n != nvolt) {
        std::fprintf(log, "      Error. in %s(r:nvolt).\n", file);
        t_fail(log, "             nvolt is different.\n");
    }
}

// One field vector: int32 ndim then ndim values. expect 0: the first file,
// whose ndim must lie in 1..maxndim and is logged.
template <class V>
int rd_fem_vector(const cntl& c, const char* name, int expect, std::vector<V>& out, FILE* log)
{
    FILE* fp = t_open_or_fail(name, "rb", log);
    std::int32_t ndim = 0;
    if (!t_read_i32(fp, ndim))
        t_fail_struct_io(log, name, "r1");
    // Only the first file sizes `out`; for later ones the caller must pass a vector that already
    // holds `expect` values.
    if (expect == 0) {
        std::fprintf(log, "        ndim = %d \n", ndim);
        if (ndim < 1 || ndim > c.maxndim)
            t_fail(log, "      Error. ndim over the limit.\n");
        t_alloc_or_fail(out, ndim, "xvecr", log);
    } else if (ndim != expect) {
        std::fprintf(log, "      Error. in %s(r:ndim).\n", name);
        t_fail(log, "             ndim is different.\n");
    }
    // By now ndim equals the size of `out` in both branches, so the read stays within it.
    if (!t_read_array(fp, out.data(), static_cast<std::size_t>(ndim)))
        t_fail_struct_io(log, name, "r2");
    if (t_first_not_finite(std::span<const V>(out.data(), static_cast<std::size_t>(ndim))) >= 0)
        t_fail_not_finite(log, name, "r2");
    std::fclose(fp);
    return ndim;
}

// The unit-source vectors of one kind ("solution" or "vector") into `all`.
template <class V>
void rd_unit_vectors(const cntl& c, const t_volt_names& nm, const char* what,
                     t_volt_system<V>& s, std::vector<V>& all, FILE* log)
{
    std::fprintf(log, "        Now, reading t-%s-%s-*****.tmp ===\n", nm.kind, what);
    // One buffer serves all files; each is read and checked in full before its values go to the
    // common array.
    std::vector<V> one(static_cast<std::size_t>(s.ndim));
    for (int u = 1; u <= s.nvolte; ++u) {
        std::fprintf(log, "        edge no. j === %d\n", u);
        // Large enough for any int32 source number.
        char name[64];
        // The number is padded to five digits: kind "femc", what "solution" and u = 7 give
        // "t-femc-solution-00007.tmp".
        std::snprintf(name, sizeof name, "t-%s-%s-%05d.tmp", nm.kind, what, u);
        rd_fem_vector(c, name, s.ndim, one, log);
        // Vectors lie one after another, ndim values each, so with ndim = 1000 the vector of
        // source 3 starts at 2000.
        std::copy(one.begin(), one.end(),
                  all.begin() + static_cast<std::ptrdiff_t>(u - 1) * s.ndim);
    }
}

} // namespace

// Needs s.nvolt, so it can only follow t_rd_volt_system_data2. The matrix is full, with nvolt *
// nvolt entries and no use of symmetry.
template <class V>
void t_alloc_volt_system(t_volt_system<V>& s, FILE* log)
{
    t_alloc_or_fail(s.F, t_size_prod(s.nvolt, s.nvolt), "fmatr", log);
    t_alloc_or_fail(s.b, s.nvolt, "fvecr", log);
}

// Reads counts and lists in the order they have in the stream and derives the sizes and row
// factors the later steps use. The caller passes omega or 1 / delta_t as `factor`, or 0 when there
// is no usable value.
template <class V>
void t_rd_volt_system_data2(const cntl& c, int nvolte, double factor, FILE* data2,
                            t_volt_system<V>& s, FILE* log)
{
    std::fputs("        Now, reading t-volt-data2.tmp ===\n", log);
    t_rd_volt2_same_maxvlt(data2, c.maxvlt, log);
    s.n = t_rd_volt2_counts(data2, c.maxvlt, log);
    // Coupled unknowns are the gradients plus the coupled branches: nvoltg = 1 and nvoltve = 2
    // require nvolte = 3. They come first in the system, so loops up to nvolte reach exactly these
    // rows.
    if (nvolte != s.n.nvoltg + s.n.nvoltve)
        t_fail(log, "      Error. nvolte is different.\n");
    const std::int64_t nvolt = t_volt_nvolt(s.n);
    t_log_volt_count(log, "nvolt", nvolt);
    if (nvolt < 1)
        t_fail(log, "      Error. nvolt <= 0.\n");
    s.nvolt = static_cast<int>(nvolt);
    s.nvolte = nvolte;

    t_alloc_or_fail(s.iu_grd, c.maxvlt, "iu_grd", log);
    t_alloc_or_fail(s.iu_vlt, c.maxvlt, "iu_vlt", log);
    t_alloc_or_fail(s.iu_vltm, c.maxvlt, "iu_vltm", log);
    t_alloc_or_fail(s.const_vlt, t_size_prod(t_volt_nconst, c.maxvlt), "const_vlt", log);
    t_alloc_or_fail(s.fact_vlt, s.nvolt, "fact_vlt", log);

    // Gradient rows take the plain factor; branch rows get theirs below, once their constants have
    // been read.
    for (int g = 0; g < s.n.nvoltg; ++g)
        s.fact_vlt[static_cast<std::size_t>(g)] = factor;
    t_rd_volt2_grad_list(data2, s.n, s.iu_grd, log);
    t_rd_volt2_edge_list(data2, s.n, {s.iu_vlt, s.const_vlt, {}}, log);
    for (int b = 1; b <= c.maxvlt; ++b) {
        const int iuv = s.iu_vlt[static_cast<std::size_t>(b - 1)];
        // Each branch has t_volt_nconst constants, and the one at index 6 scales its row: a factor
        // of 100 and a constant of 0.5 give 50. Branches without an unknown have no row and are
        // passed over.
        if (iuv >= 1)
            s.fact_vlt[static_cast<std::size_t>(s.n.nvoltg + iuv - 1)] =
                factor * s.const_vlt[static_cast<std::size_t>(b - 1) * t_volt_nconst + 6];
    }
    t_rd_volt2_node_list(data2, s.n, s.iu_vltm, log);
}

// Overwrites the matrix and right side with the file contents, so it must run before the functions
// that add terms to them. Each file repeats nvolt, which has to match the allocated size before
// its values are read.
template <class V>
void t_rd_volt_system_fvec(const t_volt_names& nm, FILE* matrix, FILE* vector,
                           t_volt_system<V>& s, FILE* log)
{
    std::fprintf(log, "        Now, reading %s ===\n", nm.matrix);
    rd_same_nvolt(matrix, nm.matrix, s.nvolt, log);
    if (!t_read_array(matrix, s.F.data(), s.F.size()))
        t_fail_struct_io(log, nm.matrix, nm.matrix_tag);
    if (t_first_not_finite(std::span<const V>(s.F)) >= 0)
        t_fail_not_finite(log, nm.matrix, nm.matrix_tag);
    std::fprintf(log, "        Now, reading %s ===\n", nm.vector);
    rd_same_nvolt(vector, nm.vector, s.nvolt, log);
    if (!t_read_array(vector, s.b.data(), s.b.size()))
        t_fail_struct_io(log, nm.vector, nm.vector_tag);
    if (t_first_not_finite(std::span<const V>(s.b)) >= 0)
        t_fail_not_finite(log, nm.vector, nm.vector_tag);
}

template <class V>
void t_add_volt_femdv(const t_volt_names& nm, FILE* femdv, V unit, t_volt_system<V>& s,
                      FILE* log)
{
    // Returns before touching the stream, which may be a null pointer when there are no coupled
    // unknowns.
    if (s.nvolte <= 0)
        return;
    std::int32_t n = 0;
    if (!t_read_i32(femdv, n))
        t_fail_struct_io(log, nm.femdv, "r1");
    if (n != s.nvolte) {
        std::fprintf(log, "      Error. in %s(r:nvolte).\n", nm.femdv);
        t_fail(log, "             nvolte is different.\n");
    }
    // The file alternates a diagonal term and a constant term for each coupled unknown, in the
    // order of the unknowns.
    for (int u = 0; u < s.nvolte; ++u) {
        V fdiagr{}, fvaddr{};
        if (!t_read_rec(femdv, fdiagr))
            t_fail_struct_io(log, nm.femdv, nm.diag_tag);
        if (!t_read_rec(femdv, fvaddr))
            t_fail_struct_io(log, nm.femdv, nm.const_tag);
        if (!t_is_finite(fdiagr) || !t_is_finite(fvaddr))
            t_fail_not_finite(log, nm.femdv, nm.diag_tag);
        // The diagonal term goes in as read, while the constant is scaled by the row factor: unit
        // j, factor 100 and a constant of 0.02 add 2j to the right side.
        s.f(u, u) += fdiagr;
        s.b[static_cast<std::size_t>(u)] += unit * s.fact_vlt[static_cast<std::size_t>(u)] * fvaddr;
    }
}

template <class V>
void t_rd_volt_fem_vectors(const cntl& c, const t_volt_names& nm, t_volt_system<V>& s,
                           FILE* log)
{
    std::fprintf(log, "        Now, reading %s ===\n", nm.fem_solution);
    // The 0 marks this as the first file, whose ndim becomes the length demanded of all
    // unit-source vectors.
    s.ndim = rd_fem_vector(c, nm.fem_solution, 0, s.x, log);
    // Without coupled unknowns s.v and s.h stay empty, and the loops over nvolte in the later
    // steps do not run.
    if (s.nvolte <= 0)
        return;
    t_alloc_or_fail(s.v, t_size_prod(s.nvolte, s.ndim), "vvectr", log);
    t_alloc_or_fail(s.h, t_size_prod(s.nvolte, s.ndim), "hvectr", log);
    rd_unit_vectors(c, nm, "solution", s, s.v, log);
    rd_unit_vectors(c, nm, "vector", s, s.h, log);
}

// Adds h_k . v_u, scaled by the factor of row k, to entry (k, u) and takes the equally scaled h_k
// . x off the right side. With h = (1, 2), v = (3, 4), x = (1, 1) and a scale of 10, the entry
// grows by 10 * 11 = 110 and the right side falls by 30.
template <class V>
void t_add_volt_coupling(V unit, t_volt_system<V>& s)
{
    const std::size_t nd = static_cast<std::size_t>(s.ndim);
    for (int k = 0; k < s.nvolte; ++k) {
        const V* hk = s.h.data() + static_cast<std::size_t>(k) * nd;
        const V fk = unit * s.fact_vlt[static_cast<std::size_t>(k)];
        for (int u = 0; u < s.nvolte; ++u) {
            const V* vu = s.v.data() + static_cast<std::size_t>(u) * nd;
            V sum{};
            // The products are plain sums without complex conjugation, which std::inner_product
            // would give too but a Hermitian dot product would not.
            for (std::size_t i = 0; i < nd; ++i)
                sum += hk[i] * vu[i];
            s.f(k, u) += fk * sum;
        }
    }
    // Uses the field as read from the file, so it must run before t_renew_fem_solution changes
    // s.x.
    for (int k = 0; k < s.nvolte; ++k) {
        const V* hk = s.h.data() + static_cast<std::size_t>(k) * nd;
        V sum{};
        for (std::size_t i = 0; i < nd; ++i)
            sum += hk[i] * s.x[i];
        s.b[static_cast<std::size_t>(k)] -= unit * s.fact_vlt[static_cast<std::size_t>(k)] * sum;
    }
}

// Warns only if a notice about a zero right side is pending and every entry here is exactly zero;
// a single nonzero entry ends the check silently. It has to see the right side before the solve
// replaces it.
template <class V>
void t_check_zero_rhs(const t_volt_system<V>& s, FILE* log)
{
    if (!t_zero_rhs_pending())
        return;
    for (const V& v : s.b)
        if (v != V{})
            return;
    t_warn_zero_rhs(log);
}

// Gaussian elimination in place, without row exchanges, so a zero pivot ends the run even if
// another row order would work. For rows (2, 1) and (4, 5) with right side (4, 14), the multiplier
// is 2, the second row becomes 3 with right side 6, and back substitution gives 2 and then (4 - 2)
// * 0.5 = 1. The solution replaces s.b and the matrix is lost.
template <class V>
void t_solve_volt_full(t_volt_system<V>& s, double eps_zero, FILE* log)
{
    const int n = s.nvolt;
    for (int i = 0; i < n; ++i) {
        const V p = s.f(i, i);
        // An exact zero stops whatever the tolerance: a tolerance of 0 would
        // otherwise divide by it.
        if (pivot_size(p) < eps_zero || p == V(0.0))
            t_fail(log,
                   "      Error. the full-matrix is singular.\n"
                   "             at i = %d.\n",
                   i);
        const V inv = V(1.0) / p;
        // The diagonal keeps the inverse pivot, so the back substitution multiplies where it would
        // otherwise divide.
        s.f(i, i) = inv;
        for (int r = i + 1; r < n; ++r) {
            const V f = s.f(r, i) * inv;
            // Starts right of the pivot column: entries below the diagonal keep stale values,
            // which no later step of the solve reads.
            for (int k = i + 1; k < n; ++k)
                s.f(r, k) -= f * s.f(i, k);
            s.b[static_cast<std::size_t>(r)] -= f * s.b[static_cast<std::size_t>(i)];
        }
    }
    // Runs from the last row upwards, so the entries after i in s.b are already solved when row i
    // needs them.
    for (int i = n - 1; i >= 0; --i) {
        V sum = s.b[static_cast<std::size_t>(i)];
        for (int m = i + 1; m < n; ++m)
            sum -= s.f(i, m) * s.b[static_cast<std::size_t>(m)];
        s.b[static_cast<std::size_t>(i)] = sum * s.f(i, i);
    }
}

// Adds each unit-source solution times its solved unknown to the field. It must run after the
// solve and just once, since a second call would add the same correction again.
template <class V>
void t_renew_fem_solution(t_volt_system<V>& s)
{
    const std::size_t nd = static_cast<std::size_t>(s.ndim);
    for (int u = 0; u < s.nvolte; ++u) {
        const V* vu = s.v.data() + static_cast<std::size_t>(u) * nd;
        const V y = s.b[static_cast<std::size_t>(u)];
        for (std::size_t i = 0; i < nd; ++i)
            s.x[i] += vu[i] * y;
    }
}

template <class V>
void t_wr_fem_solution(const t_volt_names& nm, const t_volt_system<V>& s, FILE* log)
{
    // Checked ahead of opening the file for writing, so that the test precedes any change to the
    // stored solution.
    t_check_finite(std::span<const V>(s.x), nm.fem_solution, -1, log);
    FILE* fp = t_open_result(nm.fem_solution, "wb", log);
    if (!t_write_i32(fp, s.ndim))
        t_fail_struct_io(log, nm.fem_solution, "w1");
    if (!t_write_array(fp, s.x.data(), s.x.size()))
        t_fail_struct_io(log, nm.fem_solution, "w2");
    t_close_file(fp, log);
}

// Separate from the writer so that the solve steps can test the circuit values before they rewrite
// the field file. It reports under the tag of the later write.
template <class V>
void t_check_volt_solution(const t_volt_system<V>& s, const char* name, FILE* log)
{
    if (t_first_not_finite(std::span<const V>(s.b)) >= 0)
        t_fail_not_finite(log, name, "w:fsolr");
}

template <class V>
void t_wr_volt_solution(const t_volt_system<V>& s, FILE* fp, const char* name, FILE* log)
{
    // Repeated here so that the writer does not depend on its caller having made the check.
    t_check_volt_solution(s, name, log);
    if (!t_write_i32(fp, s.nvolt))
        t_fail_struct_io(log, name, "w:nvolt");
    if (!t_write_array(fp, s.b.data(), s.b.size()))
        t_fail_struct_io(log, name, "w:fsolr");
}

// The template bodies are in this source file, so other sources can link only to the instances
// listed here. A new template function, a changed signature or a further scalar type needs its
// entry in this list.
#define T_VOLT_SYSTEM_INSTANCES(V)                                                          \
    template void t_alloc_volt_system<V>(t_volt_system<V>&, FILE*);                         \
    template void t_rd_volt_system_data2<V>(const cntl&, int, double, FILE*,               \
                                            t_volt_system<V>&, FILE*);                      \
    template void t_rd_volt_system_fvec<V>(const t_volt_names&, FILE*, FILE*,              \
                                           t_volt_system<V>&, FILE*);                       \
    template void t_add_volt_femdv<V>(const t_volt_names&, FILE*, V, t_volt_system<V>&,    \
                                      FILE*);                                               \
    template void t_rd_volt_fem_vectors<V>(const cntl&, const t_volt_names&,               \
                                           t_volt_system<V>&, FILE*);                       \
    template void t_add_volt_coupling<V>(V, t_volt_system<V>&);                             \
    template void t_check_zero_rhs<V>(const t_volt_system<V>&, FILE*);                      \
    template void t_solve_volt_full<V>(t_volt_system<V>&, double, FILE*);                   \
    template void t_renew_fem_solution<V>(t_volt_system<V>&);                               \
    template void t_wr_fem_solution<V>(const t_volt_names&, const t_volt_system<V>&, FILE*); \
    template void t_check_volt_solution<V>(const t_volt_system<V>&, const char*, FILE*);      \
    template void t_wr_volt_solution<V>(const t_volt_system<V>&, FILE*, const char*, FILE*);

T_VOLT_SYSTEM_INSTANCES(double)
T_VOLT_SYSTEM_INSTANCES(std::complex<double>)

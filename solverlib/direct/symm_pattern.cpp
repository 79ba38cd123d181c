// Patterns: transpose, union with the transpose, the symmetric pattern of
// the whole core and of its marked entries, restriction to a pattern.
#include <cstdint>
#include <vector>

#include "direct_work.hpp"
#include "setup_routines.hpp"

// Builds compressed-row patterns with 1-based row starts and columns, working in one pass over the
// entries per stage. The transpose comes from a counting sort, and a marker array then merges each
// row with the same row of the transpose. That pair runs either for the row starts alone, which
// sizes the result, or with the columns filled in for a subset of the entries. A separate routine
// copies a matrix's values where a given pattern has a place. Failed allocations are logged and
// set ierr, which is otherwise left untouched.
void transpone_ia(const int* ia_, const int* ja_, int* jt_, int* it_, int* cnt_, int n, int nnz)
{
    one_based ia{ia_}; one_based ja{ja_}; one_based jt{jt_}; one_based it{it_};
    one_based cnt{cnt_};
    for (int j = 1; j <= n; ++j)
        cnt(j) = 0;
    for (int e = 1; e <= nnz; ++e)
        ++cnt(ja(e));
    it(1) = 1;
    for (int j = 1; j <= n; ++j) {
        it(j + 1) = it(j) + cnt(j);
        // From here cnt(j) is the next free slot of transposed row j, no longer a count: counts 2,
        // 0, 1 give it = 1, 3, 3, 4 and slots 1, 3, 3.
        cnt(j) = it(j);
    }
    // Ascending i leaves the indices of each transposed row ascending. Afterwards cnt(j) equals
    // it(j + 1).
    for (int i = 1; i <= n; ++i)
        for (int e = ia(i); e < ia(i + 1); ++e)
            jt(cnt(ja(e))++) = i;
}

// Needs mark all zero on entry and leaves it so. Columns must not repeat within a row of (ia, ja),
// since those are listed without a test and list has room for n.
void iaja_lndslnts(const int* ia_, const int* ja_, const int* jt_, const int* it_, int* ias_,
                   int* jas_, int* list_, int* mark_, int n, int fill)
{
    one_based ia{ia_}; one_based ja{ja_}; one_based jt{jt_}; one_based it{it_};
    one_based ias{ias_}; one_based jas{jas_}; one_based list{list_}; one_based mark{mark_};
    ias(1) = 1;
    for (int i = 1; i <= n; ++i) {
        int len = 0;
        for (int e = ia(i); e < ia(i + 1); ++e) {
            list(++len) = ja(e);
            mark(ja(e)) = 1;
        }
        for (int e = it(i); e < it(i + 1); ++e) {
            int r = jt(e);
            // Adds just what the row lacks, so the union is not sorted: columns 2, 3 with
            // transposed 1, 2 give 2, 3, 1.
            if (mark(r) == 0) {
                list(++len) = r;
                mark(r) = 1;
            }
        }
        ias(i + 1) = ias(i) + len;
        for (int t = 1; t <= len; ++t) {
            if (fill == 1)
                jas(ias(i) + t - 1) = list(t);
            // Clearing through the list costs the row's length instead of n per row.
            mark(list(t)) = 0;
        }
    }
}

namespace {

// The transpose of (ia, ja) and its union with it into (ias, jas).
bool symmetric_union(const int* ia, const int* ja, int n, int* ias, int* jas, int fill)
{
    int nnz = ia[n] - 1;
    std::vector<int> jt, it, cnt, list;
    if (!direct_alloc(jt, nnz) || !direct_alloc(it, std::int64_t{n} + 1) ||
        !direct_alloc(cnt, n) || !direct_alloc(list, n))
        return false;
    transpone_ia(ia, ja, jt.data(), it.data(), cnt.data(), n, nnz);
    // The transpose left slot positions in cnt; it serves next as the marker array, which must
    // start at zero.
    for (int& c : cnt)
        c = 0;
    iaja_lndslnts(ia, ja, jt.data(), it.data(), ias, jas, list.data(), cnt.data(), n, fill);
    return true;
}

} // namespace

// Row starts only: with fill 0 the null column array is never written. iasym(ntot + 1) - 1 is the
// entry count of the union, and it also bounds what renew_lnts can produce from the same core.
void calc_symm_max(const int* iacore, const int* jacore, int* iasym, int ntot, int& ierr)
{
    if (!symmetric_union(iacore, jacore, ntot, iasym, nullptr, 0)) {
        direct_log_code(120, "calc_symm_max", direct_no_memory);
        ierr = direct_no_memory;
    }
}

void renew_lnts(const int* iacore_, const int* jacore_, const char* sgnf_, int* iasym,
                int* jasym, int ntot, int& ierr)
{
    one_based iacore{iacore_}; one_based jacore{jacore_}; one_based sgnf{sgnf_};
    int nnz = iacore(ntot + 1) - 1;
    int marked = 0;
    for (int e = 1; e <= nnz; ++e)
        marked += sgnf(e) == '1' ? 1 : 0;
    std::vector<int> ia_v, ja_v;
    bool ok = direct_alloc(ia_v, std::int64_t{ntot} + 1) && direct_alloc(ja_v, marked);
    if (ok) {
        one_based ia{ia_v.data()}; one_based ja{ja_v.data()};
        ia(1) = 1;
        int place = 1;
        for (int i = 1; i <= ntot; ++i) {
            for (int e = iacore(i); e < iacore(i + 1); ++e)
                if (sgnf(e) == '1')
                    ja(place++) = jacore(e);
            // A row without marked entries gets equal starts and stays in the pattern as an empty
            // row.
            ia(i + 1) = place;
        }
        ok = symmetric_union(ia_v.data(), ja_v.data(), ntot, iasym, jasym, 1);
    }
    if (!ok) {
        direct_log_code(120, "renew_lnts", direct_no_memory);
        ierr = direct_no_memory;
    }
}

// Keeps the entries of a in their original order; a pattern position that a lacks adds nothing to
// the output.
void compose_a1(const double* a_, const int* ia_, const int* ja_, double* aout_, int* iaout_,
                int* jaout_, const int* ias_, const int* jas_, int n, int& ierr)
{
    one_based a{a_}; one_based ia{ia_}; one_based ja{ja_}; one_based aout{aout_};
    one_based iaout{iaout_}; one_based jaout{jaout_};
    one_based ias{ias_}; one_based jas{jas_};
    std::vector<int> mark_v, list_v;
    if (!direct_alloc(mark_v, n) || !direct_alloc(list_v, n)) {
        direct_log_code(110, "compose_a1", direct_no_memory);
        ierr = direct_no_memory;
        return;
    }
    one_based mark{mark_v.data()}; one_based list{list_v.data()};
    iaout(1) = 1;
    int place = 1;
    for (int i = 1; i <= n; ++i) {
        int len = 0;
        // The diagonal is marked first, so it survives even when the pattern omits it. The test
        // below then skips a diagonal the pattern does list, which keeps list within n.
        mark(i) = 1;
        list(++len) = i;
        for (int e = ias(i); e < ias(i + 1); ++e) {
            if (mark(jas(e)) == 0) {
                mark(jas(e)) = 1;
                list(++len) = jas(e);
            }
        }
        for (int e = ia(i); e < ia(i + 1); ++e) {
            if (mark(ja(e)) != 0) {
                aout(place) = a(e);
                jaout(place) = ja(e);
                ++place;
            }
        }
        iaout(i + 1) = place;
        for (int t = 1; t <= len; ++t)
            mark(list(t)) = 0;
    }
}

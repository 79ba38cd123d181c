// Nested-dissection ordering: components first, then every sub-domain cut
// by a vertex separator laid out after its pieces, without recursion; the
// blocks come out in post-order. Also the sub-domain graph, one
// breadth-first search and the symmetry check.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "direct_work.hpp"
#include "separator.hpp"
#include "setup_routines.hpp"

// Neighbours keep their order from the full graph. The mark has to be tested before newidx is
// read, because newidx still holds numbers from earlier sub-domains for vertices outside this one.
void createconn(const int* ia_, const int* ja_, const int* mark_, const int* list_,
                const int* newidx_, int* ia2_, int* ja2_, int m, int val)
{
    one_based ia{ia_}; one_based ja{ja_}; one_based mark{mark_}; one_based list{list_};
    one_based newidx{newidx_};
    one_based ia2{ia2_}; one_based ja2{ja2_};
    ia2(1) = 1;
    int place = 1;
    for (int i = 1; i <= m; ++i) {
        int v = list(i);
        for (int e = ia(v); e < ia(v + 1); ++e)
            if (mark(ja(e)) == val)
                ja2(place++) = newidx(ja(e));
        ia2(i + 1) = place;
    }
}

// Expands one whole level at a time, so the last non-empty front is the farthest level. On the
// path 1-2-3 from vertex 1 the result is vertex 3 at distance 2. Vertices that cannot be reached
// keep level -1.
void farest(const int* ia_, const int* ja_, int* res_, int* level_, int* front_, int* next_,
            int start, int m)
{
    one_based ia{ia_}; one_based ja{ja_}; one_based res{res_}; one_based level{level_};
    one_based front{front_}; one_based next{next_};
    for (int v = 1; v <= m; ++v)
        level(v) = -1;
    level(start) = 0;
    int n = 1, d = 0;
    front(1) = start;
    for (;;) {
        int nn = 0;
        for (int k = 1; k <= n; ++k) {
            int v = front(k);
            for (int e = ia(v); e < ia(v + 1); ++e) {
                int w = ja(e);
                if (level(w) < 0) {
                    level(w) = d + 1;
                    next(++nn) = w;
                }
            }
        }
        if (nn == 0)
            break;
        ++d;
        // The two buffers trade roles; after an empty level there is no swap, so front still holds
        // the last level.
        std::swap(front, next);
        n = nn;
    }
    res(1) = front(1);
    res(2) = d;
}

// Scans row w for v at each entry, so long rows make it slow; it returns after the first log line.
void is_symm(const int* ia_, const int* ja_, int n)
{
    one_based ia{ia_}; one_based ja{ja_};
    for (int v = 1; v <= n; ++v) {
        for (int e = ia(v); e < ia(v + 1); ++e) {
            int w = ja(e);
            bool found = false;
            for (int f = ia(w); f < ia(w + 1) && !found; ++f)
                found = ja(f) == v;
            if (!found) {
                direct_logf(120, " Nesimmetrichnyj graf!!! %d", n);
                return;
            }
        }
    }
}

namespace {

// Work storage of one ordering, allocated at once.
struct split_work {
    std::vector<int> sd_first, sd_last, sd_of_last, rank, kid_first, kid_count;
    std::vector<int> ia2, ja2, mark, newidx, list, order, divinfo, w;

    bool allocate(int ntot, int nnz)
    {
        std::int64_t n = ntot, w_size = 0;
        // The chain stops at the first failure, and the size 9 * n is checked for overflow before
        // w is allocated.
        return direct_alloc(sd_first, n) && direct_alloc(sd_last, n) &&
               direct_alloc(sd_of_last, n) && direct_alloc(rank, n) &&
               direct_alloc(kid_first, n) && direct_alloc(kid_count, n) &&
               direct_alloc(ia2, n + 1) && direct_alloc(ja2, nnz) && direct_alloc(mark, n) &&
               direct_alloc(newidx, n) && direct_alloc(list, n) && direct_alloc(order, n) &&
               // The bisection state uses six entries, also for tiny graphs.
               direct_alloc(divinfo, std::max<std::int64_t>(n + 2, 6)) &&
               t_size_mul(9, n, w_size) &&
               direct_alloc(w, w_size);
    }
};

} // namespace

// A sub-domain is a range of positions in perm. Its separator takes the end of the range and
// becomes its block, and the pieces before it become child sub-domains. Child numbers are first
// given in order of creation and turned into post-order at the end.
int split_gen20(int* perm_, int* blklev_, int* blkf_, int* blkl_, const int* iasym,
                const int* jasym, int* blkp_, int* blklist_, int ntot, int& ierr)
{
    if (ntot < 1)
        return 0;
    split_work sw;
    if (!sw.allocate(ntot, iasym[ntot] - 1)) {
        direct_log_code(120, "split_gen20", direct_no_memory);
        ierr = direct_no_memory;
        return 0;
    }
    one_based perm{perm_}; one_based blklev{blklev_}; one_based blkf{blkf_}; one_based blkl{blkl_};
    one_based blkp{blkp_}; one_based blklist{blklist_};
    one_based sd_first{sw.sd_first.data()}; one_based sd_last{sw.sd_last.data()};
    one_based sd_of_last{sw.sd_of_last.data()}; one_based rank{sw.rank.data()};
    one_based kid_first{sw.kid_first.data()}; one_based kid_count{sw.kid_count.data()};
    one_based mark{sw.mark.data()}; one_based newidx{sw.newidx.data()};
    one_based list{sw.list.data()};
    one_based order{sw.order.data()}; one_based divinfo{sw.divinfo.data()};
    const std::int64_t n = ntot;
    int* w = sw.w.data();
    // These views share w with the scratch space passed to svyaznost and bunkatsu2, so search
    // results must be taken from res before the next call.
    int* level = w;
    int* front = w + n;
    int* next = w + 2 * n;
    int* hist = w + 5 * n;
    int* snext = w + 6 * n;
    int* sprev = w + 7 * n;
    int* label = w + 8 * n;
    for (std::int64_t k = 1; k <= 2 * n; ++k)
        blkp(k) = blklist(k) = 0;

    // Components: the one of vertex 1 takes the last positions.
    divinfo(1) = 0;
    svyaznost(iasym, jasym, sw.divinfo.data(), perm_, label, w, w + n, snext, sprev, ntot);
    int roots = divinfo(1);
    // With a single component svyaznost returns without writing the order, so the identity is set
    // here.
    if (roots == 1)
        for (int p = 1; p <= ntot; ++p)
            perm(p) = p;
    divinfo(roots + 2) = ntot + 1;
    // Roots run from the last positions to the first: components of 6 and 4 vertices out of 10
    // give root 1 the range 5..10 and root 2 the range 1..4.
    for (int t = 1; t <= roots; ++t) {
        sd_first(t) = divinfo(roots + 2 - t);
        sd_last(t) = divinfo(roots + 3 - t) - 1;
        sd_of_last(sd_last(t)) = t;
        blklev(t) = 1;
    }

    int used = roots, ranked = 0;
    int res[2];
    // Positions are consumed from the end. Just below a finished block ends either its last piece
    // or, for a leaf, the next waiting sub-domain, so sd_of_last does the work of a stack.
    for (int pos = ntot; pos != 0;) {
        int k = sd_of_last(pos);
        rank(k) = ++ranked;
        int s = sd_first(k), e = sd_last(k);
        int m = e - s + 1;
        for (int i = 1; i <= m; ++i)
            list(i) = perm(s + i - 1);
        // Default of one part starting at local position 1: the sub-domain stays whole as a leaf.
        int p = 1;
        divinfo(2) = 1;
        if (m >= 3) {
            const int* ia = iasym;
            const int* ja = jasym;
            // When m equals ntot, perm is still the identity, so local and global numbers agree
            // and the input graph serves directly.
            if (m != ntot) {
                for (int i = 1; i <= m; ++i) {
                    mark(list(i)) = 1;
                    newidx(list(i)) = i;
                }
                createconn(iasym, jasym, sw.mark.data(), sw.list.data(), sw.newidx.data(),
                           sw.ia2.data(), sw.ja2.data(), m, 1);
                // Cleared so that the next sub-domain sees only its own vertices as marked.
                for (int i = 1; i <= m; ++i)
                    mark(list(i)) = 0;
                ia = sw.ia2.data();
                ja = sw.ja2.data();
            }
            // End points: restart from the farthest vertex until the
            // eccentricity stops growing.
            int start = 1, previous = 1;
            // On a path of five vertices started in the middle the distances are 2, 4, 4; the
            // repeat stops the search with start and res[0] at opposite ends.
            for (;;) {
                farest(ia, ja, res, level, front, next, start, m);
                if (res[1] == previous)
                    break;
                previous = res[1];
                start = res[0];
            }
            // A distance below 2 gives no two end points that a separator could part.
            if (res[1] >= 2) {
                divinfo(3) = res[0];
                divinfo(4) = start;
                bunkatsu2(ia, ja, m, sw.divinfo.data(), sw.order.data(), w, hist, snext, sprev,
                          label);
                p = divinfo(1);
                for (int i = 1; i <= m; ++i)
                    perm(s + i - 1) = list(order(i));
                if (p == 2)
                    direct_logf(120, " Dva uzla!!!!");
            }
        }
        // The last part is the separator. With s = 11, e = 20, p = 3 and part starts 1, 5, 9 the
        // block is 19..20, and the children are 15..18 and then 11..14.
        blkf(k) = s + divinfo(p + 1) - 1;
        blkl(k) = e;
        kid_first(k) = used + 1;
        kid_count(k) = p - 1;
        for (int i = 1; i <= p - 1; ++i) {
            int c = ++used;
            sd_first(c) = s + divinfo(p + 1 - i) - 1;
            sd_last(c) = s + divinfo(p + 2 - i) - 2;
            sd_of_last(sd_last(c)) = c;
            blklev(c) = blklev(k) + 1;
        }
        pos = blkf(k) - 1;
    }

    // Post-order by position: the block processed last comes first.
    int nparts = ranked;
    // A child is always ranked after its parent, so reversing the ranks numbers children first.
    // The sd_ arrays now serve as scratch, since blkf, blkl and blklev cannot be permuted in
    // place.
    for (int k = 1; k <= nparts; ++k) {
        int b = nparts + 1 - rank(k);
        sd_first(b) = blkf(k);
        sd_last(b) = blkl(k);
        sd_of_last(b) = blklev(k);
        list(b) = k;
    }
    for (int b = 1; b <= nparts; ++b) {
        blkf(b) = sd_first(b);
        blkl(b) = sd_last(b);
        blklev(b) = sd_of_last(b);
    }
    blkp(1) = 1;
    for (int b = 1; b <= nparts; ++b) {
        int k = list(b);
        int place = blkp(b);
        // Children come out in falling block number: a root with two leaves is block 3 and lists
        // 2, 1.
        for (int i = 0; i < kid_count(k); ++i)
            blklist(place++) = nparts + 1 - rank(kid_first(k) + i);
        blkp(b + 1) = place;
    }
    return nparts;
}

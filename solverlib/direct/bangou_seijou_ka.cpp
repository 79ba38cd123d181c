// Rows that name a column twice, or their own column among the
// off-diagonals.
#include <vector>

#include "direct_work.hpp"
#include "setup_routines.hpp"

// Marks the row's own number first and then each column it names, so a repeated column and a
// stored diagonal meet the same test. The first hit ends the check with info = 20; a clean run
// leaves info untouched.
void bangou_seijou_ka(const int* iptr_, const int* LNT_, int ND, int& info)
{
    one_based iptr{iptr_}; one_based LNT{LNT_};
    std::vector<int> mark_v, list_v;
    if (!direct_alloc(mark_v, ND) || !direct_alloc(list_v, ND)) {
        direct_log_code(120, "bangou_seijou_ka", direct_no_memory);
        info = direct_no_memory;
        return;
    }
    one_based mark{mark_v.data()}; one_based list{list_v.data()};
    for (int i = 1; i <= ND; ++i) {
        int taken = 0;
        mark(i) = 1;
        list(++taken) = i;
        for (int k = iptr(i); k < iptr(i + 1); ++k) {
            int j = LNT(k);
            if (mark(j) != 0) {
                direct_logf(120, "more than one entry %d in %d", j, i);
                info = 20;
                return;
            }
            mark(j) = 1;
            list(++taken) = j;
        }
        // Clearing only the listed marks keeps the cost proportional to the entries, not ND
        // squared.
        for (int t = 1; t <= taken; ++t)
            mark(list(t)) = 0;
    }
}

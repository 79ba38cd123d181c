// Extraction of the unknowns that one significant entry determines: first
// through rows that keep one (fixed unknowns), then through columns that
// keep one; the rest is the core, which is numbered here.
#include <cmath>
#include <vector>

#include "direct_work.hpp"
#include "setup_routines.hpp"

void dir_tyushutsu(const double* AD_, const double* ALU_, const int* iptr_, const int* LNT_,
                   double* rowsum_, double* colsum_, double* acore_, int* iacore_,
                   int* jacore_, int* iccore_, int* ircore_, int* colsrt_, char* sgnf_,
                   int* prow_, int* pcol_, int* rowpos_, int* colpos_, double eps, int ND,
                   int& count, int& info)
{
    one_based AD{AD_}; one_based ALU{ALU_}; one_based iptr{iptr_}; one_based LNT{LNT_};
    one_based rowsum{rowsum_}; one_based colsum{colsum_};
    one_based acore{acore_}; one_based iacore{iacore_}; one_based jacore{jacore_};
    one_based iccore{iccore_};
    one_based ircore{ircore_}; one_based colsrt{colsrt_}; one_based sgnf{sgnf_};
    one_based prow{prow_}; one_based pcol{pcol_}; one_based rowpos{rowpos_};
    one_based colpos{colpos_};

    for (int i = 1; i <= ND; ++i)
        prow(i) = pcol(i) = rowpos(i) = colpos(i) = 0;
    std::vector<int> rcnt_v, ccnt_v, stack_v;
    if (!direct_alloc(rcnt_v, ND) || !direct_alloc(ccnt_v, ND) || !direct_alloc(stack_v, ND)) {
        direct_log_code(120, "dir_tyushutsu", direct_no_memory);
        info = direct_no_memory;
        return;
    }
    one_based rcnt{rcnt_v.data()}; one_based ccnt{ccnt_v.data()}; one_based stack{stack_v.data()};

    // G = |a(i,j)| / rowsum(i), the diagonal first in each row. colsum starts
    // from zero here so that it becomes eps times the mean entry of G's
    // column, as the threshold below needs.
    for (int j = 1; j <= ND; ++j)
        colsum(j) = 0.0;
    iacore(1) = 1;
    for (int i = 1; i <= ND; ++i) {
        double r = 1.0 / rowsum(i);
        int e = iacore(i);
        acore(e) = std::fabs(AD(i)) * r;
        jacore(e) = i;
        for (int k = iptr(i); k < iptr(i + 1); ++k) {
            ++e;
            acore(e) = std::fabs(ALU(k)) * r;
            jacore(e) = LNT(k);
        }
        rcnt(i) = e + 1 - iacore(i);
        for (int f = iacore(i); f <= e; ++f) {
            colsum(jacore(f)) += acore(f);
            ++ccnt(jacore(f));
        }
        iacore(i + 1) = e + 1;
    }
    iccore(1) = 1;
    for (int j = 1; j <= ND; ++j) {
        iccore(j + 1) = iccore(j) + ccnt(j);
        colsum(j) = colsum(j) * eps / ccnt(j);
    }

    // Column order; the stack serves as the column cursors first.
    for (int j = 1; j <= ND; ++j)
        stack(j) = iccore(j);
    for (int i = 1; i <= ND; ++i) {
        for (int e = iacore(i); e < iacore(i + 1); ++e) {
            int place = stack(jacore(e))++;
            ircore(place) = i;
            colsrt(place) = e;
        }
    }

    for (int i = 1; i <= ND; ++i) {
        double t = eps / rcnt(i);
        for (int e = iacore(i); e < iacore(i + 1); ++e) {
            int j = jacore(e);
            if (acore(e) < t && acore(e) < colsum(j)) {
                sgnf(e) = '0';
                --rcnt(i);
                --ccnt(j);
            }
        }
    }

    int top = 0;
    for (int i = 1; i <= ND; ++i)
        if (rcnt(i) == 1)
            stack(++top) = i;

    int nfix = 0;
    while (top > 0) {
        int i = stack(top--);
        int col = 0;
        for (int e = iacore(i); e < iacore(i + 1) && col == 0; ++e)
            if (sgnf(e) == '1' && colpos(jacore(e)) == 0)
                col = jacore(e);
        if (col == 0)
            continue;
        int q = ++nfix;
        prow(q) = i;
        pcol(q) = col;
        rowpos(i) = q;
        colpos(col) = q;
        for (int place = iccore(col); place < iccore(col + 1); ++place) {
            int r = ircore(place);
            if (rowpos(r) != 0 || sgnf(colsrt(place)) != '1')
                continue;
            if (--rcnt(r) == 0) {
                direct_logf(120, "multi fixpoint %d", col);
                info = 2;
                return;
            }
            if (rcnt(r) == 1)
                stack(++top) = r;
        }
    }

    for (int j = 1; j <= ND; ++j)
        if (colpos(j) == 0 && ccnt(j) == 1)
            stack(++top) = j;
    int back = ND;
    int nfixcol = 0;
    while (top > 0) {
        int j = stack(top--);
        int r = 0;
        for (int place = iccore(j); place < iccore(j + 1) && r == 0; ++place)
            if (sgnf(colsrt(place)) == '1' && rowpos(ircore(place)) == 0)
                r = ircore(place);
        if (r == 0)
            continue;
        int q = back--;
        ++nfixcol;
        prow(q) = r;
        pcol(q) = j;
        rowpos(r) = q;
        colpos(j) = q;
        for (int e = iacore(r); e < iacore(r + 1); ++e) {
            int k = jacore(e);
            if (sgnf(e) != '1' || colpos(k) != 0)
                continue;
            if (--ccnt(k) == 0) {
                direct_logf(120, "multi antifixpoint %d", r);
                info = 4;
                return;
            }
            if (ccnt(k) == 1)
                stack(++top) = k;
        }
    }

    // The fixed unknowns move behind the core, keeping their order; from
    // the last, so that no unmoved one is overwritten.
    int ntot = ND - nfix - nfixcol;
    for (int q = nfix; q >= 1; --q) {
        int i = prow(q), c = pcol(q);
        prow(q) = pcol(q) = 0;
        prow(ntot + q) = i;
        pcol(ntot + q) = c;
        rowpos(i) = ntot + q;
        colpos(c) = ntot + q;
    }

    // Core numbering: unknowns whose row and column are both left keep them
    // paired; the other rows and columns pair up in increasing order.
    int p = 0;
    for (int j = 1; j <= ND && p < ntot; ++j) {
        if (rowpos(j) == 0 && colpos(j) == 0) {
            ++p;
            prow(p) = pcol(p) = j;
            rowpos(j) = colpos(j) = p;
        }
    }
    int r = 1, c = 1;
    while (p < ntot) {
        while (rowpos(r) != 0)
            ++r;
        while (colpos(c) != 0)
            ++c;
        ++p;
        prow(p) = r;
        pcol(p) = c;
        rowpos(r) = colpos(c) = p;
    }
    count = ntot;
}

// Galerkin coarse operators R A P in single precision, the general triple
// product (mkac3) and the C-point/F-point form (mkac2).
#include <cstdint>

#include "amg.hpp"

namespace {

// The coarse row being built: a marker per coarse column gives the place of
// its entry in constant time; sums are kept in double until the row ends.
struct coarse_row {
    // Takes over the caller's output arrays without owning them; room is the number of entries
    // that ALUC and LNTC can hold.
    coarse_row(float* adc, float* aluc, int* lntc, int room)
        : ADC(adc), ALUC(aluc), LNTC(lntc), mmsw(room)
    {
    }
    float* ADC;
    float* ALUC;
    int* LNTC;
    int mmsw;
    std::vector<int> marker;
    std::vector<double> sum;   // by place - rowstart
    double diag = 0.0;
    int count = 0;
    int rowstart = 0;
    int ic = 0;

    void begin(int row)
    {
        ic = row;
        rowstart = count;
        diag = 0.0;
    }
    // The accumulation step (awtwa).
    void awtwa(int k, double c, int& IERR)
    {
        // The diagonal has its own array, so it takes no place in the list and does not count
        // against the room.
        if (k == ic) {
            diag += c;
            return;
        }
        int place = marker[k - 1];
        // Markers are not cleared between rows: one left by an earlier row is at most rowstart, so
        // it reads as absent. With rowstart 5, a marker of 4 is stale, while 7 means the second
        // entry of this row, sum[1].
        if (place > rowstart) {
            sum[place - rowstart - 1] += c;
            return;
        }
        // Checked before anything is written, so a full list is left as it was; the caller learns
        // of it only through IERR.
        if (count + 1 > mmsw) {
            IERR = amg_err_mmsw;
            amg_code_line("awtwa", IERR, "too small mmsw");
            return;
        }
        ++count;
        marker[k - 1] = count;
        sum[count - rowstart - 1] = c;
        LNTC[count - 1] = k;
    }
    // Stores the row; its count of off-diagonals.
    int end()
    {
        ADC[ic - 1] = static_cast<float>(diag);
        for (int p = rowstart + 1; p <= count; ++p)
            ALUC[p - 1] = static_cast<float>(sum[p - rowstart - 1]);
        return count - rowstart;
    }
};

// NC places are enough for sum, because a coarse column gets at most one place in a row.
bool take_row(coarse_row& row, int NC, const char* tag, int& IERR)
{
    if (!amg_take(row.marker, NC) || !amg_take(row.sum, NC)) {
        IERR = amg_err_alloc;
        amg_code_line(tag, IERR);
        return false;
    }
    return true;
}

// Row starts of a list stored row after row from its counts.
bool row_starts(std::vector<std::int64_t>& start, const int* count, int n)
{
    if (!amg_take(start, n + 1LL))
        return false;
    // Starts are one-based with one extra at the end: counts 2, 0, 3 give 1, 3, 3, 6, and an empty
    // row has equal neighbours.
    start[0] = 1;
    for (int i = 0; i < n; ++i)
        start[i + 1] = start[i] + count[i];
    return true;
}

// Builds row ic by walking the entries (ic, j) of R, then row j of A, then the row of P for each
// column met there. An R weight 0.5, an A entry -2 and a P weight 0.25 add -0.25 to the coarse
// entry.
template <class V>
void mkac3(const char* tag, const V* AD, const V* ALU, float* ADC, float* ALUC,
           const float* PV, const float* RV, const int* LNT, const int* IA, int* LNDC,
           int* LNTC, const int* PN, const int* RN, const int* PC, const int* RC, int ND,
           int NC, int mmsw, int& IERR)
{
    coarse_row row(ADC, ALUC, LNTC, mmsw);
    std::vector<std::int64_t> ps, rs;
    if (!take_row(row, NC, tag, IERR))
        return;
    for (int ic = 0; ic < NC; ++ic)
        ADC[ic] = 0.0f;
    if (!row_starts(ps, PN, ND) || !row_starts(rs, RN, NC)) {
        IERR = amg_err_alloc;
        amg_code_line(tag, IERR);
        return;
    }
    // Spreads v, a product of R and A, over row j of P. IERR is looked at once per row of P; a
    // code below amg_err_fatal lets the product go on.
    auto distribute = [&](int j, double v) {
        for (std::int64_t e = ps[j - 1]; e < ps[j]; ++e)
            row.awtwa(PC[e - 1], static_cast<double>(PV[e - 1]) * v, IERR);
        return IERR < amg_err_fatal;
    };
    for (int ic = 1; ic <= NC; ++ic) {
        row.begin(ic);
        for (std::int64_t r = rs[ic - 1]; r < rs[ic]; ++r) {
            int j = RC[r - 1];
            double w = RV[r - 1];
            if (!distribute(j, w * static_cast<double>(AD[j - 1])))
                return;
            for (int p = IA[j - 1]; p < IA[j]; ++p)
                if (!distribute(LNT[p - 1], w * static_cast<double>(ALU[p - 1])))
                    return;
        }
        // Rows of ALUC and LNTC lie one after another in the order of ic, so these counts are
        // enough to find them again.
        LNDC[ic - 1] = row.end();
    }
}

// Uses the unit rows of P at C-points to skip multiplications. LCF must hold 1, 2, ... for
// C-points and -1, -2, ... for F-points, both in point order, since the compact lists below are
// filled in that order and looked up by these numbers.
template <class V>
void mkac2(const char* tag, const V* AD, const V* ALU, float* ADC, float* ALUC,
           const float* PV, const float* RV, const int* LNT, const int* IA, int* LNDC,
           int* LNTC, const int* PN, const int* RN, const int* PC, const int* RC, int ND,
           int NC, int mmsw, const int* LCF, int& IERR)
{
    // The F-point rows of P and the coarse rows of R without their unit
    // entries, weights in double.
    std::vector<std::int64_t> fs, cs;
    std::vector<double> fw, cw;
    std::vector<int> fc, cc;
    std::int64_t nf = 0, tf = 0, tc = 0;
    for (int i = 0; i < ND; ++i)
        if (LCF[i] < 0) {
            ++nf;
            tf += PN[i];
        }
    // One entry less per coarse row for the unit entry; an empty row must not count as -1.
    for (int k = 0; k < NC; ++k)
        tc += RN[k] > 0 ? RN[k] - 1 : 0;
    if (!amg_take(fs, nf + 1) || !amg_take(cs, NC + 1LL) || !amg_take(fw, tf) ||
        !amg_take(fc, tf) || !amg_take(cw, tc) || !amg_take(cc, tc)) {
        IERR = amg_err_alloc;
        amg_code_line(tag, IERR);
        return;
    }
    fs[0] = 1;
    cs[0] = 1;
    std::int64_t pos = 0, f = 0, m = 0, rpos = 0, nfw = 0, ncw = 0;
    for (int i = 0; i < ND; ++i) {
        if (LCF[i] < 0) {
            for (int e = 0; e < PN[i]; ++e) {
                fc[nfw] = PC[pos + e];
                fw[nfw++] = PV[pos + e];
            }
            fs[++f] = nfw + 1;
        } else if (LCF[i] > 0) {
            // Starts at 1 because the unit entry of the C-point itself has to stand first in its
            // row of R.
            for (int e = 1; e < RN[m]; ++e) {
                cc[ncw] = RC[rpos + e];
                cw[ncw++] = RV[rpos + e];
            }
            rpos += RN[m];
            cs[++m] = ncw + 1;
        }
        // P has a row for every kind of point, so its position moves on here even when nothing was
        // copied; rpos moves only at C-points.
        pos += PN[i];
    }
    coarse_row row(ADC, ALUC, LNTC, mmsw);
    if (!take_row(row, NC, tag, IERR))
        return;
    for (int ic = 0; ic < NC; ++ic)
        ADC[ic] = 0.0f;
    auto pass_on = [&](int q, double v) {
        // A C-point passes the value whole to its coarse column, an F-point spreads it by its
        // weights, and a point marked 0 has no row in P and drops it.
        int mark = LCF[q - 1];
        if (mark > 0) {
            row.awtwa(mark, v, IERR);
        } else if (mark < 0) {
            for (std::int64_t e = fs[-mark - 1]; e < fs[-mark]; ++e)
                row.awtwa(fc[e - 1], v * fw[e - 1], IERR);
        }
        return IERR < amg_err_fatal;
    };
    for (int i = 1; i <= ND; ++i) {
        int ic = LCF[i - 1];
        if (ic <= 0 || ic > NC)
            continue;
        row.begin(ic);
        // The unit entries of R and P meet in the fine diagonal, which therefore enters unscaled.
        // This has to follow begin, which resets diag.
        row.diag = AD[i - 1];
        for (int p = IA[i - 1]; p < IA[i]; ++p)
            if (!pass_on(LNT[p - 1], ALU[p - 1]))
                return;
        // The remaining entries of this row of R: each F-point adds its own matrix row, scaled by
        // w.
        for (std::int64_t r = cs[ic - 1]; r < cs[ic]; ++r) {
            int fp = cc[r - 1];
            double w = cw[r - 1];
            if (!pass_on(fp, w * static_cast<double>(AD[fp - 1])))
                return;
            for (int p = IA[fp - 1]; p < IA[fp]; ++p)
                if (!pass_on(LNT[p - 1], w * static_cast<double>(ALU[p - 1])))
                    return;
        }
        LNDC[ic - 1] = row.end();
    }
}

}  // namespace

void mkac3_sdns(AMG_MKAC3_ARGS(double), int& IERR)
{
    (void)LND;
    mkac3("mkac_sdns", AD, ALU, ADC, ALUC, PV, RV, LNT, IA, LNDC, LNTC, PN, RN, PC, RC, ND,
          NC, mmsw, IERR);
}

void mkac3_sns(AMG_MKAC3_ARGS(float), int& IERR)
{
    (void)LND;
    mkac3("mkac_sdns", AD, ALU, ADC, ALUC, PV, RV, LNT, IA, LNDC, LNTC, PN, RN, PC, RC, ND,
          NC, mmsw, IERR);
}

void mkac2_sdns(AMG_MKAC3_ARGS(double), const int* LCF, int& IERR)
{
    (void)LND;
    mkac2("mkac_sdns", AD, ALU, ADC, ALUC, PV, RV, LNT, IA, LNDC, LNTC, PN, RN, PC, RC, ND,
          NC, mmsw, LCF, IERR);
}

void mkac2_sns(AMG_MKAC3_ARGS(float), const int* LCF, int& IERR)
{
    (void)LND;
    mkac2("mkac_sns", AD, ALU, ADC, ALUC, PV, RV, LNT, IA, LNDC, LNTC, PN, RN, PC, RC, ND,
          NC, mmsw, LCF, IERR);
}

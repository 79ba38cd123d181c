// The scaled elimination the dropping and fill members share, the members
// mkic4, mkic4a, mkic40 and mkic4b, and the scaled solve midv4.
#include <algorithm>
#include <cmath>

#include "kit_ic.hpp"
#include "kit_ic_frame.hpp"

using namespace selka::kit::ic;

namespace {

// Counts the whole input row, both triangles, for a row index i from 0; the 1-based offsets cancel
// in the difference.
int input_length(const Args& a, int i) { return a.IPA[i + 1] - a.IPA[i]; }

// mkic4b's pattern: pairs of extracted entries of a row add their column
// to the earlier row while it has room for twice its input length.
void add_one_level(const Args& a, std::vector<Row>& rows)
{
    // The lengths are frozen before anything is added. Rows grow inside the loops below, and
    // without this snapshot added columns would form pairs of their own and the pattern would
    // spread beyond one level.
    std::vector<std::size_t> extracted(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        extracted[i] = rows[i].c.size();
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t e = 0; e < extracted[i]; ++e)
            for (std::size_t f = 0; f < extracted[i]; ++f) {
                const int j = rows[i].c[e], l = rows[i].c[f];
                if (l <= j)
                    continue;
                Row& rj = rows[j - 1];
                // An input row of 5 entries may hold up to 10 here. A full row simply misses the
                // new column; that is not treated as a failure.
                const std::size_t room = 2 * static_cast<std::size_t>(input_length(a, j - 1));
                if (find_column(rj, l) < 0 && rj.c.size() < room) {
                    rj.c.push_back(l);
                    // Only the position is created. Its zero is changed later, when update finds
                    // the column and subtracts from it.
                    rj.v.push_back(0.0);
                }
            }
}

struct Attempt {
    int status = 0;
    // Includes the row in which an attempt stopped, because that row was already scaled;
    // write_factor scales from this index on.
    int reached = 0;  // rows scaled at their turn
};

class Elimination {
public:
    // The three arguments are held by reference and must outlive the object. Rooms enlarged in one
    // attempt stay enlarged for the next.
    Elimination(const Args& a, const ScaledRules& rules, std::vector<long long>& rooms)
        : a_(a), rules_(rules), rooms_(rooms)
    {
    }

    Attempt run(std::vector<Row>& rows, double gamma)
    {
        // D is both input and result of the elimination, so each attempt must rebuild it from AD
        // before the pivots of the last one can leak in.
        for (int i = 0; i < a_.nd; ++i)
            a_.D[i] = gamma * a_.AD[i];
        if (rules_.grow_rooms)
            for (int i = 0; i < a_.nd; ++i)
                reserve(rows[i], rooms_[i]);
        Attempt at;
        for (int i = 0; i < a_.nd; ++i) {
            // Set before the row is worked on: a stop in row index 3 leaves 4, so rows 0 to 3
            // count as scaled.
            at.reached = i + 1;
            Row& ri = rows[i];
            // Scaling has to precede the updates, which expect entries already divided by the
            // pivot. Entries dropped here contribute nothing to later rows or pivots.
            scale_and_drop(ri, a_.D[i]);
            for (std::size_t e = 0; e < ri.c.size(); ++e) {
                const int j = ri.c[e] - 1;
                const double uij = ri.v[e];
                // Since uij is already divided by the pivot, the pivot is multiplied back once.
                // With a pivot of 4 and an unscaled entry of 2, uij is 0.5 and D[j] falls by 0.5 *
                // 0.5 * 4 = 1, the same as 2 * 2 / 4.
                a_.D[j] -= uij * uij * a_.D[i];
                if (rules_.pivot_test && a_.D[j] < pivot_floor) {
                    at.status = small_pivot;
                    return at;
                }
                for (std::size_t f = 0; f < ri.c.size(); ++f) {
                    // Fill is appended at the end of a row, so columns may be out of order;
                    // comparing column numbers still updates only the part of row j right of its
                    // diagonal.
                    if (ri.c[f] <= ri.c[e])
                        continue;
                    const double t = uij * ri.v[f] * a_.D[i];
                    if (!update(rows[j], j, ri.c[f], t)) {
                        at.status = no_memory;
                        return at;
                    }
                }
            }
        }
        return at;
    }

private:
    void reserve(Row& r, long long n)
    {
        r.c.reserve(static_cast<std::size_t>(n));
        r.v.reserve(static_cast<std::size_t>(n));
    }

    void scale_and_drop(Row& r, double d)
    {
        const double inv = 1.0 / d;
        for (double& v : r.v)
            v *= inv;
        // Zeroing keeps the row's length and pattern, while removal compacts it in place; both
        // judge the scaled value, not the original one.
        if (rules_.drop == ScaledRules::Drop::zero) {
            for (double& v : r.v)
                if (std::fabs(v) < rules_.tau_drop)
                    v = 0.0;
        } else if (rules_.drop == ScaledRules::Drop::remove) {
            std::size_t kept = 0;
            // The negated test keeps a NaN entry, which a plain >= would drop. kept never passes
            // e, so the entries can be moved forward within the same arrays.
            for (std::size_t e = 0; e < r.v.size(); ++e)
                if (!(std::fabs(r.v[e]) < rules_.tau_drop)) {
                    r.v[kept] = r.v[e];
                    r.c[kept] = r.c[e];
                    ++kept;
                }
            r.v.resize(kept);
            r.c.resize(kept);
        }
    }

    // u(j, l) -= t, or the fill the rules allow; false when the row cannot grow.
    bool update(Row& rj, int j, int l, double t)
    {
        // An existing position takes every update, however small; the fill threshold applies only
        // to new positions.
        const int at = find_column(rj, l);
        if (at >= 0) {
            rj.v[at] -= t;
            return true;
        }
        const bool fill = rules_.fill == ScaledRules::Fill::all ||
                          (rules_.fill == ScaledRules::Fill::sized &&
                           std::fabs(t) >= rules_.tau_fill);
        // Refused fill discards t and still returns true, since false is reserved for a row that
        // cannot grow.
        if (!fill)
            return true;
        // A row with 5 input entries starts with room for 15 and grows to 30, then 45; one with 2
        // goes 10, 20, 30. The new room is recorded only after the reservation succeeded.
        if (rules_.grow_rooms && static_cast<long long>(rj.c.size()) >= rooms_[j]) {
            try {
                const long long grown = rooms_[j] + std::max(10, 3 * input_length(a_, j));
                reserve(rj, grown);
                rooms_[j] = grown;
            } catch (const std::bad_alloc&) {
                return false;
            } catch (const std::length_error&) {
                return false;
            }
        }
        rj.c.push_back(l);
        // A missing entry counts as 0, so 0 - t is stored.
        rj.v.push_back(-t);
        return true;
    }

    const Args& a_;
    const ScaledRules& rules_;
    std::vector<long long>& rooms_;
};

// The output of the last attempt; rows it did not reach are scaled here so
// that the factor is one scaled factor throughout.
bool write_factor(const Args& a, const ScaledRules& rules, std::vector<Row>& rows, int reached)
{
    // After a small pivot the rows from reached on still hold unscaled values, and D holds their
    // pivots as far as they were updated. After a complete attempt the loop does nothing.
    for (int i = reached; i < a.nd; ++i) {
        const double inv = 1.0 / a.D[i];
        for (double& v : rows[i].v)
            v *= inv;
    }
    // This also takes out the zeros that Drop::zero left in place. It comes before the capacity
    // test so that only entries really written are counted.
    if (!rules.write_all)
        for (Row& r : rows) {
            std::size_t kept = 0;
            for (std::size_t e = 0; e < r.v.size(); ++e)
                if (std::fabs(r.v[e]) >= rules.tau_out) {
                    r.v[kept] = r.v[e];
                    r.c[kept] = r.c[e];
                    ++kept;
                }
            r.v.resize(kept);
            r.c.resize(kept);
        }
    if (rules.capacity >= 0 && count_entries(rows) > rules.capacity) {
        log_no_memory();
        return false;
    }
    store_rows(a, rows);
    return true;
}

} // namespace

namespace selka::kit::ic {

// Retries with a larger gamma until no pivot is too small or the schedule ends; the last factor is
// then written even if its status is small_pivot. GANMA receives the shift used only when the
// factor was stored.
void scaled_factor(const Args& a, const ScaledRules& rules, Schedule s)
{
    guarded([&] {
        std::vector<Row> base = extract_upper(a);
        if (rules.capacity >= 0 && count_entries(base) > rules.capacity) {
            log_no_memory();
            return;
        }
        // The extracted triangle is stored before the first attempt, so if memory or capacity runs
        // out later, U, LNTU and IPU still hold it unscaled.
        store_rows(a, base);
        if (rules.fill == ScaledRules::Fill::one_level)
            add_one_level(a, base);
        std::vector<long long> rooms(static_cast<std::size_t>(a.nd));
        for (int i = 0; i < a.nd; ++i)
            rooms[i] = std::max(10, 3 * input_length(a, i));
        Elimination elim(a, rules, rooms);
        std::vector<Row> rows;
        Attempt at;
        do {
            // Elimination overwrites, shortens and extends rows, so every attempt starts from a
            // fresh copy of base.
            rows = base;
            at = elim.run(rows, s.gamma);
        } while (at.status == small_pivot && s.next());
        if (at.status == no_memory) {
            log_no_memory();
            return;
        }
        if (!write_factor(a, rules, rows, at.reached))
            return;
        *a.GANMA = s.gamma - 1.0;
        log_outcome(s.gamma, at.status);
    });
}

} // namespace selka::kit::ic

namespace {

void dropping(double* D, double* U, const double* AD, const double* ALU, double* GANMA,
              const int* LNT, int* LNTU, const int* IPA, int* IPU, const int* ND,
              const ScaledRules& rules, double auto_step)
{
    const Args a{D, U, AD, ALU, GANMA, LNT, LNTU, IPA, IPU, *ND};
    scaled_factor(a, rules, standard_schedule(*GANMA, auto_step, true, 101));
}

// The one threshold serves both the dropping during elimination and the filter on output.
ScaledRules dropping_rules(ScaledRules::Drop drop, double tau, bool write_all)
{
    ScaledRules r;
    r.drop = drop;
    r.tau_drop = tau;
    r.write_all = write_all;
    r.tau_out = tau;
    return r;
}

} // namespace

extern "C" {

// Small entries are already removed row by row, so no output filter runs; rows after a small pivot
// are written in full.
void mkic4(double* D, double* U, const double* AD, const double* ALU, double* GANMA,
           const int* LNT, int* LNTU, const int* IPA, int* IPU, const int* ND, const int*)
{
    dropping(D, U, AD, ALU, GANMA, LNT, LNTU, IPA, IPU, ND,
             dropping_rules(ScaledRules::Drop::remove, 0.01, true), 0.01);
}

void mkic4a(double* D, double* U, const double* AD, const double* ALU, double* GANMA,
            const int* LNT, int* LNTU, const int* IPA, int* IPU, const int* ND, const int*)
{
    dropping(D, U, AD, ALU, GANMA, LNT, LNTU, IPA, IPU, ND,
             dropping_rules(ScaledRules::Drop::zero, 0.01, false), 0.01);
}

// Nothing is dropped during the elimination. The threshold of 0.01 filters only the finished
// factor, so even entries missing from the output have shaped the pivots.
void mkic40(double* D, double* U, const double* AD, const double* ALU, double* GANMA,
            const int* LNT, int* LNTU, const int* IPA, int* IPU, const int* ND, const int*)
{
    ScaledRules r = dropping_rules(ScaledRules::Drop::keep, 0.0, false);
    r.tau_out = 0.01;
    dropping(D, U, AD, ALU, GANMA, LNT, LNTU, IPA, IPU, ND, r, 0.01);
}

// Added positions whose final value stays below 0.001 are filtered out on output.
void mkic4b(double* D, double* U, const double* AD, const double* ALU, double* GANMA,
            const int* LNT, int* LNTU, const int* IPA, int* IPU, const int* ND, const int*)
{
    ScaledRules r = dropping_rules(ScaledRules::Drop::zero, 0.001, false);
    r.fill = ScaledRules::Fill::one_level;
    dropping(D, U, AD, ALU, GANMA, LNT, LNTU, IPA, IPU, ND, r, 0.1);
}

// Expects entries already divided by the pivot, whereas midv divides by D itself, so the two
// solves do not accept each other's factors.
void midv4(const double* D, const double* U, double* X, const double* R, const int* IPU,
           const int* LNTU, const int* ND)
{
    const int nd = *ND;
    if (nd < 1)
        return;
    for (int i = 0; i < nd; ++i)
        X[i] = R[i];
    // The forward sweep needs no division because of the scaling. X[i] is final at its turn only
    // if all columns stored in earlier rows lie above their own row number.
    for (int i = 0; i < nd; ++i)
        for (int e = IPU[i] - 1; e < IPU[i + 1] - 1; ++e)
            X[LNTU[e] - 1] -= X[i] * U[e];
    X[nd - 1] /= D[nd - 1];
    for (int i = nd - 2; i >= 0; --i) {
        // The product is multiplied by D[i] because the division below covers the whole sum; the
        // result is X[i] / D[i] minus the sum of U * X.
        for (int e = IPU[i] - 1; e < IPU[i + 1] - 1; ++e)
            X[i] -= U[e] * X[LNTU[e] - 1] * D[i];
        X[i] /= D[i];
    }
}

} // extern "C"

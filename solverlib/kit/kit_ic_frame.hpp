// What the incomplete Cholesky members share: the extracted upper
// triangle, the schedule of the diagonal factor, the log lines and the
// scaled elimination that most members run with their own rules.
#pragma once

#include <new>
#include <stdexcept>
#include <vector>

namespace selka::kit::ic {

inline constexpr double pivot_floor = 1e-8;
inline constexpr int small_pivot = 1080;
inline constexpr int no_memory = 20200;

struct Args {
    double* D;
    double* U;
    const double* AD;
    const double* ALU;
    double* GANMA;
    const int* LNT;
    int* LNTU;
    const int* IPA;
    int* IPU;
    int nd;
};

struct Row {
    std::vector<double> v;
    std::vector<int> c;  // 1-based columns
};

// The position of the first entry of r in column col, or -1.
inline int find_column(const Row& r, int col)
{
    for (std::size_t e = 0; e < r.c.size(); ++e)
        if (r.c[e] == col)
            return static_cast<int>(e);
    return -1;
}

// The entries of each row with a column right of the diagonal, in stored order.
std::vector<Row> extract_upper(const Args& a);
long long count_entries(const std::vector<Row>& rows);
// Writes rows into U, LNTU and IPU in row order.
void store_rows(const Args& a, const std::vector<Row>& rows);

struct Schedule {
    enum class Kind { standard, own_steps } kind = Kind::standard;
    double gamma = 1.0;
    double step = 0.0;
    bool tenth_from_1_1 = false;  // the automatic step becomes 0.1 once gamma >= 1.1
    int attempt = 1;
    int max_attempts = 101;
    // After a failed attempt: the next factor, or false when the loop ends
    // (gamma then stays that of the last attempt).
    bool next();
};

// The schedule chosen by g, with the automatic step given; logs its line
// when asked.
Schedule standard_schedule(double g, double auto_step, bool tenth_from_1_1, int max_attempts,
                           bool log_line = true);

// " (mkic      )       :     ganma=" and the shift, then the warning line
// when the status is 1080.
void log_outcome(double gamma, int status);
void log_no_memory();

struct ScaledRules {
    enum class Drop { keep, zero, remove } drop = Drop::keep;
    double tau_drop = 0.0;
    enum class Fill { none, one_level, all, sized } fill = Fill::none;
    double tau_fill = 0.0;
    bool pivot_test = true;
    bool write_all = false;  // else the entries with |value| >= tau_out
    double tau_out = 0.0;
    bool grow_rooms = false;
    long long capacity = -1;  // room of U and LNTU; -1 when the caller gives none
};

// The attempts of a scaled member from its schedule to its output lines.
void scaled_factor(const Args& a, const ScaledRules& rules, Schedule s);

// Runs body, logging the memory line when a working array cannot be had.
template <class F>
void guarded(F body)
{
    try {
        body();
    } catch (const std::bad_alloc&) {
        log_no_memory();
    } catch (const std::length_error&) {
        log_no_memory();
    }
}

} // namespace selka::kit::ic

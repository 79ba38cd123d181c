// The shared frame of the incomplete Cholesky members: extraction, the
// schedule of the diagonal factor and the lines of the family's tag.
#include <cstdio>
#include <string>

#include "kit_fields.hpp"
#include "kit_ic_frame.hpp"
#include "orx_log.hpp"

namespace selka::kit::ic {

namespace {

// The family's lines go through a blank-filled buffer of 110 characters.
void log_text(const std::string& text)
{
    // The resize pads a short text with blanks and cuts a longer one, so the length of 110 passed
    // on always matches the buffer.
    std::string line = text;
    line.resize(110, ' ');
    orx_dbg(line.data(), 110);
}

const char* const tag = " (mkic      )";

} // namespace

// LNT and IPA count from 1, and an entry is kept when its column is not below its row. Columns
// stay in input order, unsorted, so code using these rows must compare column numbers, not
// positions.
std::vector<Row> extract_upper(const Args& a)
{
    std::vector<Row> rows(static_cast<std::size_t>(a.nd > 0 ? a.nd : 0));
    for (int i = 1; i <= a.nd; ++i) {
        Row& r = rows[i - 1];
        for (int p = a.IPA[i - 1]; p < a.IPA[i]; ++p)
            if (a.LNT[p - 1] >= i) {
                r.c.push_back(a.LNT[p - 1]);
                r.v.push_back(a.ALU[p - 1]);
            }
    }
    return rows;
}

long long count_entries(const std::vector<Row>& rows)
{
    long long n = 0;
    for (const Row& r : rows)
        n += static_cast<long long>(r.c.size());
    return n;
}

// Rows are packed without a bounds test, so the caller makes sure they fit. IPU takes nd + 1
// values counting from 1: row lengths 2, 0, 1 give 1, 3, 3, 4.
void store_rows(const Args& a, const std::vector<Row>& rows)
{
    a.IPU[0] = 1;
    std::size_t at = 0;
    for (int i = 0; i < a.nd; ++i) {
        const Row& r = rows[i];
        for (std::size_t e = 0; e < r.c.size(); ++e, ++at) {
            a.LNTU[at] = r.c[e];
            a.U[at] = r.v[e];
        }
        a.IPU[i + 1] = static_cast<int>(at) + 1;
    }
}

bool Schedule::next()
{
    if (attempt >= max_attempts || step == 0.0)
        return false;
    // The new factor follows from the attempt number, not from the previous gamma, until it
    // reaches about 1.2; the bound 1.19999 leaves room for rounding.
    if (kind == Kind::own_steps) {
        if (gamma < 1.19999)
            gamma = 1.0 + 0.01 * attempt;
        else
            gamma += 0.2;
    } else {
        if (tenth_from_1_1 && gamma >= 1.1)
            step = 0.1;
        gamma += step;
    }
    ++attempt;
    return true;
}

// The sign of g picks the mode: -0.02 retries in steps of 0.02, 0 retries in steps of auto_step,
// and 0.05 fixes gamma at 1.05.
Schedule standard_schedule(double g, double auto_step, bool tenth_from_1_1, int max_attempts,
                           bool log_line)
{
    Schedule s;
    s.max_attempts = max_attempts;
    if (g < 0.0) {
        s.step = -g;
        if (log_line)
            log_text(std::string(tag) + "       : ganma select");
    } else if (g == 0.0) {
        s.step = auto_step;
        s.tenth_from_1_1 = tenth_from_1_1;
        if (log_line)
            log_text(std::string(tag) + "       : automatic ganma select");
    } else {
        s.gamma = 1.0 + g;
    }
    return s;
}

void log_outcome(double gamma, int status)
{
    log_text(std::string(tag) + "       :     ganma=" + free_real(gamma - 1.0));
    if (status == small_pivot)
        log_text(std::string(tag) + " W01080;");
}

void log_no_memory()
{
    log_text(std::string(tag) + " E20200;");
}

} // namespace selka::kit::ic

/*
 * Formats the run's messages, ends it on a fatal one, opens its inputs and outputs, and holds the
 * failure side of the row reader for text inputs. A caller starts a row, alternates field reads
 * with comma() and closes with end_row(). Reads record name, offset and line, so a domain check
 * speaks of the field read last. A failing field first has its row tested for surplus fields,
 * since a split number shifts those after it, and is blamed only if there are none. Row failures
 * end in mp_fail_at_line, which can queue one advice line behind the fatal one.
 */
#include "mp_fail.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "byte_order_mark.hpp"
#include "fatal.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "mp_model.hpp"
#include "mt_scan.hpp"
#include "output_stream.hpp"
#include "written_files.hpp"

namespace {

std::string vformat(const char* fmt, va_list ap)
{
    // A message longer than 1023 bytes is cut here without a sign; this bounds notes and warnings
    // too, which pass their finished text through "%s".
    char text[1024];
    std::vsnprintf(text, sizeof text, fmt, ap);
    return text;
}

[[noreturn]] void fail_text(const std::string& text)
{
    t_exit_fatal(("Error. " + text).c_str());
}

} // namespace

void mp_fail(const char* file, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::string text = vformat(fmt, ap);
    va_end(ap);
    fail_text(file != nullptr ? text + " in " + file + "." : text + ".");
}

namespace {

// A null kind leaves out the "Warning." or "Note." part, so the line reads as a continuation of
// the one before.
void vsay(const char* kind, const char* fmt, va_list ap)
{
    const std::string text = vformat(fmt, ap);
    if (kind != nullptr)
        std::fprintf(stderr, "%s: %s. %s.\n", program_invocation_short_name, kind, text.c_str());
    else
        std::fprintf(stderr, "%s: %s.\n", program_invocation_short_name, text.c_str());
}

// The line after a fatal one, written by the fatal end's exit hook (which
// runs once the fatal line is out; by write, as a hook may run in a
// signal's handler).
char then_line[1024];

void print_then_line()
{
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, then_line, std::strlen(then_line));
}

} // namespace

void mp_warn(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vsay("Warning", fmt, ap);
    va_end(ap);
}

void mp_say(const char* kind, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vsay(kind, fmt, ap);
    va_end(ap);
}

void mp_note(mp_model& m, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    m.notes.push_back(vformat(fmt, ap));
    va_end(ap);
}

void mp_check_finite(double v, const char* file, const char* fmt, ...)
{
    if (std::isfinite(v))
        return;
    // The arguments are formatted only once the value has failed, so the check costs little on the
    // usual path.
    va_list ap;
    va_start(ap, fmt);
    std::string what = vformat(fmt, ap);
    va_end(ap);
    fail_text(what + " is not a finite number (" + file + ").");
}

void mp_fail_at(const char* file, const MtScan& in, const char* what, const char* then)
{
    mp_fail_at_line(file, in.line(), what, then);
}

void mp_fail_at_line(const char* file, long line, const char* what, const char* then)
{
    if (then != nullptr) {
        // Copied into static storage because the hook prints it later and takes no argument; the
        // caller's string need not be static. Text beyond the buffer is cut, its newline included.
        std::snprintf(then_line, sizeof then_line, "%s: %s.\n", program_invocation_short_name,
                      then);
        // Registered before the fatal call, which does not come back.
        t_fatal_on_exit(print_then_line);
    }
    t_exit_fatal_at_line(what, file, line);
}

FILE* mp_open_input(const char* file, const char* mode)
{
    FILE* fp = t_open_or_fail(file, mode, nullptr);
    t_take_input(file);
    return fp;
}

FILE* mp_open_output(const char* file, const char* mode)
{
    // The claim comes before the open: an earlier file of the name is removed first, and doing
    // that after opening would remove the new one.
    t_claim_result(file);
    // Hashed as it is written: its record needs no reading back.
    FILE* fp = t_buffer_output(t_fopen_file(file, mode), mode, t_output_kind::result);
    // A read-only folder and a directory in the file's place read alike
    // without the reason.
    if (fp == nullptr)
        mp_fail(nullptr, "Can't open %s (%s)", file, std::strerror(errno));
    // Reached only with an open stream, as mp_fail does not return.
    t_watch_result(fp, file);
    return fp;
}

namespace {

// t without the blanks around it (and a CR at its end).
std::string_view trimmed(std::string_view t)
{
    // The result is a view into t, so the caller's string must outlive it. Text of blanks alone
    // gives an empty view.
    const std::size_t a = t.find_first_not_of(" \t\r");
    return a == std::string_view::npos ? std::string_view()
                                       : t.substr(a, t.find_last_not_of(" \t\r") + 1 - a);
}

// The line after an error that names a decimal comma or a semicolon (the
// cause of t_number_text_cause), nullptr after another. Semicolons are the
// file's separators where its line holds no fewer of them than commas; one
// typed among the commas is a slip of that line alone.
const char* save_advice(const char* file, std::string_view cause, std::string_view line = {})
{
    // "1;2;3" has two semicolons and no comma, so they are separators; "1,2;3,4" has one against
    // two commas, so it is a slip and gets no advice. An empty line counts 0 against 0 and passes
    // as separators.
    const bool separators = std::count(line.begin(), line.end(), ';') >=
                            std::count(line.begin(), line.end(), ',');
    const bool comma = cause.starts_with("a decimal comma");
    if (!comma && !(cause.starts_with("a semicolon") && separators))
        return nullptr;
    // Static so that the returned pointer stays valid after the return; the next call that gives
    // advice overwrites it.
    static std::string text;
    text = t_comma_locale_advice(file, !comma);
    return text.c_str();
}

// A line quoted whole, cut where it would fill the terminal.
std::string quoted_row(std::string line)
{
    constexpr std::size_t most = 120;
    if (line.size() > most)
        line = line.substr(0, most) + "...";
    return line;
}

} // namespace

// Walks k over sign, digits, point, digits and exponent, and accepts only if that uses up the
// text. "+1.5e-3", ".5" and "5." pass as reals; ".", "1e" and "1 " do not. With integer set, "5."
// fails because k stops at the point.
bool mp_decimal_text(std::string_view t, bool integer)
{
    std::size_t k = t.starts_with('+') || t.starts_with('-') ? 1 : 0;
    const auto digits = [&] {
        const std::size_t from = k;
        while (k < t.size() && t[k] >= '0' && t[k] <= '9')
            ++k;
        return k - from;
    };
    std::size_t n = digits();
    if (!integer && k < t.size() && t[k] == '.') {
        ++k;
        n += digits();
    }
    // Digits on both sides of the point are counted together, so one side may be empty but not
    // both.
    if (n == 0)
        return false;
    if (!integer && k < t.size() && (t[k] == 'e' || t[k] == 'E')) {
        ++k;
        if (k < t.size() && (t[k] == '+' || t[k] == '-'))
            ++k;
        if (digits() == 0)
            return false;
    }
    return k == t.size();
}

std::vector<std::string> mp_row_fields(const std::string& line)
{
    std::vector<std::string> fields;
    for (std::size_t from = 0;;) {
        // "1, 2,," splits into "1", "2", "" and "", and the loop below drops the last two, leaving
        // 2 fields. An empty field in the middle stays, and an empty line gives one empty field,
        // so the result is never empty.
        const std::size_t comma = line.find(',', from);
        fields.emplace_back(trimmed(std::string_view(line).substr(
            from, comma == std::string::npos ? std::string::npos : comma - from)));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    while (fields.size() > 1 && fields.back().empty())
        fields.pop_back();
    return fields;
}

MpText::MpText(MtScan& scan, const char* name, bool bare_exponent)
    : in(scan), file(name), bare_exponent_(bare_exponent)
{
    if (const char* encoding = in.encoding())
        mp_fail(nullptr, "%s", t_encoding_text(file, encoding).c_str());
}

void MpText::row(const char* name, int fields)
{
    // Only the pointer is kept, so name must outlive the row; the callers pass literals.
    row_name_ = name;
    row_due_ = fields;
    // With the count at 0 the next field read stores the offset and line of the row, which the
    // failure texts quote from.
    row_read_ = 0;
}

std::string MpText::text(t_field_name f)
{
    std::string s;
    in.field_text(s);
    take(f, false);
    return s;
}

std::string MpText::text_of(const MpField& f)
{
    return std::string(trimmed(in.text_at(f.at, true)));
}

void MpText::fail_number(bool integer, bool read)
{
    const MpField f = last();
    // Kept in a named string because text below is a view into it.
    const std::string raw = in.text_at(f.at, true);
    const std::string_view text = trimmed(raw);
    const std::string cause = t_number_text_cause(text, integer);
    std::string why;
    if (cause.empty() && mp_decimal_text(text, integer))
        // A number of the form, yet refused: a blank stands between it and
        // its comma, or it is beyond the range of its kind.
        why = read ? "is followed by a blank: a comma follows its number at once"
                   : t_why_beyond_range(integer);
    else
        why = t_why_no_number(text, integer);
    fail_field(f, why, save_advice(file, cause, in.text_at(in.line_offset(), false)));
}

std::string MpText::note_text(const MpField& f, const std::string& why, const std::string& then)
{
    return t_note_text(f.name, text_of(f), why, file, f.line, then);
}

const char* MpText::after(const char* then)
{
    // The order is the failure's own line, then the hint, then the cause read from the row. The
    // last is held in cause_ so that the pointer outlives this call.
    if (then != nullptr)
        return then;
    if (hint != nullptr || !cause_of)
        return hint;
    // Before a field of the row has been read row_at_ still belongs to an earlier row, so the
    // reader's present line is taken instead.
    cause_ = cause_of(in.text_at(row_read_ > 0 ? row_at_ : in.line_offset(), false));
    return cause_.empty() ? nullptr : cause_.c_str();
}

void MpText::fail_field(const MpField& f, const std::string& why, const char* then)
{
    // Does not return if the row is too wide; otherwise the field itself is at fault.
    fail_if_wide();
    const std::string what = t_domain_text(f.name, text_of(f), why);
    mp_fail_at_line(file, f.line, what.c_str(), after(then));
}

void MpText::fail_text(const std::string& why)
{
    fail_if_wide();
    const MpField f = last();
    std::string text = in.text_at(f.at, true);
    // The blanks stay in the quoted text, but the CR of a CRLF line end is no part of the field.
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    mp_fail_at_line(file, f.line, t_domain_text(f.name, text, why).c_str(), after(nullptr));
}

void MpText::fail_if_wide()
{
    // Without a field read there is no row start to go back to, and once the reader is on another
    // line the failure is not this row's.
    if (row_read_ == 0 || row_line_ != in.line())
        return;
    const std::string line = in.text_at(row_at_, false);
    const std::vector<std::string> fields = mp_row_fields(line);
    const int n = static_cast<int>(fields.size());
    if (n <= row_due_)
        return;
    // A decimal comma splits a number into two fields, a thousands
    // separator into more (the row's surplus and one), and the rest shift;
    // a spreadsheet puts the number in quotes, which split with it.
    const int surplus = n - row_due_;
    // Take a coil line "1,1,2,5,50": 5 fields where 4 are due, surplus 1. At k = 2, a real field,
    // two parts join to "2,5", a decimal comma. Only fields already read are tried, as only they
    // have a name and kind in slots_; a field beyond the eighth uses the last slot.
    for (int k = 0; k + 1 < n && k < row_read_; ++k) {
        const Slot& s = slots_[std::min(static_cast<std::size_t>(k), slots_.size() - 1)];
        if (!s.real)
            continue;
        // "1,234,567" makes a surplus of 2 and needs 3 parts joined. The pair is tried as well
        // because two numbers with a decimal comma also give a surplus of 2, yet each is split
        // only in two.
        for (int parts : {surplus + 1, 2}) {
            if (k + parts > n)
                continue;
            std::string joined = fields[k];
            for (int j = 1; j < parts; ++j)
                joined += "," + fields[k + j];
            // A cell "2,5" in quotes splits into a part with the opening quote and one with the
            // closing quote, so the pair shows only on the joined text.
            const bool quoted = joined.size() > 2 && joined.front() == '"' && joined.back() == '"';
            const std::string number = quoted ? joined.substr(1, joined.size() - 2) : joined;
            const std::string cause = t_number_text_cause(number, false);
            if (cause.starts_with("a decimal comma") || cause.starts_with("a thousands separator")) {
                std::string why = t_why_no_number(number, false);
                if (quoted)
                    why += ", in the quotes a spreadsheet puts round a cell that holds a comma";
                const std::string what = t_domain_text(s.name, joined, why);
                mp_fail_at_line(file, row_line_, what.c_str(), save_advice(file, cause));
            }
        }
    }
    // No joined number explains the surplus, so the row is reported by its counts.
    fail_row("holds " + std::to_string(n) + " fields where " + std::to_string(row_due_) +
             (row_due_ == 1 ? " is" : " are") + " due (empty fields after the last are taken)");
}

void MpText::fail_row(const std::string& why)
{
    const std::string what =
        t_domain_text({row_name_}, quoted_row(in.text_at(row_at_, false)), why);
    mp_fail_at_line(file, row_line_, what.c_str(), after(nullptr));
}

void MpText::comma()
{
    if (in.literal(','))
        return;
    // Returns only if the row is not too wide; then the missing comma means too few fields, and
    // row_read_ says how many were read.
    fail_if_wide();
    fail_row("holds " + std::to_string(row_read_) + (row_read_ == 1 ? " field" : " fields") +
             " where " + std::to_string(row_due_) + " are due");
}

void MpText::end_row()
{
    if (in.at_row_end())
        return;
    fail_if_wide();
    fail_row("holds text after its last field");
}

namespace {

std::string with_where(std::string why, const char* where)
{
    if (where != nullptr) {
        why += ' ';
        why += where;
    }
    return why;
}

} // namespace

void MpText::at_least(double v, double lo, const char* where)
{
    // Written as a negated comparison so that a NaN, for which v >= lo is false, fails too; v < lo
    // would let it pass. at_most and above do the same.
    if (!(v >= lo))
        fail_field(with_where(t_why_below(lo), where));
}

void MpText::at_most(double v, double hi, const char* where)
{
    if (!(v <= hi))
        fail_field(with_where(t_why_above(hi), where));
}

void MpText::above(double v, double lo, const char* where)
{
    if (!(v > lo))
        fail_field(with_where(t_why_not_above(lo), where));
}

void MpText::within(long long v, long long lo, long long hi, const char* where)
{
    // Compared as integers, both bounds included; the conversion to double serves the message
    // alone.
    if (v < lo || v > hi)
        fail_field(with_where(t_why_outside(static_cast<double>(lo), static_cast<double>(hi)), where));
}

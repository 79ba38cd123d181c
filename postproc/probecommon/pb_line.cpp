/*
 * Reads text input a line at a time, cuts each line into fields and turns fields into checked
 * numbers; input it refuses is explained in the log and ends in a PbStop exception. rd_line
 * refills one PbLine, whose field spans are positions in its buf, so the number readers work on
 * the latest line only and must be done before the next call. On top of them, pb_rd_records walks
 * a list of numbered records and hands each value line to its caller. Field numbers count from 1
 * in the readers and the stop functions, but from 0 in the functions that look for a decimal
 * comma.
 */
#include "pb_line.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "byte_order_mark.hpp"
#include "domain_text.hpp"
#include "fatal.hpp"
#include "param_line.hpp"
#include "pw_text_form.hpp"
#include "visible_text.hpp"

// msg goes out as it stands, so the caller supplies the line end. The flush comes before the
// throw, so the message is out of the buffer whatever the handler does next.
void pb_fail(FILE* log, const char* msg)
{
    std::fputs(msg, log);
    std::fflush(log);
    throw PbStop();
}

std::string pb_visible(const std::string& text, bool* bom)
{
    return t_visible_text(text, true, bom);   // a tab is a blank between fields
}

// Written by length and not as a C string, so a zero byte in the text would not cut it short.
void pb_put_visible(FILE* log, const std::string& text)
{
    bool bom = false;
    const std::string shown = pb_visible(text, &bom);
    std::fwrite(shown.data(), 1, shown.size(), log);
    std::fputc('\n', log);
    // A mark at the start of a later line is invisible on a terminal.
    if (bom)
        std::fputs("             (<U+FEFF> is a byte-order mark inside the file: a reader skips "
                   "one only before the file's first line)\n",
                   log);
}

void pb_fail_error(FILE* log, const std::string& what)
{
    std::fputs("      Error. ", log);
    pb_put_visible(log, what);
    std::fflush(log);
    throw PbStop();
}

static void echo_line(const PbLine& ln, FILE* log)
{
    std::fputs("             at line : ", log);
    pb_put_visible(log, ln.buf);
}

// The log gets both the finding and the expected form, but the exception carries the form alone.
void pb_fail_form(FILE* log, const std::string& what, const std::string& form)
{
    std::fputs("      Error. ", log);
    pb_put_visible(log, what);
    std::fputs("             ", log);
    pb_put_visible(log, form + ".");
    std::fflush(log);
    throw PbStop("Error. " + form + ".");
}

// For callers that have already written the reason to the log: this adds the line itself, and the
// exception carries no text. A line without a source stream skips the note about the input.
void stop_at_line(const PbLine& ln, FILE* log)
{
    if (ln.src != nullptr)
        t_fatal_note_input(ln.src, ln.at_eof);
    echo_line(ln, log);
    std::fflush(log);
    throw PbStop();
}

// With a reader text, that text and the line come first and the reason last; without one, the
// reason leads. reader must bring its own line end, while what comes without its final period,
// which is added here for both the log and the exception.
void pb_stop_line(const PbLine& ln, const char* reader, const std::string& what, FILE* log)
{
    if (reader != nullptr) {
        std::fputs(reader, log);
        echo_line(ln, log);
        std::fputs("             ", log);
        pb_put_visible(log, what + ".");
    } else {
        std::fputs("      Error. ", log);
        pb_put_visible(log, what + ".");
        echo_line(ln, log);
    }
    std::fflush(log);
    throw PbStop("Error. " + what + ".");
}

// A number outside the line gives an empty text instead of a stop, because a missing field is
// reported through here as well. Spans include their last character: in "ab, 12" field 2 is (4,
// 5), so two characters are taken from position 4.
static std::string field_text_of(const PbLine& ln, int ip)
{
    if (ip < 1 || ip > ln.naprm)
        return "";
    const auto [is, ie] = ln.fields[static_cast<std::size_t>(ip - 1)];
    return ln.buf.substr(static_cast<std::size_t>(is), static_cast<std::size_t>(ie - is + 1));
}

void pb_stop_field(const PbLine& ln, int ip, const t_field_name& f, const std::string& why,
                   FILE* log, const char* reader)
{
    // The string has to live until the stop below, since the field name is passed on as a pointer
    // into it.
    const std::string name = f.name != nullptr ? f.name : "field " + std::to_string(ip);
    pb_stop_line(ln, reader,
                 t_domain_text({name.c_str(), f.unit}, field_text_of(ln, ip), why, ln.file,
                               ln.number),
                 log);
}

void pb_refuse_encoding(const char* path, const char* label, FILE* log)
{
    const std::string refusal = pw_encoding_refusal(path, label);
    if (!refusal.empty())
        pb_fail_error(log, refusal + ".");
}

static void line_fail(const PbLine& ln, FILE* log, const char* msg)
{
    std::fputs(msg, log);
    stop_at_line(ln, log);
}

// A tab is a blank to whoever typed it.
static bool separator(char ch)
{
    return ch == ' ' || ch == '\t' || ch == ',';
}

// Returns the number of fields, 0 for a blank line as for a comment; neither is skipped, so the
// caller decides what a 0 means. The end of the file is never returned: it stops the run, so a
// list needs its own end mark.
int rd_line(FILE* fp, PbLine& ln, FILE* log)
{
    ln.buf.clear();
    ln.fields.clear();
    ln.naprm = 0;
    ln.src = fp;
    ln.at_eof = false;
    // The one member that is carried over from call to call: a PbLine must stay with its file from
    // the first line on, or the line numbers in the messages are wrong.
    ++ln.number;
    t_skip_bom(fp);
    for (;;) {
        int c = std::fgetc(fp);
        if (c == EOF) {
            ln.at_eof = true;
            // A last line without a line end is refused even if its fields look complete, because
            // a file cut off within 1234 could leave a plausible 12. Only blanks, commas or a
            // carriage return before the end count as no data and get the plain message.
            if (ln.buf.find_first_not_of(" \t,\r") != std::string::npos) {
                std::fputs("      Error. EOF found in data line. \n", log);
                line_fail(ln, log, t_unended_line_hint);
            }
            line_fail(ln, log, "      Error. EOF found in data line. \n");
        }
        if (c == '\n')
            break;
        // Tested before the character is stored, so a line of exactly the limit passes. A carriage
        // return counts towards it, the newline does not.
        if (static_cast<int>(ln.buf.size()) >= pb_line_limit) {
            std::fprintf(log, "      Error. no. of character a line over the limit(%d). \n",
                         pb_line_limit);
            stop_at_line(ln, log);
        }
        ln.buf.push_back(static_cast<char>(c));
    }
    // Lines ending in CR LF: left in place, the carriage return would stick to the last field, and
    // "5\r" is no number.
    if (!ln.buf.empty() && ln.buf.back() == '\r')
        ln.buf.pop_back();
    // Only a # in the very first column makes a comment; after a blank it is ordinary field text.
    if (!ln.buf.empty() && ln.buf[0] == '#')
        return 0;
    int n = static_cast<int>(ln.buf.size());
    // A run of separators counts as one, so "1,,2" has two fields and an empty field cannot be
    // written: the later ones move up. "7, 1.5" gives the spans (0, 0) and (3, 5).
    for (int i = 0; i < n;) {
        if (separator(ln.buf[i])) {
            ++i;
            continue;
        }
        int s = i;
        while (i < n && !separator(ln.buf[i]))
            ++i;
        if (static_cast<int>(ln.fields.size()) >= pb_field_limit) {
            std::fprintf(log, "      Error. no. of parameter a line over the limit(%d). \n",
                         pb_field_limit);
            stop_at_line(ln, log);
        }
        ln.fields.emplace_back(s, i - 1);
    }
    ln.naprm = static_cast<int>(ln.fields.size());
    return ln.naprm;
}

// The reader's own line (a printf form of ip) in the log, then field ip in
// the one form.
[[noreturn]] static void stop_reader(const PbLine& ln, int ip, const t_field_name& f,
                                     const std::string& why, const char* reader_form,
                                     FILE* log)
{
    // reader_form may take one int at most. A form without %d works too, as printf ignores a
    // surplus argument; a text beyond 95 characters would lose its end, and with it the line
    // break.
    char reader[96];
    std::snprintf(reader, sizeof reader, reader_form, ip);
    pb_stop_field(ln, ip, f, why, log, reader);
}

static std::string no_number_why(const PbLine& ln, const std::string& text, bool integer)
{
    return pw_why_no_number(text, integer, ln.buf, ln.file != nullptr ? ln.file : "the file",
                            pw_separators::blanks_tabs_commas);
}

// The field's text after the common checks; only decimal number characters
// pass, so hex floats, "nan" and "inf" are no numbers. A refusal names the
// field in the one form after the reader's line.
static std::string field_text(const PbLine& ln, int ip, std::size_t width, const char* allowed,
                              const char* illegal, bool integer, const t_field_name& f,
                              FILE* log)
{
    if (ln.naprm <= 0)
        line_fail(ln, log, "      Error. no. of parameter a line <= 0. \n");
    if (ip < 1)
        line_fail(ln, log, "      Error. ip<=0 or ip>naprm. \n");
    // A field left out, or a line cut short: named, with the count the
    // line holds.
    if (ip > ln.naprm)
        stop_reader(ln, ip, f,
                    "is missing: the line holds " + std::to_string(ln.naprm) +
                        (ln.naprm == 1 ? " field" : " fields"),
                    "      Error. ip<=0 or ip>naprm. \n", log);
    auto [is, ie] = ln.fields[static_cast<std::size_t>(ip - 1)];
    if (ie < is)
        line_fail(ln, log, "      Error. ie < is. \n");
    std::string text = ln.buf.substr(static_cast<std::size_t>(is),
                                     static_cast<std::size_t>(ie - is + 1));
    // Found before the width test, so that an overlong word is explained as no number and only an
    // overlong number as too wide.
    const bool chars = text.find_first_not_of(allowed) == std::string::npos;
    if (text.size() > width)
        stop_reader(ln, ip, f,
                    chars ? t_why_too_wide(text, static_cast<int>(width), integer)
                          : no_number_why(ln, text, integer),
                    "      Error. no. of character per a parameter too large. ip = %d \n", log);
    if (!chars)
        stop_reader(ln, ip, f, no_number_why(ln, text, integer), illegal, log);
    return text;
}

// The why of a value outside [lo, hi]; a bound that only marks the field's
// width is not named.
static std::string range_why(double v, double lo, double hi, double wide)
{
    if (v < lo)
        return hi >= wide ? t_why_below(lo) : t_why_outside(lo, hi);
    return lo <= -wide ? t_why_above(hi) : t_why_outside(lo, hi);
}

// The mesh text's real with a three-digit exponent in the place of the
// letter E ("1.234560+100"), as the form of "E+100", or "" for another text.
static std::string bare_exponent_form(const std::string& t)
{
    // Exactly a sign and three digits must close the text. "1.234560+100" splits at position 8 and
    // becomes "1.234560E+100"; "0.0425-1" has too short a tail, "-5.0" has its only sign in front,
    // and "1.5E+100" leaves an E in the mantissa, so all three give "".
    const std::size_t k = t.find_last_of("+-");
    if (k == std::string::npos || k == 0 || t.size() - k != 4 ||
        t.find_first_not_of("0123456789", k + 1) != std::string::npos)
        return "";
    const std::string mantissa = t.substr(0, k);
    if (mantissa.find_first_of("eE") != std::string::npos || !pw_decimal_real(mantissa))
        return "";
    return mantissa + "E" + t.substr(k);
}

double get_param_dbl(const PbLine& ln, int ip, double lo, double hi, FILE* log,
                     const t_field_name& f, bool bare_exponent)
{
    const char* illegal = "      Error. illegal double parameter. ip = %d \n";
    std::string text = field_text(ln, ip, 27, "0123456789+-.eE", illegal, false, f, log);
    // A number as a whole: "0.0425e" or "0.0425-1" read up to its last
    // digit would be another number.
    std::string number = pw_decimal_real(text) ? text : "";
    // The form without the letter is tried only after the plain reading has failed and only where
    // the caller allows it, so typed input can stay strict.
    if (number.empty() && bare_exponent)
        number = bare_exponent_form(text);
    if (number.empty())
        stop_reader(ln, ip, f, no_number_why(ln, text, false), illegal, log);
    const double v = std::strtod(number.c_str(), nullptr);
    // "1e999" passes as a decimal text but strtod makes it infinite. A finite hi refuses it here,
    // and the reason then speaks of the range of the type instead of lo and hi.
    if (!(v >= lo && v <= hi))
        stop_reader(ln, ip, f,
                    std::isfinite(v) ? range_why(v, lo, hi, 1e300)
                                     : std::string(t_why_beyond_range(false)),
                    "      Error. double parameter over the limit. ip = %d \n", log);
    return v;
}

int get_param_int(const PbLine& ln, int ip, int lo, FILE* log, const t_field_name& f)
{
    const char* illegal = "      Error. illegal integer parameter. ip = %d \n";
    const std::string text = field_text(ln, ip, 9, "0123456789+-", illegal, true, f, log);
    // "12-3" is no integer, not 12.
    if (!pw_decimal_integer(text))
        stop_reader(ln, ip, f, no_number_why(ln, text, true), illegal, log);
    // Nine characters reach 999999999 at most, so neither strtol nor the cast to int can overflow.
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (v < lo || v > 1000000000)
        stop_reader(ln, ip, f, range_why(static_cast<double>(v), lo, 1000000000, 999999999),
                    "      Error. integer parameter over the limit. ip = %d \n", log);
    return static_cast<int>(v);
}

// Catches a decimal comma that the field split has taken for a separator, as in "0,5" read as 0
// and 5. Entries of names need a name, as it is copied into a string; fields from n on are called
// by their number.
void pb_refuse_split_comma(const PbLine& ln, const t_field_name* names, int n, FILE* log)
{
    const int k = pw_split_comma(ln.buf, ln.fields);
    if (k < 0)
        return;
    const auto [a, e] = ln.fields[static_cast<std::size_t>(k)];
    const auto [b, g] = ln.fields[static_cast<std::size_t>(k) + 1];
    const std::string whole = ln.buf.substr(static_cast<std::size_t>(a),
                                            static_cast<std::size_t>(e - a + 1));
    const std::string frac = ln.buf.substr(static_cast<std::size_t>(b),
                                           static_cast<std::size_t>(g - b + 1));
    const std::string name = k < n ? names[k].name : "field " + std::to_string(k + 1);
    pb_stop_line(ln, nullptr,
                 t_domain_text({name.c_str(), k < n ? names[k].unit : nullptr},
                               whole + "," + frac, t_why_split_comma(whole, frac), ln.file,
                               ln.number),
                 log);
}

// Returns the index, from 0, of the first half of a number split by its comma, or -1. Only a line
// with more fields than due is looked at. With "12 0,5 3" and due 3 there are four fields; 12 is
// followed by a blank, but 0 and 5 join to 0.5, so the result is 1.
int pb_joined_value(std::string_view line, const std::vector<std::pair<int, int>>& spans,
                    int due)
{
    // Also keeps the later steps in range: at least one span exists for front(), and k + 1 never
    // passes due, which is below the number of spans.
    if (due < 0 || static_cast<int>(spans.size()) <= due)
        return -1;
    // Blanks between the values, or a record of one value: in a longer
    // line of commas alone a comma shows no decimal comma.
    const std::size_t from = static_cast<std::size_t>(spans.front().first);
    const std::size_t to = static_cast<std::size_t>(spans.back().second);
    if (line.substr(from, to - from).find_first_of(" \t") == std::string_view::npos &&
        !(due == 1 && spans.size() == 2))
        return -1;
    const auto digit = [&](int i) { return line[static_cast<std::size_t>(i)] >= '0' &&
                                           line[static_cast<std::size_t>(i)] <= '9'; };
    for (int k = 0; k < due; ++k) {
        const auto [a, e] = spans[static_cast<std::size_t>(k)];
        const int b = spans[static_cast<std::size_t>(k) + 1].first;
        // The halves must be one character apart, that character a comma with a digit on both
        // sides; "0, 5" is therefore left as two values.
        if (b != e + 2 || line[static_cast<std::size_t>(e) + 1] != ',' || !digit(e) ||
            !digit(b))
            continue;
        // The two as one number with a point for the comma.
        const auto [c, g] = spans[static_cast<std::size_t>(k) + 1];
        std::string joined(line.substr(static_cast<std::size_t>(a),
                                       static_cast<std::size_t>(g - a + 1)));
        joined[static_cast<std::size_t>(e - a + 1)] = '.';
        // The joined text has to be a number itself: "1.5,2" would become "1.5.2" and is passed
        // by.
        if (pw_decimal_real(joined))
            return k;
    }
    return -1;
}

// Only builds the text and neither logs nor throws, so a caller can stop in its own way. k is a
// result of pb_joined_value that is not -1, so that span k + 1 exists.
std::string pb_joined_form(std::string_view line, const std::vector<std::pair<int, int>>& spans,
                           int k, const t_field_name& f, const char* file, long number)
{
    const auto text = [&](int i) {
        const auto [a, e] = spans[static_cast<std::size_t>(i)];
        return std::string(line.substr(static_cast<std::size_t>(a),
                                       static_cast<std::size_t>(e - a + 1)));
    };
    const std::string whole = text(k), frac = text(k + 1);
    return t_domain_text(f, whole + "," + frac, t_why_split_comma(whole, frac), file, number);
}

// f is asked for a name only once a pair is found, with the index counted from 0.
void pb_refuse_joined(const PbLine& ln, int due, const std::function<t_field_name(int k)>& f,
                      FILE* log)
{
    const int k = pb_joined_value(ln.buf, ln.fields, due);
    if (k >= 0)
        pb_stop_line(ln, nullptr, pb_joined_form(ln.buf, ln.fields, k, f(k), ln.file, ln.number),
                     log);
}

void pb_rd_records(FILE* fp, PbLine& ln, int limit, const char* what, FILE* log,
                   const std::function<bool(int number)>& known,
                   const std::function<void(int number)>& values,
                   const std::function<bool(int number)>& needed, const char* mesh)
{
    // The log lines of the reader keep the short word of what, while the sentences use the full
    // noun.
    const std::string noun = std::string(what) == "elem" ? "element" : what;
    const std::string number_name = noun + " number";
    // The numbers from `last` + 1 up to `to` - 1 have no record.
    auto passed_over = [&](int last, int to) {
        for (int k = last + 1; needed && k < to; ++k)
            if (needed(k)) {
                std::fprintf(log, "   Error. in rd_pst ... no record of %s %d. \n", what, k);
                stop_at_line(ln, log);
            }
    };
    // Starting last at 0 makes 1 the lowest number accepted: a 0 gets through the integer reader
    // but fails the ascending test.
    for (int count = 0, last = 0;;) {
        rd_line(fp, ln, log);
        int no = get_param_int(ln, 1, -1, log, {number_name.c_str()});
        if (no == -1) {
            // Records that end before the mesh's last needed one: a post
            // file of a smaller model, or one whose last lines are lost.
            for (int k = last + 1; needed && k <= limit; ++k)
                if (needed(k)) {
                    char reader[96];
                    std::snprintf(reader, sizeof reader,
                                  "   Error. in rd_pst ... no record of %s %d. \n", what, k);
                    pb_stop_line(ln, reader,
                                 "the " + noun + " records end at " + noun + " " +
                                     std::to_string(last) + ", before " + noun + " " +
                                     std::to_string(k) + " of the " + std::to_string(limit) +
                                     " " + noun + "s of the mesh" +
                                     (mesh != nullptr ? std::string(" ") + mesh : std::string()) +
                                     ": the post file belongs to a smaller model, or its last "
                                     "lines are lost, at " + ln.file + ", line " +
                                     std::to_string(ln.number),
                                 log);
                }
            return;
        }
        // Records follow the mesh's order: a number that does not ascend, or
        // names nothing of the mesh, is a line lost or written twice; one
        // beyond the mesh's, a file of another model.
        if (++count > limit || no <= last || no > limit || !known(no)) {
            char reader[96];
            std::snprintf(reader, sizeof reader, "   Error. in rd_pst ... %s-format is illegal. \n",
                          what);
            std::string why;
            // The next number after the mesh's last is a longer file; a
            // jump beyond it may as well be a value read as a number.
            if (no > limit)
                why = "is beyond the " + std::to_string(limit) + " " + noun + "s of the mesh" +
                      (mesh != nullptr ? std::string(" ") + mesh : std::string()) +
                      (no == last + 1 ? ": the post file holds more " + noun +
                                            "s than the mesh, so it belongs to another model"
                                      : ": the post file holds " + noun +
                                            "s the mesh has not, so it belongs to another "
                                            "model, or a line is written twice or lost");
            else if (no <= last)
                why = "follows " + noun + " " + std::to_string(last) +
                      ": the numbers ascend, so a record is written twice or a value line is "
                      "lost";
            else
                why = "is no " + noun + " of the mesh";
            pb_stop_field(ln, 1, {number_name.c_str()}, why, log, reader);
        }
        // Gaps are allowed as long as nothing needed falls into them: from 4 to 7, numbers 5 and 6
        // are checked. This must come before last moves on, or the gap would be empty.
        passed_over(last, no);
        last = no;
        // Overwrites the line with the record number, which from here on exists only in no.
        rd_line(fp, ln, log);
        values(no);
    }
}

// The end of a failed run: one line on standard error, "modelprep: Error.
// ..." naming the file (and the line of a text input), then exit status 1.
#pragma once

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "domain_text.hpp"
#include "mt_scan.hpp"

// "Error. <message> in <file>." (file nullptr: the command line).
[[noreturn]] void mp_fail(const char* file, const char* fmt, ...)
    __attribute__((format(printf, 2, 3)));
// "Error. <what> at <file>, line <n>." for a text input; a line
// "<program>: <then>." follows it where then is given.
[[noreturn]] void mp_fail_at(const char* file, const MtScan& in, const char* what,
                             const char* then = nullptr);
// The same at a line the reader has passed.
[[noreturn]] void mp_fail_at_line(const char* file, long line, const char* what,
                                  const char* then = nullptr);
// "<program>: Warning. <message>." on standard error (modelprep keeps no
// log): the outputs are written but not to be trusted, and the run ends
// with exit status 2.
void mp_warn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// "<program>: <kind>. <message>." on standard error, the status unchanged
// (kind "Note"), or a line that goes on from the one before (kind nullptr).
void mp_say(const char* kind, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// A note kept for the end of a complete run ("Note. <message>.").
struct mp_model;
void mp_note(mp_model& m, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// A computed or binary value that is not finite ends the run.
void mp_check_finite(double v, const char* file, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

// Opens an input; failing that, "Error. Can't open <file>." ends the run.
FILE* mp_open_input(const char* file, const char* mode);
// Opens an output of the run as a result (an earlier file of the name
// removed first, this one removed again by a fatal end); failing that,
// "Error. Can't open <file> (<the system's reason>)." ends the run.
FILE* mp_open_output(const char* file, const char* mode);

// Whether t is one decimal number of the scanned form (an integer: digits
// alone), whatever its size.
bool mp_decimal_text(std::string_view t, bool integer);
// The fields of a line split at its commas, blanks around them dropped,
// without the empty ones a spreadsheet adds after a short row.
std::vector<std::string> mp_row_fields(const std::string& line);

// A field as a text input holds it, for the messages: its name and unit,
// where its text begins in the file and its line.
struct MpField {
    t_field_name name{};
    long long at = 0;
    long line = 0;
};

// A text input read row by row, field by field, in its scanned forms. A
// field that is no number of its form, or a value outside its domain, ends
// the run in the one form of the domain texts, the text as it stood in the
// file: `frequency (Hz) "50 Hz" is no number: a unit typed in the cell
// (the number alone is read) at Ana.csv, line 9.`. A row holds its fields
// and no more (the empty fields a spreadsheet adds after them are taken);
// a decimal comma or a semicolon among them is named, with how to save the
// file. The texts are read again from the file only when a check fails.
class MpText {
public:
    // A file in an encoding no reader takes (UTF-16, UTF-32) ends the run
    // here, before its first line. bare_exponent: the mesh text's
    // three-digit exponent form.
    MpText(MtScan& in, const char* file, bool bare_exponent = false);

    MtScan& in;
    const char* const file;
    // The line that follows every later failure where it has no line of its
    // own: a cause found before the read that fails.
    const char* hint = nullptr;
    // A cause that shows in the row that fails alone (a count that is off,
    // so that a row of another kind is read in its place): called with the
    // row's text where a failure has no line of its own and no hint; ""
    // for none.
    std::function<std::string(const std::string& row)> cause_of;

    // A row of `fields` fields named `name` (its fields come next).
    void row(const char* name, int fields);
    void set_row_fields(int fields) { row_due_ = fields; }
    // The reads of every value are inline; their failures are not.
    int i(t_field_name f)
    {
        int v = 0;
        const bool read = in.int_value(v);
        take(f, false);
        if (!read || !in.at_field_end())
            fail_number(true, read);
        return v;
    }
    double r(t_field_name f)
    {
        double v = 0.0;
        const bool read = in.real_value(v, bare_exponent_);
        take(f, true);
        if (!read || !in.at_field_end())
            fail_number(false, read);
        return v;
    }
    // A text field: the characters up to its comma or the line end.
    std::string text(t_field_name f);
    // The comma between two fields of the row; the line's end there is a
    // row of too few fields.
    void comma();
    // After the row's last field: the line ends, empty fields before it.
    void end_row();
    // The domain of the field read last; where: what the bound holds for
    // ("in a segment with steps").
    void at_least(double v, double lo, const char* where = nullptr);
    void at_most(double v, double hi, const char* where = nullptr);
    void above(double v, double lo, const char* where = nullptr);
    void within(long long v, long long lo, long long hi, const char* where = nullptr);

    // The field read last, while the reader stands after it.
    MpField last() const { return {field_, in.field_offset(), in.line()}; }
    // The field's text as it stood, for a message.
    std::string text_of(const MpField& f);
    // "<field> (<unit>) "<text>" <why> at <file>, line <line>." A row that
    // holds more fields than its own is named in its place: a shifted field
    // is then no cause of its own.
    [[noreturn]] void fail_field(const MpField& f, const std::string& why,
                                 const char* then = nullptr);
    [[noreturn]] void fail_field(const std::string& why) { fail_field(last(), why); }
    // As fail_field for the text field just read, quoted with the blanks
    // around it: they are part of a text field (" COIL" after ", ").
    [[noreturn]] void fail_text(const std::string& why);
    // A note on a legal value that is likely a slip, in the same form and
    // what is taken: "<field> "<text>" <why> at <file>, line <line>: <then>".
    std::string note_text(const MpField& f, const std::string& why, const std::string& then);
    // "<what> at <file>, line <line>." at the reader's line.
    [[noreturn]] void fail(const char* what, const char* then = nullptr)
    {
        mp_fail_at(file, in, what, after(then));
    }

private:
    struct Slot {
        t_field_name name;
        bool real;
    };
    void take(t_field_name f, bool real)
    {
        field_ = f;
        if (row_read_ == 0) {
            row_at_ = in.line_offset();
            row_line_ = in.line();
        }
        if (row_read_ < static_cast<int>(slots_.size()))
            slots_[static_cast<std::size_t>(row_read_)] = {f, real};
        ++row_read_;
    }
    [[noreturn]] void fail_number(bool integer, bool read);
    // A row of more fields than its own: a decimal comma that split a
    // number, or fields beyond it. Returns when the row holds no more.
    void fail_if_wide();
    [[noreturn]] void fail_row(const std::string& why);
    // The line after a failure: then, the hint, or the cause the row shows.
    const char* after(const char* then);
    std::string cause_;

    bool bare_exponent_;
    t_field_name field_{};
    const char* row_name_ = "line";
    int row_due_ = 0;
    int row_read_ = 0;
    long long row_at_ = 0;
    long row_line_ = 0;
    // The fields of the row as read; the last slot stands for the rest (a
    // B-H line's B values beyond it).
    std::array<Slot, 8> slots_{};
};

// Free-list input: values separated by blanks, tabs or commas; every item
// begins on a new line, its values may run over as many lines as it needs,
// and whatever follows its last value on its last line is ignored. An item
// that asks for no value still takes one line. Integers are decimal digits
// with an optional sign; reals are decimal with an optional exponent
// lettered E or D (no hex, "nan" or "inf"). Lines may end with CR LF; a
// byte-order mark before the file's first line is skipped.
#pragma once

#include <cstdio>
#include <string>

class FreeList {
public:
    enum class Status { ok, end, bad };

    // Reads from fp, which stays the caller's; `name` appears in messages.
    FreeList(FILE* fp, std::string name);

    // Starts the next item on the next line; false at the end of the text.
    bool begin_item();
    // Ends the current item: the rest of its last line is dropped.
    void end_item();
    // The next line whole, without its line end (a title); false at the end.
    bool whole_line(std::string& s);

    // The next value of the current item, going on to further lines.
    Status int_value(int& v);
    Status real_value(double& v);
    // Whether the current item's line holds another value. A reader whose
    // records are one line each asks before a value: past the line's end
    // the value would be taken from the next record.
    bool value_on_line() const;

    // The 1-based line of the last value or line read.
    long line() const { return line_; }
    // "<name>, line N: ..." for the last failed read.
    const std::string& error() const { return error_; }
    // The text of the last value read, as it stood (a message quotes it).
    const std::string& token() const { return token_; }
    // The line being read, without its line end.
    const std::string& line_text() const { return buf_; }

private:
    bool next_line();
    Status next_token(std::string& tok);
    Status fail(Status st, const std::string& what);

    FILE* fp_;
    std::string name_;
    std::string buf_;
    std::size_t pos_ = 0;
    bool open_ = false;
    long line_ = 0;
    std::string error_;
    std::string token_;
};

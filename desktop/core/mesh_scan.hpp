// Fast scanned input of a geometry file: the same forms as the front end's
// scanner (decimal numbers only, blanks and line ends skipped before a
// number, CR LF accepted, a byte-order mark before the first line skipped)
// without building a string per number, since a mesh of a million elements
// has millions of them.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class MeshScan {
public:
    // Reads from fp, which stays the caller's.
    explicit MeshScan(FILE* fp);

    // "%d": an int; a number beyond the int range fails.
    bool int_value(int& v);
    // "%lf": a finite double.
    bool real_value(double& v);
    // "%s": the next run of non-blank characters.
    bool token(std::string& s);

private:
    int peek()
    {
        if (pos_ == len_ && !fill())
            return EOF;
        return static_cast<unsigned char>(buf_[pos_]);
    }
    bool fill();
    // Makes at least n characters readable from pos_ unless the file ends
    // first, keeping the ones not yet read.
    void ahead(std::size_t n);
    void skip_blanks();
    // The end of a number's characters from pos_ in what is buffered;
    // false when the number may go on past the buffer. ok: its form is
    // that of a decimal number.
    bool real_span(const char*& end, bool& ok) const;
    bool real_value_slow(double& v);
    // Appends a run of digits to text; false when there is none.
    bool digits(std::string& text);

    FILE* fp_;
    std::vector<char> buf_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool eof_ = false;
    std::string text_;
};

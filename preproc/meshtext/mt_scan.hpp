// Scanned input of the front end's text files ("Model.msh", "Ana.csv",
// "Prop.csv") in the manner of the run-time library's formatted reads: a
// number skips blanks and line ends before it, a literal character of the
// form must come next. Numbers are decimal only (no hex, "nan" or "inf");
// lines may end with CR LF, and a byte-order mark before the file's first
// line is skipped. Every read returns false when the text does not
// fit its form; line() tells the 1-based line the reader stands on.
//
// For the messages, the reader keeps where the last field and the current
// line begin in the file, and reads that text again only when asked
// (text_at): nothing is kept per value.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class MtScan {
public:
    // Reads from fp, which stays the caller's.
    explicit MtScan(FILE* fp);

    // "%d": an int; a number beyond the int range fails.
    bool int_value(int& v);
    // "%lf": a finite double. With bare_exponent the mesh text's form of a
    // three-digit exponent without the letter E ("1.234560+100") is read too.
    bool real_value(double& v, bool bare_exponent = false);
    // A literal character of the form, which must come next.
    bool literal(char c);
    // "%s": the next run of non-blank characters.
    bool token(std::string& s);
    // The characters up to the next `stop`, which is consumed and not kept;
    // fails at the end of the text or when more than `max` characters come.
    bool chars_to(char stop, std::string& s, std::size_t max);
    // A whole line without its line end; fails only at the end of the text.
    bool whole_line(std::string& s);
    // The rest of the current line, its line end included.
    bool skip_line();

    // A field's text up to the next comma or the line end, not consumed
    // beyond it: a name or a text of the form.
    void field_text(std::string& s);

    // Whether the field read last ends where the reader stands: a comma, the
    // line end or the end of the text follows, or blanks before the line end.
    bool at_field_end()
    {
        const int c = peek();
        return c == ',' || c == '\n' || c == '\r' || c == EOF || blanks_to_line_end();
    }
    // After a row's last field: passes blanks and the empty fields a
    // spreadsheet adds to a short row (",,,"), and tells whether the line
    // ends there. Other text stays unread.
    bool at_row_end();

    // Whether only blanks and line ends are left (passed).
    bool at_text_end();
    // The line of the next field (blanks and line ends before it passed),
    // read again from the file; nothing of it is consumed.
    std::string line_ahead();

    long line() const { return line_; }
    // File offsets of the next byte, of the first byte of the field read
    // last (after the blanks before it) and of the current line.
    long long offset() const { return base_ + static_cast<long long>(pos_); }
    long long field_offset() const { return field_at_; }
    long long line_offset() const { return line_at_; }
    // The text at file offset `at` up to the next comma (to_comma) or the
    // line end (a CR before it dropped), read again from the file for a
    // message; "" where the file cannot be read there.
    std::string text_at(long long at, bool to_comma);
    // The encoding of the text's first bytes when it is none the readers
    // take (UTF-16, UTF-32 or NUL bytes: t_text_encoding), else nullptr.
    // Asked before the first read.
    const char* encoding();
    // Whether a byte-order mark comes next after blanks (which are passed):
    // inside the file it is three characters no form reads, and invisible
    // where a message quotes them.
    bool at_byte_order_mark();

private:
    // The reads of every character are inline: a mesh text is read a
    // character at a time.
    int peek() { return pos_ < len_ ? static_cast<unsigned char>(buf_[pos_]) : refill(); }
    int get()
    {
        const int c = peek();
        if (c != EOF) {
            ++pos_;
            if (c == '\n') {
                ++line_;
                line_at_ = offset();
            }
        }
        return c;
    }
    // The buffer read on from the file: the next byte, or EOF.
    int refill();
    // The byte k places ahead without reading it (0: peek()).
    int peek_at(std::size_t k);
    void skip_blanks();
    bool digits(std::string& out);
    // Blanks and then the line's end (or the text's) come next.
    bool blanks_to_line_end();

    FILE* fp_;
    std::vector<char> buf_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    long line_ = 1;
    long long base_ = 0;       // file offset of buf_[0]
    long long field_at_ = 0;
    long long line_at_ = 0;
};

// s with the bytes a terminal does not show made visible: a byte-order mark
// and the other invisible marks of UTF-8 (no-break and zero-width spaces,
// direction marks) as "<U+FEFF>", a control byte or a byte that is no UTF-8
// as "\xNN". Other text is kept.
std::string mt_visible(const std::string& s);
// What a message adds when the text it quotes holds a byte-order mark: ":
// a byte-order mark <U+FEFF> inside the file (...)"; empty otherwise.
std::string mt_bom_inside(const std::string& s);

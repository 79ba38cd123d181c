// Scanned input of the front end's text files ("Model.msh", "Ana.csv",
// "Prop.csv") in the manner of the run-time library's formatted reads: a
// number skips blanks and line ends before it, a literal character of the
// form must come next. Numbers are decimal only (no hex, "nan" or "inf");
// lines may end with CR LF, and a byte-order mark before the file's first
// line is skipped. Every read returns false when the text does not
// fit its form; line() tells the 1-based line the reader stands on.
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

    long line() const { return line_; }
    // Whether a byte-order mark comes next after blanks (which are passed):
    // inside the file it is three characters no form reads, and invisible
    // where a message quotes them.
    bool at_byte_order_mark();

private:
    int peek();
    // The byte k places ahead without reading it (0: peek()).
    int peek_at(std::size_t k);
    int get();
    void skip_blanks();
    bool digits(std::string& out);

    FILE* fp_;
    std::vector<char> buf_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    long line_ = 1;
};

// s with the bytes a terminal does not show made visible: a byte-order mark
// and the other invisible marks of UTF-8 (no-break and zero-width spaces,
// direction marks) as "<U+FEFF>", a control byte or a byte that is no UTF-8
// as "\xNN". Other text is kept.
std::string mt_visible(const std::string& s);
// What a message adds when the text it quotes holds a byte-order mark: ":
// a byte-order mark stands inside the file"; empty otherwise.
std::string mt_bom_inside(const std::string& s);

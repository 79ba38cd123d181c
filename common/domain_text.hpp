// One form for a field a reader refuses or notes, whichever family reads
// it (the parameter reader, the property texts, modelprep's tables,
// delmesh's input, post-processing's inputs):
//
//   <field> (<unit>) "<text>" <why> at <file>, line <line>.
//
//   frequency (Hz) "50 Hz" is no number: a unit typed in the cell at Ana.csv, line 9.
//   emissivity "80" above 1 at Ana.csv, line 15.
//
// The text is the field as it stood in the file, quoted, with what a
// terminal does not show made visible (visible_text.hpp). The line on
// standard error is this form; a log keeps its own word-for-word lines
// beside it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A field as the messages name it: "frequency", unit "Hz" (nullptr or ""
// for a field without a unit, as a count or an emissivity).
struct t_field_name {
    const char* name;
    const char* unit = nullptr;
};

// "<field> (<unit>) "<text>" <why>" and, where file is given, " at <file>,
// line <line>" (line <= 0: " in <file>"); no final period.
std::string t_domain_text(const t_field_name& field, std::string_view text, std::string_view why,
                          const char* file = nullptr, long line = 0);

// The why of a value outside a closed or open bound, the bound in %g:
// "below 0", "above 1", "not above 0" (a bound the value must pass), "not
// below 0", "outside 0 to 1000".
std::string t_why_below(double lo);
std::string t_why_above(double hi);
std::string t_why_not_above(double lo);
std::string t_why_not_below(double hi);
std::string t_why_outside(double lo, double hi);

// The why of a text that is no number (integer: an integer was due):
// "is no number" or "is no integer", and after a colon what the text shows
// where a likely cause is seen: a unit typed in the cell, a decimal comma,
// a semicolon, values parted by tabs or blanks in a comma file, quotes, a
// thousands separator, a hexadecimal or non-finite form, an empty field. A decimal text where an integer is due says so.
std::string t_why_no_number(std::string_view text, bool integer);

// The likely cause alone ("a unit typed in the cell", "a decimal comma (the
// decimal mark is a point)", ...), "" when none is seen.
const char* t_number_text_cause(std::string_view text, bool integer);

// The encoding of a text input's first bytes when it is none the readers
// take (UTF-8, its mark allowed): "UTF-16 (a byte-order mark FF FE)",
// "UTF-32 (...)", "UTF-16 without a byte-order mark (NUL bytes)", lines
// ended by CR alone (a CR with text after it and no LF in the bytes), or
// nullptr for a text the readers take. head: the file's first n bytes
// (64 or more where the file has them).
const char* t_text_encoding(const unsigned char* head, std::size_t n);

// The sentence a reader ends with for such a file: "<file> is saved as
// <encoding>: save it as UTF-8 (a spreadsheet's \"CSV UTF-8\"; the
// byte-order mark is allowed)".
std::string t_encoding_text(const char* file, const char* encoding);

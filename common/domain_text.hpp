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

// A Note in the same form, with what follows from it after a colon:
// "<field> (<unit>) "<text>" <why> at <file>, line <line>: <then>" (no
// colon where then is empty), no final period.
std::string t_note_text(const t_field_name& field, std::string_view text, std::string_view why,
                        const char* file, long line, std::string_view then);

// The why of a value outside a closed or open bound, the bound in %g:
// "below 0", "above 1", "not above 0" (a bound the value must pass), "not
// below 0", "outside 0 to 1000".
std::string t_why_below(double lo);
std::string t_why_above(double hi);
std::string t_why_not_above(double lo);
std::string t_why_not_below(double hi);
std::string t_why_outside(double lo, double hi);

// The why of a time step the solvers take for none (least: their zero
// tolerance), where the run has steps: "not above 1e-60 <where> (the
// solvers take a shorter step for none and solve the steady state)".
std::string t_why_step_too_short(double least, const char* where);

// The why of a number beyond its kind's range: "beyond the 32-bit integer
// range", "beyond the 64-bit real range".
const char* t_why_beyond_range(bool integer);

// The why of a text that is no number (integer: an integer was due):
// "is no number" or "is no integer", and after a colon what the text shows
// where a likely cause is seen (t_number_text_cause).
std::string t_why_no_number(std::string_view text, bool integer);

// The likely cause alone, "" when none is seen: a unit typed in the cell,
// values parted by tabs or blanks in a comma file, commas after a number,
// a decimal comma, a semicolon, a minus sign or dash of a word processor
// (U+2212, U+2013, U+2014, U+2012), quotes, a thousands separator (a point, a
// comma, an apostrophe, a no-break space), a hexadecimal or non-finite
// form, an exponent without digits, an empty field, what a terminal does
// not show (a byte-order mark inside the file, a no-break space, a control
// byte), a letter among the digits ("the letter O among its digits (a 0
// typed as O?)"); a decimal text where an integer is due.
std::string t_number_text_cause(std::string_view text, bool integer);

// The cause of a byte-order mark after the file's start (a file pasted
// onto another): "a byte-order mark <U+FEFF> inside the file (a reader
// skips one only before the file's first line)".
extern const char* const t_bom_inside_cause;

// The why of an element type the mesh readers take none of: "neither 203
// (a triangle) nor 204 (a quadrilateral)".
extern const char* const t_why_no_mesh_element;

// The why of a number field wider than its reader takes: "holds 10
// characters, more than the 9 of an integer field" ("a number field"),
// and after a colon the cause the text shows.
std::string t_why_too_wide(std::string_view text, int width, bool integer);

// The why of a decimal comma that a reader splitting fields at commas took
// for a separator, whole "50" and fraction "5": "is no number: a decimal
// comma (the decimal mark is a point, 50.5; a comma separates fields, so
// this reads as 50 and 5)".
std::string t_why_split_comma(std::string_view whole, std::string_view fraction);

// A spreadsheet of a comma locale seen in a whole line: "a semicolon as the
// field separator[ and a decimal comma] (<file> takes <separators> between
// fields and a point as the decimal mark)", separators as "blanks" or
// "blanks, tabs or commas"; "" for a line without a semicolon.
std::string t_semicolon_cause(std::string_view line, const char* file, const char* separators);

// What a line whose fields are separated by blanks holds in their place:
// "a tab is no separator", "a semicolon is no separator but part of a
// field" (", and the decimal mark is a point, not a comma" where a comma
// stands too), "a comma is no separator (nor a decimal mark)"; "" for none.
std::string t_separator_slip(std::string_view line);

// The advice after a refusal of a comma locale's slip in a comma-separated
// file: "<file> holds <semicolons between its fields, as a spreadsheet
// writes them | a decimal comma, as a spreadsheet writes it> where the
// language's decimal mark is a comma: save it with commas as separators
// and a point as the decimal mark".
std::string t_comma_locale_advice(const char* file, bool semicolons);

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

// The refusal of a value that the free-list reader (preproc/freelist) of
// probeval's post file and probeheat's three files could not read: the
// reader's message in the log, the value in the one form of a refused
// field after it and on standard error.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "domain_text.hpp"
#include "freelist.hpp"
#include "pb_line.hpp"
#include "pw_text_form.hpp"

// "      Error. <reader's message>" and "             <field> "<text>" <why>
// at <file>, line <n>." in the log; the form on standard error. integer:
// the value read was an integer.
[[noreturn]] inline void pb_list_refuse(const FreeList& fl, const char* file,
                                        const t_field_name& field, bool integer, FILE* log)
{
    const std::string& text = fl.token();
    const std::string& error = fl.error();
    std::string why;
    if (error.ends_with("is out of the integer range"))
        why = t_why_beyond_range(true);
    else if (error.ends_with("is out of the real range"))
        why = t_why_beyond_range(false);
    else
        why = pw_why_no_number(text, integer, fl.current_line(), file,
                               pw_separators::blanks_tabs_commas);
    pb_fail_form(log, error, t_domain_text(field, text, why, file, fl.line()));
}

// A decimal comma that joins two of the first `due` values of the line
// last read (pb_joined_value): "      Error. <the value in the one form>."
// in the log and on standard error. field(k) names value k with its unit
// ("Bx (T)").
inline void pb_list_refuse_joined(const FreeList& fl, int due, const char* file, FILE* log,
                                  const std::function<std::string(int k)>& field)
{
    const std::string& line = fl.current_line();
    const std::vector<std::pair<int, int>> spans = pw_field_spans(line, " \t,");
    const int k = pb_joined_value(line, spans, due);
    if (k >= 0)
        pb_fail_error(log,
                      pb_joined_form(line, spans, k, {field(k).c_str()}, file, fl.line()) + ".");
}

// The layout checks every reader of the mesh text ("Model.msh") makes, and
// their messages, so that the readers refuse the same lines in the same
// words. A message leaves out the reader's " at <file>, line <l>.". kind:
// "node" or "element".
#pragma once

#include <string>

// A node or element line whose number is not its position: every reader
// numbers by position, so it would be read as another record than the
// user wrote. "<kind> number <n> is not its position <k> in the list:
// number the lines 1, 2, 3, ... in order".
std::string mt_number_off(const char* kind, long long number, long long position);
// The section end where line `lines` + 1 of the section is due: the count
// of line 4 is above the number of lines.
std::string mt_count_above(const char* kind, long long count, long long lines);
// Another line where the section end is due after `count` lines: the count
// of line 4 is below the number of lines (the rest would be dropped).
std::string mt_count_below(const char* kind, long long count);
// Whether the line is the section end "-1" (blanks around it allowed).
bool mt_is_section_end(const std::string& line);

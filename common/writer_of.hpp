// Which program of the suite writes a fixed-name file, for the line after
// "Can't open <file>.": a step skipped, or one that refused its input,
// leaves the next step without the file, and the reader names the step.
#pragma once

#include <string>

// The line after "Can't open <file>." for a file that is not there (no
// trailing period): another case of the name in its folder ("names are
// case-sensitive: the folder holds ana.csv, not Ana.csv"), or the program
// that writes it ("as-felm-struct.tmp is written by satmag-n1, satmag or
// harmsolv: run satmag-n1 first"; a master input the user may write names
// no step: "... is written by modelprep (from Ana.csv, Prop.csv and
// Model.msh) or by hand"); "" when neither is known.
std::string t_missing_file_hint(const char* file);

// The second of those alone: "<file> is written by ...", "" for a file of
// no listed writer.
std::string t_writer_hint(const char* file);

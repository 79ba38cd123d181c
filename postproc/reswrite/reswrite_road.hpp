// reswrite: the Joule-loss total for the front end and the viewer's result
// file. Every error ends the run at once with exit status 1 and its one line
// on standard error (reswrite keeps no log).
#pragma once

#include <cstdio>
#include <string>

// One run in the current folder: "losscalcPj.log", then "Model_post.pst".
int reswrite_run();

// Line 30 of "losscalc.log" into "losscalcPj.log" ("% 1.5E"). When the log
// holds no total (missing, short, or a line 30 that is not two words and a
// decimal number) no "losscalcPj.log" is left, so an earlier run's total
// cannot pass for this one's.
void rw_wr_pj_log();

// "Model_post.pst" from the title of "Ana.csv", the counts of "Model.msh"
// and the node and element result files.
void rw_wr_post_file();

// The next line of fp without its line end (LF or CR LF), nor the
// byte-order mark before the file's first line; false at the end of the
// file.
bool rw_read_line(FILE* fp, std::string& line);

// Two words and a decimal number, as a line is scanned with "%s%s%lf"
// (the number must be the whole third word); false when the line is not so.
bool rw_scan_total(const std::string& line, double& value);

// The element and node counts of a count line "E<c>N..." ("%d%c%d");
// false when it does not scan.
bool rw_scan_counts(const std::string& line, long long& elems, long long& nodes);
// The count that a count line which does not scan fails at, in the one
// form of a refused field: `element count E "x" is no integer at
// Model.msh, line 4`.
std::string rw_count_refusal(const std::string& line);

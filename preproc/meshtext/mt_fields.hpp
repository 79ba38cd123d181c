// Field and line forms of the mesh text ("Model.msh") and the value text.
//
// Integer field: right-aligned in 5 columns. Real field: 14 columns, seven
// significant digits in exponent form ("  1.234560E+01"); an exponent of
// three digits drops the letter E ("  1.234560+100"). Numbers too wide for
// their field widen it, so comma-separated readers still read them.
#pragma once

#include <cstdio>
#include <span>
#include <string>

// The 5-column integer field.
std::string mt_int_field(int v);
// The 14-column real field.
std::string mt_real_field(double v);

// "TITL", "MSIZ", "GRID", "CONC", "GVAL", "EVAL" alone on a line.
void mt_wr_keyword(FILE* fp, const char* keyword);
// The section end: -1 as an integer field alone on its line.
void mt_wr_section_end(FILE* fp);
// The title padded with blanks (or cut) to exactly 80 columns.
void mt_wr_title(FILE* fp, const std::string& title);
// The count line: 12 integer fields separated by commas. Readers take the
// element count (field 1) and the node count (field 2).
void mt_wr_count_line(FILE* fp, std::span<const int, 12> fields);
// The count line as delmesh fills it.
void mt_wr_mesh_counts(FILE* fp, int nelem, int nnode, int nloop);
// A node line: number, x, y and the constant z ",0".
void mt_wr_node_line(FILE* fp, int nog, double x, double y);
// An element line: number, type (203 or 204), region, the 3 or 4 nodes and
// the constant 1, comma-separated.
void mt_wr_elem_line(FILE* fp, int noe, int type, int region, std::span<const int> nodes);
// A value line: four real fields separated by commas.
void mt_wr_value_line(FILE* fp, double v1, double v2, double v3, double v4);

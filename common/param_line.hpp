// Parameter-line reader: every text input of the suite is read through it.
//
// A line (at most 100 characters and its newline; a CR directly before the
// newline belongs to the line end; a byte-order mark before the file's first
// line is no part of it) is split into at most 10 blank-separated
// fields. Field k occupies columns is[k] .. ie[k]-1 of the line buffer.
// Every violation logs its message and the offending line and ends the run.
#pragma once

#include <cstdio>

inline constexpr int t_param_line_len = 101;   // buffer size, newline included
inline constexpr int t_param_max_fields = 10;
inline constexpr int t_param_int_width = 9;
inline constexpr int t_param_dbl_width = 17;

// Reads the next line of `in` into line[0..100] and returns the number of
// fields (0 to 10). is, ie: output, size 10.
int t_rd_param_line(char* line, int* is, int* ie, FILE* in, FILE* log);

// Field ip (1-based) of the line as an int32 within [lo, hi].
int t_get_param_int(const char* line, const int* is, const int* ie, int ip,
                    int naprm, int lo, int hi, FILE* log);

// Field ip (1-based) of the line as a double within [lo, hi].
double t_get_param_dbl(const char* line, const int* is, const int* ie, int ip,
                       int naprm, double lo, double hi, FILE* log);

// Field ip as a double within its domain [lo, hi] (a unit, a sign): outside
// it "      Error. <name> <value> below <lo>. ip = <ip> " (or "above <hi>")
// and the line, so that the stop names the field, the value and the bound
// besides the file and the line.
double t_get_param_dbl_in(const char* line, const int* is, const int* ie, int ip,
                          int naprm, double lo, double hi, const char* name, FILE* log);

// Field ip as an int within its domain [lo, hi], named as the double above.
int t_get_param_int_in(const char* line, const int* is, const int* ie, int ip, int naprm,
                       int lo, int hi, const char* name, FILE* log);

// "      Error. <name> <value> <domain>. ip = <ip> " and the line echo: for a
// domain that is no closed range (a time step above 0).
[[noreturn]] void t_stop_param_domain(const char* line, int ip, const char* name, double value,
                                      const char* domain, FILE* log);

// Echoes the line after "             at line : " and ends the run.
[[noreturn]] void t_stop_at_line(const char* line, FILE* log);

// "      Error. no. of parameters is illegal." and the line echo; a line that
// holds a tab says that a tab is no separator.
[[noreturn]] void t_stop_param_count(const char* line, FILE* log);

// One line with its field table, for readers that keep them together.
struct t_param_line {
    char line[t_param_line_len];
    int is[t_param_max_fields];
    int ie[t_param_max_fields];
    int naprm = 0;

    // Reads the next line; returns the field count.
    int read(FILE* in, FILE* log)
    {
        naprm = t_rd_param_line(line, is, ie, in, log);
        return naprm;
    }
    // Reads the next line and requires exactly `count` fields.
    void read_count(FILE* in, FILE* log, int count)
    {
        if (read(in, log) != count)
            t_stop_param_count(line, log);
    }
    int get_int(int ip, int lo, int hi, FILE* log) const
    {
        return t_get_param_int(line, is, ie, ip, naprm, lo, hi, log);
    }
    double get_dbl(int ip, double lo, double hi, FILE* log) const
    {
        return t_get_param_dbl(line, is, ie, ip, naprm, lo, hi, log);
    }
    int get_int_in(int ip, int lo, int hi, const char* name, FILE* log) const
    {
        return t_get_param_int_in(line, is, ie, ip, naprm, lo, hi, name, log);
    }
    double get_dbl_in(int ip, double lo, double hi, const char* name, FILE* log) const
    {
        return t_get_param_dbl_in(line, is, ie, ip, naprm, lo, hi, name, log);
    }
};

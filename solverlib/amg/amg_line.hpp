// Free-layout log lines: one leading blank, then the items in order, a text
// unchanged, a number in its default field (int 12 characters, double 25,
// float 16), cut to the line's capacity; orx_dbg drops the trailing blanks.
#pragma once

#include <cstddef>

class amg_free_line {
public:
    explicit amg_free_line(std::size_t cap = 128);
    amg_free_line& text(const char* s);
    amg_free_line& num(int v);
    amg_free_line& num(double v);
    amg_free_line& num(float v);
    const char* str() const { return buf_; }
    // Hands the line to orx_dbg.
    void log() const;

private:
    void put(const char* s);
    char buf_[1024];
    std::size_t cap_;
    std::size_t len_ = 0;
};

// One line formatted by printf rules (at most 127 characters), to orx_dbg.
void amg_format_line(const char* format, ...) __attribute__((format(printf, 1, 2)));
// log10 with -300 for 0 (the trap would take log10(0)).
double amg_log10(double v);

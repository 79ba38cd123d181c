// The input writers' file handling: any failure ends the writer, naming the
// program and the file, so a benchmark never times a half-written model.
#pragma once

#include <cstdio>
#include <cstdlib>

inline FILE* bench_open_out(const char* name, const char* mode = "w")
{
    FILE* fp = std::fopen(name, mode);
    if (fp == nullptr) {
        std::perror(name);
        std::exit(1);
    }
    return fp;
}

inline void bench_close_out(FILE* fp, const char* prog, const char* name)
{
    if (std::ferror(fp) != 0 || std::fclose(fp) != 0) {
        std::fprintf(stderr, "%s: writing %s failed\n", prog, name);
        std::exit(1);
    }
}

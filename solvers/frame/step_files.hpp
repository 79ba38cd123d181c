// Opening and closing the files of one step.
#pragma once

#include <cstdio>
#include <initializer_list>

#include "log_lines.hpp"
#include "written_files.hpp"

// An optional file of a step: opened only when its switch is on.
inline FILE* t_open_step_file_if(bool on, const char* name, const char* mode, FILE* log)
{
    return on ? t_open_or_fail(name, mode, log) : nullptr;
}

// Closes the files a step was given (optional ones may be nullptr); a
// failed write of an output ends the run.
inline void t_close_step_files(std::initializer_list<FILE*> files, FILE* log)
{
    for (FILE* f : files)
        t_close_file(f, log);
}

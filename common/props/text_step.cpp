/*
 * Runs one conversion step between two files it opens and closes itself, the text as input and the
 * struct file as output.
 */
#include "log_lines.hpp"
#include "made_from.hpp"
#include "written_files.hpp"
#include "props/props_steps.hpp"

void t_run_text_step(const cntl& c, const char* name, t_text_step step,
                     const char* text, const char* tmp, FILE* log)
{
    t_log_func(log, name);
    // The struct file is made from its text alone.
    const t_record_sources of_text;
    FILE* in = t_open_or_fail(text, "r", log);
    // Opening a result removes the file already under tmp, so the text is opened first.
    FILE* out = t_open_result(tmp, "wb", log);
    step(c, in, out, log);
    t_close_file(in, log);
    t_close_file(out, log);
}

// Helpers of the property and fixed-condition tests: little-endian byte
// strings written by hand, runs of a text step in a child process, and an
// output stream that fails after a given number of bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "cntl.hpp"
#include "props/props_steps.hpp"
#include "struct_bytes.hpp"
#include "work_folder.hpp"

namespace props_test {

using selka_test::Outcome;
using selka_test::run_captured;
using selka_test::WorkFolder;

using selka_test::Bytes;
using selka_test::f64_at;
using selka_test::i32_at;

// Limits roomy enough for the small fixtures; a planar model.
inline cntl base_cntl()
{
    cntl c;
    c.maxnog = 20;
    c.maxprp = 10;
    c.maxedg = 10;
    c.isw_dim = 0;
    c.eps_zero = 1e-60;
    c.rad = t_cntl_rad;
    return c;
}

// A write stream over "out.tmp" that takes `budget` bytes and then fails.
struct Budget {
    FILE* file;
    std::size_t left;
};

inline FILE* budget_sink(std::size_t budget)
{
    auto* b = new Budget{std::fopen("out.tmp", "wb"), budget};
    cookie_io_functions_t io{};
    io.write = [](void* cookie, const char* buf, std::size_t size) -> ssize_t {
        auto* b = static_cast<Budget*>(cookie);
        std::size_t n = size < b->left ? size : b->left;
        b->left -= n;
        return static_cast<ssize_t>(std::fwrite(buf, 1, n, b->file));
    };
    io.close = [](void* cookie) -> int {
        auto* b = static_cast<Budget*>(cookie);
        std::fclose(b->file);
        delete b;
        return 0;
    };
    FILE* fp = fopencookie(b, "w", io);
    std::setvbuf(fp, nullptr, _IONBF, 0);
    return fp;
}

struct StepRun {
    Outcome outcome;
    std::string out;    // the struct file as written
};

// Writes `text` as the step's input and runs the step in a child; with a
// budget the struct file accepts only that many bytes.
inline StepRun run_step(t_text_step step, const cntl& c, const std::string& text,
                        long budget = -1)
{
    WorkFolder wf;
    wf.write("in.txt", text);
    Outcome o = run_captured(wf.path(), [&](FILE* log) {
        FILE* in = std::fopen("in.txt", "r");
        FILE* out = budget < 0 ? std::fopen("out.tmp", "wb")
                               : budget_sink(static_cast<std::size_t>(budget));
        step(c, in, out, log);
        std::fclose(in);
        std::fclose(out);
    });
    return {o, wf.exists("out.tmp") ? wf.read("out.tmp") : std::string()};
}

// The two lines every reader logs first.
inline std::string head_log(const char* func, const char* text)
{
    return std::string("    === in func. ") + func + " ===\n        Now, reading " + text +
           ". \n";
}

// The parameter reader's stop: message and line echo.
inline std::string stop_log(const std::string& message, const std::string& line)
{
    return message + "             at line : " + line + "\n";
}

inline const std::string count_msg = "      Error. no. of parameters is illegal.\n";

inline std::string int_bound_msg(int ip)
{
    return "      Error. integer parameter over the limit. ip = " + std::to_string(ip) + " \n";
}

inline std::string end_data_log(const std::string& first, const char* counter, const char* limit)
{
    return first + "             There is no end-data(" + counter + "=0),\n" +
           "             or, " + limit + " is too small.\n";
}

// A text step and the names it logs and writes.
struct StepId {
    const char* func;
    t_text_step step;
    const char* text_name;
    const char* tmp_name;
};

// An input converted to the hand-computed bytes of its struct file.
struct ExactCase {
    const char* what;
    const StepId* id;
    std::string text;
    std::string bytes;
    std::string notes = "";   // the log's Note lines after its head
};

inline void expect_exact(std::span<const ExactCase> cases)
{
    for (const ExactCase& ec : cases) {
        StepRun r = run_step(ec.id->step, base_cntl(), ec.text);
        EXPECT_EQ(r.outcome.status, 0) << ec.what << "\n" << r.outcome.log;
        EXPECT_EQ(r.outcome.log, head_log(ec.id->func, ec.id->text_name) + ec.notes)
            << ec.what;
        EXPECT_EQ(r.out, ec.bytes) << ec.what;
    }
}

// An input line the parameter reader stops at, and the bytes written before.
struct StopCase {
    const char* what;
    const StepId* id;
    std::string text;
    std::string message;
    std::string line;     // the line echoed
    std::size_t bytes;
    std::string form = "";   // the one form of a refused field, "" none
};

// The one form's log line after the echo: the field as the file holds it
// ("in.txt"), line `line`.
inline std::string form_line(const std::string& form, int line)
{
    return "             " + form + " at in.txt, line " + std::to_string(line) + ".\n";
}

inline void expect_stops(std::span<const StopCase> cases)
{
    for (const StopCase& sc : cases) {
        StepRun r = run_step(sc.id->step, base_cntl(), sc.text);
        EXPECT_EQ(r.outcome.status, 1) << sc.what;
        EXPECT_EQ(r.outcome.log,
                  head_log(sc.id->func, sc.id->text_name) + stop_log(sc.message, sc.line) +
                      (sc.form.empty() ? "" : "             " + sc.form + ".\n"))
            << sc.what;
        EXPECT_EQ(r.out.size(), sc.bytes) << sc.what;
    }
}

} // namespace props_test

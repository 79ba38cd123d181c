// Helpers of the input splitter tests: the master control file as twelve
// editable lines, runs of the built inpsplit, and in-process runs of its
// readers.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <sstream>
#include <string>

#include "../common/props_fixture.hpp"
#include "cntl.hpp"
#include "struct_bytes.hpp"
#include "work_folder.hpp"

namespace inpsplit_test {

using selka_test::Bytes;
using selka_test::bin_dir;
using selka_test::Outcome;
using selka_test::run_captured;
using selka_test::WorkFolder;

// "t-cntl-data.txt" line by line (index 0 is line 1). The defaults: a planar
// harmonic analysis, ICCG, no conversions, B-H iteration and time steps set.
struct MasterCntl {
    std::array<std::string, 12> lines = {
        "2 0",                       // kind, dimension
        "10 10 0 0 5 3",             // maxnog maxfelm maxbelm maxcelm maxprp maxtdat
        "100 10 10 1",               // maxndim maxnzero maxedg iswnumb
        "0 0 0 0 0 0 0",             // conversion switches
        "0 0 0 0 0 0 0",             // isproptv ... iswpropcp
        "1 1",                       // isw_solv iopt_solv
        "1000 2",                    // iskylin max_matdiv
        "100 1e-8 1.1 1 2 0.5",      // itmax eps acc lop1 lu0sw rto
        "1 1e-10",                   // zero-tolerance switch and value
        "5 1e-4 1 0.5",              // itmax_bh eps_bh iswconv_bh coef_bh
        "3 0.25 1 -2",               // nsteps delta_t istep_restart time_start
        "50",                        // frequency
    };

    MasterCntl& set(int line, const std::string& text)
    {
        lines.at(line - 1) = text;
        return *this;
    }
    std::string text() const
    {
        std::string s;
        for (const std::string& l : lines)
            s += l + "\n";
        return s;
    }
};

// A double as a text field: ten significant digits, within the field width.
inline std::string num(double v)
{
    std::ostringstream s;
    s.precision(10);
    s << v;
    return s.str();
}

// Writes the control file and runs inpsplit in the folder; returns the exit
// status.
inline int run_inpsplit(WorkFolder& wf, const MasterCntl& m)
{
    wf.write("t-cntl-data.txt", m.text());
    return wf.run((bin_dir() / "inpsplit").string());
}

// The log of a run as far as the control file is read.
inline const std::string log_head =
    "\n  KORU-SUITE  <inpsplit> Apr.2006\n\n    === Now, reading t-cntl-data.txt ===\n";

// Limits roomy enough for the reader fixtures; a planar model.
inline cntl reader_cntl()
{
    cntl c = props_test::base_cntl();
    c.maxbelm = 10;
    c.maxcelm = 10;
    return c;
}

// A reader run in a child: `text` as its input "in.txt", its output
// "out.tmp" (or a stream that takes only `budget` bytes).
struct ReaderRun {
    Outcome outcome;
    std::string out;
};
using reader_fn = std::function<void(FILE* in, FILE* out, FILE* log)>;

inline ReaderRun run_reader(const reader_fn& fn, const std::string& text, long budget = -1)
{
    WorkFolder wf;
    wf.write("in.txt", text);
    Outcome o = run_captured(wf.path(), [&](FILE* log) {
        FILE* in = std::fopen("in.txt", "r");
        FILE* out = budget < 0 ? std::fopen("out.tmp", "wb")
                               : props_test::budget_sink(static_cast<std::size_t>(budget));
        fn(in, out, log);
        std::fclose(in);
        std::fclose(out);
    });
    return {o, wf.exists("out.tmp") ? wf.read("out.tmp") : std::string()};
}

// The two lines every reader logs first.
inline std::string reader_head(const char* func, const char* text)
{
    return props_test::head_log(func, text);
}

} // namespace inpsplit_test

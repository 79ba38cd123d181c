// What a user sees on the terminal of the post-processing programs: an
// argument a program does not take prints its usage and leaves the folder
// alone; a missing input or a bad line prints one line on standard error
// naming the program, the error, the file and line and the log, and leaves
// no result.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../honest/post_runs.hpp"
#include "terminal_tables.hpp"

using post_runs::PostRun;
using selka_test::WorkFolder;

namespace {

// The program's arguments with `extra` put in the first place or added.
std::vector<std::string> with(const PostRun& p, const std::string& extra, bool in_place)
{
    std::vector<std::string> a = p.args;
    if (in_place && !a.empty())
        a[0] = extra;
    else
        a.push_back(extra);
    return a;
}

// The one stderr line of a fatal end: program, error text, log.
void expect_fatal_line(const PostRun& p, const std::string& err, const std::string& error,
                       const std::string& where)
{
    const std::string head = std::string(p.program) + ": ";
    EXPECT_EQ(err.rfind(head, 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;   // one line
    EXPECT_NE(err.find(error), std::string::npos) << err;
    if (!where.empty()) {
        EXPECT_NE(err.find(where), std::string::npos) << err;
    }
    if (p.log != nullptr)
        EXPECT_NE(err.find(std::string("(log ") + p.log + ")"), std::string::npos) << err;
    else
        EXPECT_EQ(err.find("(log "), std::string::npos) << err;
}

} // namespace

std::vector<std::string> post_terminal_programs()
{
    return names_of(post_runs::post_runs(), &PostRun::program);
}

TEST(TerminalPost, RefusedArgumentsPrintUsageAndTouchNothing)
{
    for (const PostRun& p : post_runs::post_runs()) {
        const bool paths = !p.args.empty();
        struct Form {
            std::vector<std::string> args;
            const char* why;   // nullptr: the usage alone
        };
        std::vector<Form> forms = {{with(p, "--help", true), nullptr},
                                   {with(p, "-v", true), "unknown"}};
        if (paths) {
            // A wrong count, and an output that is one of the inputs.
            std::vector<std::string> fewer(p.args.begin(), p.args.end() - 1);
            forms.push_back({fewer, "arguments, not"});
            forms.push_back({with(p, "extra", false), "arguments, not"});
            std::vector<std::string> same = p.args;
            same[1] = same[0];
            forms.push_back({same, "is also an input"});
        } else {
            forms.push_back({{"input.txt"}, "unknown argument input.txt"});
        }
        for (const Form& f : forms) {
            SCOPED_TRACE(std::string(p.program) + " " + f.args.front());
            WorkFolder wf;
            p.write(wf);
            if (p.log != nullptr)
                wf.write(p.log, "old log\n");
            for (const std::string& out : p.outputs)
                if (!wf.exists(out))
                    wf.write(out, "an earlier run's\n");
            const auto before = wf.contents();
            EXPECT_EQ(wf.run(p.program, f.args), 1);
            const std::string& err = wf.stderr_text();
            EXPECT_EQ(err.rfind(std::string("usage: ") + p.program + (paths ? " " : "\n"), 0),
                      0u)
                << err;
            EXPECT_NE(err.find("README.md"), std::string::npos) << err;
            if (f.why != nullptr)
                EXPECT_NE(err.find(f.why), std::string::npos) << err;
            else
                EXPECT_EQ(err.find(std::string(p.program) + ": "), std::string::npos) << err;
            // probeval2 and probeheat2 keep their line on standard output.
            const bool says_illegal = p.args.size() == 6;
            EXPECT_EQ(wf.stdout_text(), says_illegal ? "Error. argument is illegal. \n" : "");
            EXPECT_EQ(wf.contents(), before);
        }
    }
}

TEST(TerminalPost, MissingInputAndBadLineEndWithOneLine)
{
    for (const PostRun& p : post_runs::post_runs()) {
        SCOPED_TRACE(p.program);
        // The input the program cannot do without is missing.
        {
            WorkFolder wf;
            p.write(wf);
            std::filesystem::remove(wf.file(p.first_input));
            const std::set<std::string> inputs = wf.files();
            EXPECT_EQ(wf.run(p.program, p.args), 1);
            expect_fatal_line(p, wf.stderr_text(), p.first_open_error, "");
            std::set<std::string> left = inputs;
            if (p.log != nullptr)
                left.insert(p.log);
            EXPECT_EQ(wf.files(), left);
        }
        // A text input with one bad line (losssum reads none: its power
        // file cut inside a record).
        {
            WorkFolder wf;
            p.write(wf);
            std::string error;
            if (p.bad_file.empty()) {
                wf.write("pw-eresl-struct.tmp", post_runs::pw(1, 4.0).substr(0, 30));
                error = "Error. in pw-eresl-struct.tmp(r).";
            } else {
                wf.write(p.bad_file, p.bad_text);
            }
            const std::set<std::string> inputs = wf.files();
            EXPECT_EQ(wf.run(p.program, p.args), 1);
            expect_fatal_line(p, wf.stderr_text(), error, p.where);
            // Nothing but the inputs and the logs; coilcalc's labelled file
            // keeps its banner.
            for (const std::string& f : wf.files_besides(inputs))
                EXPECT_TRUE(f.ends_with(".log") || f == "fort.16" || f == "fort.17" ||
                            f == "made-from.txt" || (p.log != nullptr && f == p.log))
                    << f;
        }
    }
}

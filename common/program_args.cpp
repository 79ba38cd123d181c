/*
 * Checks the command line of a program and ends the process with a usage text when it does not
 * fit. The three checks return silently when all is well; otherwise each builds its complaint and
 * hands it to t_exit_usage, the common way out with status 1. They stop at the first problem
 * found, so a run reports one complaint at most.
 */
#include "program_args.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "written_files.hpp"

namespace {

const char* program_name(char** argv)
{
    const char* slash = std::strrchr(argv[0], '/');
    return slash != nullptr ? slash + 1 : argv[0];
}

bool asks_for_help(const char* arg)
{
    return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0;
}

// "-1" is a number (modelprep's thermal mode); "-x" and "--x" are options.
bool is_option(const char* arg)
{
    if (arg[0] != '-')
        return false;
    // A lone "-" has no digits to test and counts as an option.
    if (arg[1] == '\0')
        return true;
    // "-12" runs through to the end and stays a value, but "-1.5" stops at the point and "-1e3" at
    // the e, so both count as options.
    for (const char* c = arg + 1; *c != '\0'; ++c)
        if (*c < '0' || *c > '9')
            return true;
    return false;
}

// "0 or 2", "4".
std::string counts_text(std::initializer_list<int> counts)
{
    std::string text;
    std::size_t k = 0;
    for (int n : counts) {
        // For counts 0, 2, 4 the separators are ", " before 2 and " or " before 4: "0, 2 or 4".
        if (k > 0)
            text += k + 1 == counts.size() ? " or " : ", ";
        text += std::to_string(n);
        ++k;
    }
    return text;
}

} // namespace

void t_exit_usage(char** argv, const char* synopsis, const char* usage, const char* complaint,
                  const char* refused)
{
    const char* name = program_name(argv);
    if (refused != nullptr) {
        std::fputs(refused, stdout);
        // Standard output may be buffered; flushing here puts the refusal ahead of the usage when
        // both streams share a terminal.
        std::fflush(stdout);
    }
    if (synopsis[0] != '\0')
        std::fprintf(stderr, "usage: %s %s\n%s", name, synopsis, usage);
    else
        std::fprintf(stderr, "usage: %s\n%s", name, usage);
    if (complaint != nullptr)
        std::fprintf(stderr, "%s: %s\n", name, complaint);
    std::exit(1);
}

void t_check_no_args(int argc, char** argv, const char* usage)
{
    if (argc <= 1)
        return;
    const std::string complaint = std::string("unknown argument ") + argv[1];
    t_exit_usage(argv, "", usage, asks_for_help(argv[1]) ? nullptr : complaint.c_str());
}

void t_check_args(int argc, char** argv, std::initializer_list<int> counts, const char* synopsis,
                  const char* usage, const char* refused)
{
    // Options are looked at before the count, so "--help" beside a wrong number of arguments still
    // gives the usage without a complaint. The leftmost match decides: "-x --help" complains of
    // -x.
    for (int k = 1; k < argc; ++k) {
        if (asks_for_help(argv[k]))
            t_exit_usage(argv, synopsis, usage, nullptr, refused);
        if (is_option(argv[k])) {
            const std::string complaint = std::string("unknown option ") + argv[k];
            t_exit_usage(argv, synopsis, usage, complaint.c_str(), refused);
        }
    }
    for (int n : counts)
        if (argc - 1 == n)
            return;
    const std::string complaint =
        "takes " + counts_text(counts) + " arguments, not " + std::to_string(argc - 1);
    t_exit_usage(argv, synopsis, usage, complaint.c_str(), refused);
}

void t_check_outputs(char** argv, const std::vector<const char*>& inputs,
                     const std::vector<const char*>& outputs, const char* synopsis,
                     const char* usage, const char* refused)
{
    for (auto out = outputs.begin(); out != outputs.end(); ++out) {
        for (const char* in : inputs)
            if (t_same_file(*out, in)) {
                const std::string why = std::string("the output ") + *out + " is also an input";
                t_exit_usage(argv, synopsis, usage, why.c_str(), refused);
            }
        // Starting after out compares each pair once and never an output with itself.
        for (auto other = out + 1; other != outputs.end(); ++other)
            if (t_same_file(*out, *other)) {
                const std::string why = std::string("two outputs are ") + *out;
                t_exit_usage(argv, synopsis, usage, why.c_str(), refused);
            }
    }
}

#include "program_args.hpp"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* program_name(char** argv)
{
    const char* slash = std::strrchr(argv[0], '/');
    return slash != nullptr ? slash + 1 : argv[0];
}

bool is_help(const char* arg)
{
    return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0;
}

bool is_option(const char* arg)
{
    return arg[0] == '-' &&
           (arg[1] == '-' || std::isalpha(static_cast<unsigned char>(arg[1])) != 0);
}

} // namespace

void t_check_no_args(int argc, char** argv, const char* usage)
{
    if (argc <= 1)
        return;
    const char* name = program_name(argv);
    std::fprintf(stderr, "usage: %s\n%s", name, usage);
    if (!is_help(argv[1]))
        std::fprintf(stderr, "%s: unknown argument %s\n", name, argv[1]);
    std::exit(1);
}

void t_refuse_args(char** argv, const char* synopsis, const char* usage, const char* why,
                   const char* refused)
{
    const char* name = program_name(argv);
    if (refused != nullptr) {
        std::fputs(refused, stdout);
        std::fflush(stdout);
    }
    std::fprintf(stderr, "usage: %s %s\n%s", name, synopsis, usage);
    if (why != nullptr)
        std::fprintf(stderr, "%s: %s\n", name, why);
    std::exit(1);
}

void t_check_args(int argc, char** argv, int count, const char* synopsis, const char* usage,
                  const char* refused)
{
    for (int k = 1; k < argc; ++k) {
        if (is_help(argv[k]))
            t_refuse_args(argv, synopsis, usage, nullptr, refused);
        if (is_option(argv[k])) {
            const std::string why = std::string("unknown option ") + argv[k];
            t_refuse_args(argv, synopsis, usage, why.c_str(), refused);
        }
    }
    if (argc - 1 != count) {
        const std::string why = "takes " + std::to_string(count) + " arguments, not " +
                                std::to_string(argc - 1);
        t_refuse_args(argv, synopsis, usage, why.c_str(), refused);
    }
}

#include "program_args.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void t_check_no_args(int argc, char** argv, const char* usage)
{
    if (argc <= 1)
        return;
    const char* slash = std::strrchr(argv[0], '/');
    const char* name = slash != nullptr ? slash + 1 : argv[0];
    std::fprintf(stderr, "usage: %s\n%s", name, usage);
    if (std::strcmp(argv[1], "--help") != 0 && std::strcmp(argv[1], "-h") != 0)
        std::fprintf(stderr, "%s: unknown argument %s\n", name, argv[1]);
    std::exit(1);
}

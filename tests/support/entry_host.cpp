// Test host for the library builds: loads lib<name>.so from the given path and
// calls its parameterless entry a given number of times, as the 64-bit
// drivers do.
#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: entry_host LIB ENTRY [COUNT]\n");
        return 2;
    }
    void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    using entry_fn = int (*)();
    auto entry = reinterpret_cast<entry_fn>(dlsym(lib, argv[2]));
    if (entry == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    int count = argc > 3 ? std::atoi(argv[3]) : 1;
    for (int i = 0; i < count; ++i)
        std::printf("entry returned %d\n", entry());
    return 0;
}

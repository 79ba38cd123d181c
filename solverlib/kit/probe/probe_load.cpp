// Loads a kit build's test module with its own symbols kept apart.
#include <dlfcn.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "kit_probe.hpp"

const KitProbe& kit_probe(const char* build)
{
    // A name other than "zcg" selects the orx module.
    const bool zcg = std::strcmp(build, "zcg") == 0;
    const char* path = zcg ? KIT_PROBE_ZCG : KIT_PROBE_ORX;
    // RTLD_LOCAL keeps this module's symbols from resolving those of modules loaded later. The
    // handle is not closed, so the returned table stays mapped.
    void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        throw std::runtime_error(std::string("cannot load ") + path + ": " + dlerror());
    auto table = reinterpret_cast<const KitProbe* (*)()>(dlsym(module, "kit_probe_table"));
    if (table == nullptr)
        throw std::runtime_error(std::string("no table in ") + path);
    return *table();
}

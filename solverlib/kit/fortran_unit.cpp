// The default files of the numbered channels.
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "kit_fortran_unit.hpp"
#include "orx_log.hpp"

namespace selka::kit {

namespace {
std::mutex units_mutex;
std::map<int, std::FILE*>& units()
{
    static std::map<int, std::FILE*> open_units;
    return open_units;
}
} // namespace

bool unit_line(int unit, const char* text)
{
    std::lock_guard<std::mutex> lock(units_mutex);
    std::FILE*& f = units()[unit];
    if (f == nullptr) {
        const std::string name = "fort." + std::to_string(unit);
        f = std::fopen(name.c_str(), "w");
        if (f == nullptr) {
            const std::string line = " (unit) W00001; cannot open " + name;
            orx_dbg(line.c_str(), static_cast<int>(line.size()));
            return false;
        }
    }
    return std::fprintf(f, "%s\n", text) >= 0 && std::fflush(f) == 0;
}

} // namespace selka::kit

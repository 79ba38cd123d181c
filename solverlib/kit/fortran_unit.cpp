// The files of the numbered channels.
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "hard_link.hpp"
#include "kit_fortran_unit.hpp"
#include "orx_log.hpp"

namespace selka::kit {

namespace {
struct Unit {
    std::FILE* file = nullptr;
    std::string name;
};
// Guards the map and the files in it; the three public functions hold it from start to end.
std::mutex units_mutex;
std::map<int, Unit>& units()
{
    // Built on first use, so it is ready even for callers that run during static initialisation.
    static std::map<int, Unit> open_units;
    return open_units;
}
} // namespace

bool unit_line(int unit, const char* text)
{
    std::lock_guard<std::mutex> lock(units_mutex);
    // Indexing creates an empty entry for a new number. After a failed open the file stays null,
    // so the next line tries again.
    Unit& u = units()[unit];
    if (u.file == nullptr) {
        u.name = "fort." + std::to_string(unit);
        u.file = fopen_unlinked(u.name.c_str(), "w");
        if (u.file == nullptr) {
            const std::string line = " (unit) W00001; cannot open " + u.name;
            orx_dbg(line.c_str(), static_cast<int>(line.size()));
            return false;
        }
    }
    // Flushing each line hands it to the system before the return, and a failed write shows up in
    // this call's result.
    return std::fprintf(u.file, "%s\n", text) >= 0 && std::fflush(u.file) == 0;
}

bool unit_open(int unit, const std::string& name)
{
    std::lock_guard<std::mutex> lock(units_mutex);
    Unit& u = units()[unit];
    // Reopening under the same name must not truncate what has been written so far.
    if (u.file != nullptr && u.name == name)
        return true;
    if (u.file != nullptr)
        std::fclose(u.file);
    u.name = name;
    u.file = fopen_unlinked(name.c_str(), "w");
    return u.file != nullptr;
}

bool unit_close(int unit)
{
    std::lock_guard<std::mutex> lock(units_mutex);
    auto it = units().find(unit);
    // Closing a channel that is not open counts as success.
    if (it == units().end() || it->second.file == nullptr)
        return true;
    // The error flag has to be read before fclose, which ends the stream's life.
    const bool ok = std::ferror(it->second.file) == 0;
    const bool closed = std::fclose(it->second.file) == 0;
    units().erase(it);
    return ok && closed;
}

} // namespace selka::kit

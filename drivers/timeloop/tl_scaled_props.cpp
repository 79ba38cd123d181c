#include "tl_scaled_props.hpp"

#include <cinttypes>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "log_lines.hpp"
#include "written_files.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* props = "sc-prop-struct.tmp";
constexpr const char* props_new = "sc-prop-struct.new";
constexpr const char* list = "sc-prop-scaled.txt";
constexpr const char* list_new = "sc-prop-scaled.new";

// A file as it lies on the disk: a rewrite changes its time even with the
// same bytes, a rename keeps all three.
struct file_id {
    std::uintmax_t size = 0;
    std::int64_t mtime = 0;   // ticks of the file clock
    std::uint64_t hash = 0;   // FNV-1a of the bytes
    bool operator==(const file_id&) const = default;
};

std::optional<file_id> id_of(const char* name)
{
    std::error_code ec;
    file_id id;
    id.size = fs::file_size(name, ec);
    if (ec)
        return std::nullopt;
    const auto t = fs::last_write_time(name, ec);
    if (ec)
        return std::nullopt;
    id.mtime = static_cast<std::int64_t>(t.time_since_epoch().count());
    FILE* in = t_fopen_optional(name, "rb");
    if (in == nullptr)
        return std::nullopt;
    std::uint64_t h = 14695981039346656037ull;
    for (int c; (c = std::fgetc(in)) != EOF;) {
        h ^= static_cast<std::uint64_t>(c);
        h *= 1099511628211ull;
    }
    const bool ok = std::ferror(in) == 0;
    std::fclose(in);
    if (!ok)
        return std::nullopt;
    id.hash = h;
    return id;
}

// The listed sets; a line that does not read whole is no set.
std::vector<file_id> listed()
{
    std::vector<file_id> ids;
    FILE* in = t_fopen_optional(list, "r");
    if (in == nullptr)
        return ids;
    char line[128];
    while (std::fgets(line, sizeof line, in) != nullptr) {
        file_id id;
        char tail = '\0';
        if (std::sscanf(line, "%ju %" SCNd64 " %" SCNx64 "%c", &id.size, &id.mtime, &id.hash,
                        &tail) == 4 &&
            tail == '\n')
            ids.push_back(id);
    }
    std::fclose(in);
    return ids;
}

// The identity of "sc-prop-struct.tmp" when it is a listed set.
std::optional<file_id> scaled_now()
{
    const std::optional<file_id> now = id_of(props);
    if (now)
        for (const file_id& id : listed())
            if (id == *now)
                return now;
    return std::nullopt;
}

// x replaces y in one step: no moment without y.
void replace(const char* x, const char* y, FILE* log)
{
    std::error_code ec;
    fs::rename(x, y, ec);
    if (ec)
        t_fail(log, "  Error. Can't rename %s to %s.\n", x, y);
}

} // namespace

bool tl_props_are_scaled()
{
    return scaled_now().has_value();
}

void tl_forget_scaled_props()
{
    t_remove_stale(list);
    t_remove_stale(list_new);
    t_remove_stale(props_new);
}

FILE* tl_open_scaled_props(FILE* log)
{
    return t_open_result(props_new, "wb", log);
}

void tl_list_and_place_scaled_props(FILE* out, FILE* log)
{
    t_close_file(out, log, "      Error. in sc-prop-struct.tmp(w).\n");
    const std::optional<file_id> next = id_of(props_new);
    if (!next)
        t_fail_cant_open(log, props_new);
    // The set under the name now, while it is there, and the one about to
    // replace it.
    std::vector<file_id> keep;
    if (const std::optional<file_id> now = scaled_now())
        keep.push_back(*now);
    keep.push_back(*next);
    FILE* fp = t_open_result(list_new, "w", log);
    for (const file_id& id : keep)
        std::fprintf(fp, "%ju %" PRId64 " %016" PRIx64 "\n", id.size, id.mtime, id.hash);
    t_close_file(fp, log);
    replace(list_new, list, log);
    replace(props_new, props, log);
}

#include <cstdint>
#include <vector>

#include "checked_size.hpp"
#include "log_lines.hpp"
#include "param_line.hpp"
#include "pw_steps.hpp"
#include "struct_io.hpp"

namespace {

// The texts of one section of "pw-setsum-data.txt".
struct setsum_section {
    const char* loop_tag;      // "r1" or "r2"
    const char* counter;       // "noe" or "nop"
    const char* end_counter;   // "noes" or "nops"
    const char* limit_name;    // "maxfelm" or "maxprp"
    const char* member_error;
};

// Reads one section's ranges into flags (number k at index k - 1) and
// writes the flagged numbers in ascending order, then 0.
void read_section(const setsum_section& s, std::vector<char>& flags, FILE* in, FILE* out,
                  FILE* log)
{
    const std::int64_t limit = static_cast<std::int64_t>(flags.size());
    t_param_line p;
    bool ended = false;
    for (std::int64_t line = 0; line < limit && !ended; ++line) {
        p.read_count(in, log, 3);
        const std::int64_t first = p.get_int(1, -1000000000, 1000000000, log);
        std::int64_t last = p.get_int(2, -1000000000, 1000000000, log);
        std::int64_t step = p.get_int(3, -1000000000, 1000000000, log);
        if (first == 0) {
            ended = true;
            break;
        }
        if (last == 0)
            last = first;
        if (step == 0)
            step = 1;
        const std::int64_t count = (last - first) / step + 1;
        if (count < 0)
            t_fail(log, "      Error. in pw-setsum-data.txt(%s).\n             loop of %s is illegal.\n",
                   s.loop_tag, s.counter);
        // Members of one range are distinct, so an out-of-range one comes
        // within limit + 1 of them.
        std::int64_t member = first;
        for (std::int64_t m = 0; m < count; ++m, member += step) {
            if (member < 1 || member > limit)
                t_fail(log, "%s", s.member_error);
            flags[static_cast<std::size_t>(member - 1)] = 1;
        }
    }
    if (!ended)
        t_fail_no_end_data(log, "pw-setsum-data.txt", s.end_counter, s.limit_name);
    for (std::int64_t k = 1; k <= limit; ++k)
        if (flags[static_cast<std::size_t>(k - 1)] != 0 &&
            !t_write_i32(out, static_cast<std::int32_t>(k)))
            t_fail_struct_io(log, "pw-setsum-data.tmp", "w");
    if (!t_write_i32(out, 0))
        t_fail_struct_io(log, "pw-setsum-data.tmp", "w");
}

} // namespace

void pw_rd_setsum_data(pw_cntl pc, FILE* in, FILE* out, FILE* log)
{
    t_log_in_func(log, "pw_rd_setsum_data");
    std::vector<char> isw_noe, isw_nop;
    t_alloc_or_fail(isw_noe, pc.maxfelm, "isw_noe", log);
    t_alloc_or_fail(isw_nop, pc.maxprp, "isw_nop", log);
    t_log_reading(log, "pw-setsum-data.txt");
    read_section({"r1", "noe", "noes", "maxfelm",
                  "      Error. finite element no. over the limit.\n"},
                 isw_noe, in, out, log);
    read_section({"r2", "nop", "nops", "maxprp", "      Error. prop no. over the limit.\n"},
                 isw_nop, in, out, log);
}

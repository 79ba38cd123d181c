#include <cstdint>

#include "log_lines.hpp"
#include "param_line.hpp"
#include "pw_input_domain.hpp"
#include "pw_number_flags.hpp"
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
    const char* flags_name;    // "isw_noe" or "isw_nop"
};

// Reads one section's ranges (numbers 1..limit) and writes the numbers
// they select in ascending order, then 0.
void read_section(const setsum_section& s, std::int64_t limit, FILE* in, FILE* out, FILE* log)
{
    pw_number_flags flags;
    t_param_line p;
    bool ended = false;
    for (std::int64_t line = 0; line < limit && !ended; ++line) {
        pw_read_fields(p, in, log, 3, "pw-setsum-data.txt");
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
        // A range that runs away from its last value selects nothing (a count
        // of 0) or less: neither is what its line says.
        const std::int64_t count = (last - first) / step + 1;
        if (count < 1) {
            std::fprintf(log, "      Error. in pw-setsum-data.txt(%s).\n             loop of %s is illegal.\n",
                         s.loop_tag, s.counter);
            t_stop_at_line(p.line, log);
        }
        // Members of one range are distinct, so an out-of-range one comes
        // within limit + 1 of them.
        std::int64_t member = first;
        for (std::int64_t m = 0; m < count; ++m, member += step) {
            if (member < 1 || member > limit) {
                std::fputs(s.member_error, log);
                t_stop_at_line(p.line, log);
            }
            if (!flags.set(member))
                t_fail(log, "      Error. Can't allocate (%s).\n", s.flags_name);
        }
    }
    if (!ended)
        t_fail_no_end_data(log, "pw-setsum-data.txt", s.end_counter, s.limit_name);
    for (std::int64_t k = 1; k <= flags.top(); ++k)
        if (flags.test(k) &&
            !t_write_i32(out, static_cast<std::int32_t>(k)))
            t_fail_struct_io(log, "pw-setsum-data.tmp", "w");
    if (!t_write_i32(out, 0))
        t_fail_struct_io(log, "pw-setsum-data.tmp", "w");
}

} // namespace

void pw_rd_setsum_data(pw_cntl pc, FILE* in, FILE* out, FILE* log)
{
    t_log_in_func(log, "pw_rd_setsum_data");
    t_log_reading(log, "pw-setsum-data.txt");
    read_section({"r1", "noe", "noes", "maxfelm",
                  "      Error. finite element no. over the limit.\n", "isw_noe"},
                 pc.maxfelm, in, out, log);
    read_section({"r2", "nop", "nops", "maxprp", "      Error. prop no. over the limit.\n",
                  "isw_nop"},
                 pc.maxprp, in, out, log);
}

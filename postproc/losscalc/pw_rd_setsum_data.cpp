#include <cstdint>
#include <string>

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
    const char* member_error;  // the reader's line of a member out of range
    const char* member;        // "element" or "property"
    const char* flags_name;    // "isw_noe" or "isw_nop"
};

// Reads one section's ranges (numbers 1..limit) and writes the numbers
// they select in ascending order, then 0.
void read_section(const setsum_section& s, std::int64_t limit, pw_text_line& p, FILE* out,
                  FILE* log)
{
    pw_number_flags flags;
    bool ended = false;
    for (std::int64_t line = 0; line < limit && !ended; ++line) {
        p.read(3);
        const std::int64_t first = p.get_int(1, -1000000000, 1000000000, {"first"});
        std::int64_t last = p.get_int(2, -1000000000, 1000000000, {"last"});
        std::int64_t step = p.get_int(3, -1000000000, 1000000000, {"step"});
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
            const std::string reader = std::string("in pw-setsum-data.txt(") + s.loop_tag +
                                       ").\n             loop of " + s.counter + " is illegal.";
            pw_stop_form(log,
                         p.form(2, {"last"},
                                "runs away from the first, " + std::to_string(first) +
                                    ", by the step " + std::to_string(step) +
                                    ": the range selects nothing"),
                         p.p.line, reader.c_str());
        }
        // Members of one range are distinct, so an out-of-range one comes
        // within limit + 1 of them.
        std::int64_t member = first;
        for (std::int64_t m = 0; m < count; ++m, member += step) {
            if (member < 1 || member > limit) {
                const std::string why = "names " + std::string(s.member) + " " +
                                        std::to_string(member) + ", outside 1 to " +
                                        s.limit_name + " = " + std::to_string(limit);
                pw_stop_form(log, p.form(m == 0 ? 1 : 2, {m == 0 ? "first" : "last"}, why),
                             p.p.line, s.member_error);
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
    pw_text_line p(in, "pw-setsum-data.txt", log);
    read_section({"r1", "noe", "noes", "maxfelm", "finite element no. over the limit.",
                  "element", "isw_noe"},
                 pc.maxfelm, p, out, log);
    read_section({"r2", "nop", "nops", "maxprp", "prop no. over the limit.", "property",
                  "isw_nop"},
                 pc.maxprp, p, out, log);
}

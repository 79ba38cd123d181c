/*
 * Converts the element text into fixed-size binary records, checking each field as it is parsed.
 * One pass reads, checks and writes the elements and collects their numbers with the header lines
 * they stand on. The duplicate check comes after that pass and receives a callback that can run
 * the same reader again without output, so both readings count lines alike.
 */
#include "model/felm_read.hpp"

#include <cstdio>

#include "log_lines.hpp"
#include "model/felms_record.hpp"
#include "model/number_lines.hpp"
#include "param_line.hpp"

namespace {

// This bound is wide so that an unlisted type passes the range check and is refused by the type
// lookup instead, whose message names the element.
constexpr int type_limit = 1000000000;

// Reads the element records from where felm_txt stands to the end line,
// giving each number to `numbers` and writing each record to felms_struct
// (none when it is nullptr: the numbers read again).
void read_elements(const cntl& c, FILE* felm_txt, FILE* felms_struct, FILE* log,
                   t_felm_type_set set, t_number_lines& numbers)
{
    t_param_line p;
    long line = 0;   // the last line read
    // The end line uses up one turn: with maxfelm = 5, four elements and the end line fit, while a
    // fifth element leads out of the loop to the failure below.
    for (int count = 0; count < c.maxfelm; ++count) {
        p.read_count(felm_txt, log, 3);
        ++line;
        t_felms rec{};
        int noe = p.get_int_in(1, 0, c.maxfelm, {"element no. noe"}, log);
        const t_field_name type_name{"element type"};
        int type = p.get_int_in(2, 0, type_limit, type_name, log);
        const t_field_name nop_name{"property no. nop of an element"};
        int nop = p.get_int_in(3, 0, c.maxprp, nop_name, log);
        // The type and property fields are range-checked before this test, on the end line too.
        // rec is still all zero here and so serves as the end record.
        if (noe == 0) {
            if (felms_struct != nullptr && !t_write_felms(felms_struct, rec))
                t_fail_struct_io(log, "t-felms-struct.tmp", "w");
            return;
        }
        numbers.add(noe, line);

        int nodes = t_felm_node_count_for_dim(type, c.isw_dim, set);
        if (nodes == 0) {
            char error[96];
            std::snprintf(error, sizeof error,
                          "      Error. finite element type no. is illegal.\n"
                          "             noe = %d .\n",
                          noe);
            p.stop_field(2, type_name, "is no element type of the model's dimension", error,
                         log);
        }
        // Property 0 names no material: the element structures would stop
        // on it without the line.
        if (nop == 0)
            p.stop_domain(3, nop_name, t_why_not_above(0.0), true, log);

        rec.noe = noe;
        rec.type = type;
        rec.nop = nop;
        int slot = 0;
        // A 20-node element comes as 8, 8 and 4 numbers: slot runs on across the lines while ip
        // restarts at 1 on each. No listed type has more than 20 nodes, so slot stays inside
        // rec.node.
        for (int count_on_line : t_felm_node_lines(nodes)) {
            p.read_count(felm_txt, log, count_on_line);
            ++line;
            for (int ip = 1; ip <= count_on_line; ++ip) {
                const int node = p.get_int_in(ip, 1, c.maxnog, {"node no."}, log);
                // A corner given twice collapses the element: it still
                // integrates, to a wrong value.
                for (int k = 0; k < slot; ++k) {
                    if (rec.node[k] == node) {
                        char error[96], why[64];
                        std::snprintf(error, sizeof error,
                                      "      Error. node no. %d is given twice in element %d. "
                                      "ip = %d \n",
                                      node, noe, ip);
                        std::snprintf(why, sizeof why, "is given twice in element %d", noe);
                        p.stop_field(ip, {"node no."}, why, error, log);
                    }
                }
                rec.node[slot++] = node;
            }
        }
        if (felms_struct != nullptr && !t_write_felms(felms_struct, rec))
            t_fail_struct_io(log, "t-felms-struct.tmp", "w");
    }
    t_fail_no_end_data(log, "t-felm-data.txt", "noe", "maxfelm");
}

} // namespace

void t_rd_felm_data(cntl c, FILE* felm_txt, FILE* felms_struct, FILE* log,
                    t_felm_type_set set)
{
    t_log_in_func(log, "t_rd_felm_data");
    t_log_reading(log, "t-felm-data.txt");

    t_number_lines numbers(felm_txt);
    read_elements(c, felm_txt, felms_struct, log, set, numbers);
    // The records and the end record are already written at this point. The callback passes
    // nullptr as output, so a repeated reading adds nothing to felms_struct.
    numbers.check_unique("element", "t-felm-data.txt", log, nullptr,
                         [&] { read_elements(c, felm_txt, nullptr, log, set, numbers); });
}

#include "model/node_read.hpp"

#include <cstdio>
#include <span>
#include <vector>

#include "log_lines.hpp"
#include "model/lcs_table.hpp"
#include "model/lcs_transform.hpp"
#include "model/nodes_record.hpp"
#include "model/number_lines.hpp"
#include "param_line.hpp"

namespace {

constexpr double coord_limit = 1e300;
// Node angles of cylindrical systems are in degrees.
constexpr double degree = 0.017453292222222222;

// Reads the node lines from where node_txt stands to the end line, giving
// each number to `numbers` and writing each record to nodes_struct (none
// when it is nullptr: the numbers read again).
void read_nodes(const cntl& c, std::span<const t_lcs> lcs_data, FILE* node_txt,
                FILE* nodes_struct, FILE* log, t_number_lines& numbers)
{
    t_param_line p;
    for (int count = 0; count < c.maxnog; ++count) {
        p.read_count(node_txt, log, 5);
        int nog = p.get_int_in(1, 0, c.maxnog, {"node no. nog"}, log);
        // One line a record.
        if (nog != 0)
            numbers.add(nog, count + 1L);
        int lno = p.get_int_in(2, 0, c.maxprp, {"local system lno"}, log);
        double xyz[3];
        static const t_field_name coords[3] = {{"coordinate x", "m"}, {"coordinate y", "m"},
                                               {"coordinate z", "m"}};
        for (int k = 0; k < 3; ++k)
            xyz[k] = p.get_dbl_in(k + 3, -coord_limit, coord_limit, coords[k], log);

        if (nog >= 1 && lno >= 1) {
            const t_lcs* lcs = t_find_lcs_data(lcs_data, lno);
            if (lcs == nullptr) {
                char error[64];
                std::snprintf(error, sizeof error,
                              "      Error. lcs_data not defined. lno = %d \n", lno);
                p.stop_field(2, {"local system lno"},
                             "names no system of t-lcs-struct.tmp", error, log);
            }
            t_trans_lcs_point(xyz, degree, *lcs);
        }
        // The numbering stops on it later without the line.
        if (nog != 0 && c.isw_dim == 1 && xyz[0] < 0.0) {
            // The text is the local system's; the radius is the global one.
            char why[96];
            if (lno >= 1)
                std::snprintf(why, sizeof why, "gives r = %.10g in the global system: below 0",
                              xyz[0]);
            p.stop_domain(3, {"radius r of an axisymmetric model", "m"},
                          lno >= 1 ? why : "below 0", false, log);
        }
        t_nodes rec{};
        rec.nog = nog;
        if (nog != 0) {
            rec.x = xyz[0];
            rec.y = xyz[1];
            rec.z = xyz[2];
        }
        if (nodes_struct != nullptr && !t_write_nodes(nodes_struct, rec))
            t_fail_struct_io(log, "t-nodes-struct.tmp", "w");
        if (nog == 0)
            return;
    }
    t_fail_no_end_data(log, "t-node-data.txt", "nog", "maxnog");
}

} // namespace

void t_rd_node_data(cntl c, FILE* lcs_struct, FILE* node_txt, FILE* nodes_struct,
                    FILE* log)
{
    t_log_in_func(log, "t_rd_node_data");

    t_table<t_lcs> lcs_data;
    t_alloc_lcs_data(lcs_data, c, log);
    t_rd_lcs_struct(lcs_data, c, lcs_struct, log);

    t_log_reading(log, "t-node-data.txt");
    t_number_lines numbers(node_txt);
    read_nodes(c, lcs_data, node_txt, nodes_struct, log, numbers);
    numbers.check_unique("node", "t-node-data.txt", log, nullptr,
                         [&] { read_nodes(c, lcs_data, node_txt, nullptr, log, numbers); });
}

/*
 * Keeps node positions in a table addressed by node number, loaded from binary records up to the
 * zero end record. Allocation comes first, then loading, then lookups; a number outside the table
 * ends the run with the same message in both of the latter.
 */
#include "model/node_coords.hpp"

#include "checked_size.hpp"
#include "lazy_table.hpp"
#include "log_lines.hpp"
#include "model/nodes_record.hpp"
#include "model/numbered_table.hpp"

namespace {

[[noreturn]] void fail_node_no(FILE* log)
{
    t_fail(log, "      Error. node no. over the limit.\n");
}

} // namespace

void t_alloc_node_coords(t_table<t_xyz>& ggg, cntl c, FILE* log)
{
    if (!t_try_alloc(ggg, c.maxnog))
        t_fail(log, "      Error. Can't allocate (ggg).\n");
}

void t_rd_node_coords(std::span<t_xyz> ggg, cntl c, FILE* nodes_struct, FILE* log)
{
    for (int count = 0; count < c.maxnog; ++count) {
        t_nodes rec{};
        if (!t_read_nodes(nodes_struct, rec))
            t_fail_struct_io(log, "t-nodes-struct.tmp", "r");
        if (rec.nog == 0)
            return;
        // The slot follows from the node number, not from the record order: node 7 lands at index
        // 6 even when it is read first.
        t_xyz* entry = rec.nog <= c.maxnog ? t_numbered_entry(ggg, rec.nog) : nullptr;
        if (entry == nullptr)
            fail_node_no(log);
        *entry = {rec.x, rec.y, rec.z};
    }
    t_fail_no_end_data(log, "t-nodes-struct.tmp", "nog", "maxnog");
}

// The result refers into the caller's table and is valid only while that storage lives.
const t_xyz& t_node_coords_of(std::span<const t_xyz> ggg, int nog, FILE* log)
{
    const t_xyz* entry = t_numbered_entry(ggg, nog);
    if (entry == nullptr)
        fail_node_no(log);
    return *entry;
}

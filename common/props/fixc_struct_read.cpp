// Reading the fixed-condition struct files of the three analyses back into
// lists, for the numbering steps.
#include "log_lines.hpp"
#include "props/fixc_list.hpp"
#include "props/fixc_rec.hpp"

namespace {

// Reads records up to the end record, at most `limit` records counting the
// end record; check(rec) vets each entry before it is kept.
template <class Rec, class Check>
std::vector<Rec> rd_list(int limit, const t_fixc_list_names& names, FILE* in,
                         FILE* log, Check check)
{
    std::vector<Rec> list;
    // The end record takes a pass as well: with a limit of 3, two entries and the end record fit,
    // while a third entry ends the run below without another read.
    for (int n = 0; n < limit; ++n) {
        Rec rec{};
        // The field number completes the tag, so an edge record cut short in its value gives
        // "(r-a3)".
        if (int field = t_read_fixc(in, rec); field != 0)
            t_fail(log, "      Error. in %s(r%s%d).\n", names.tmp, names.suffix, field);
        // The check runs before the end test, so it must let the end record through; t_read_fixc
        // zeroes the record first, which leaves that record's other fields 0.
        check(rec);
        if (t_fixc_lead(rec) == 0)
            return list;
        list.push_back(rec);
    }
    t_fail_fixc_no_end(names, names.tmp, log);
}

template <class V>
std::vector<t_fixc_node<V>> rd_nodes(const cntl& c, const t_fixc_list_names& names,
                                     FILE* in, FILE* log)
{
    return rd_list<t_fixc_node<V>>(c.maxnog, names, in, log, [&](const t_fixc_node<V>& r) {
        // Both bounds are inclusive, and 0 must pass because the end record carries it.
        if (r.nog < 0 || r.nog > c.maxnog)
            t_fail(log, "      Error. node no. in fix-data over the limit.\n");
        if (r.noi < 0 || r.noi > c.maxnog)
            t_fail(log,
                   "      Error. noi in fix-data over the limit.\n"
                   "             the dependent node no. === %d \n",
                   r.nog);
    });
}

template <class V>
t_fixc_lists<V> rd_lists(const cntl& c, const t_fixc_list_names& edge_names,
                         const t_fixc_list_names& node_names, FILE* in, FILE* log)
{
    t_fixc_lists<V> lists;
    // Both lists share one stream: the edge list must be read first, up to its end record, to
    // leave the position at the first node record.
    lists.edges = rd_list<t_fixc_edge<V>>(c.maxedg, edge_names, in, log,
                                          [](const t_fixc_edge<V>&) {});
    lists.nodes = rd_nodes<V>(c, node_names, in, log);
    return lists;
}

} // namespace

as_fixc_lists as_rd_fixc_struct(const cntl& c, FILE* in, FILE* log)
{
    // The value type sets the record size, 40 bytes for a complex edge against 32 for a real one,
    // so it must match the file.
    return rd_lists<std::complex<double>>(c, as_fixc_edge_names, as_fixc_node_names, in, log);
}

at_fixc_lists at_rd_fixc_struct(const cntl& c, FILE* in, FILE* log)
{
    return rd_lists<double>(c, at_fixc_edge_names, at_fixc_node_names, in, log);
}

std::vector<sc_fixc_node> sc_rd_fixc_struct(const cntl& c, FILE* in, FILE* log)
{
    return rd_nodes<double>(c, sc_fixc_node_names, in, log);
}

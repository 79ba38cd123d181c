/*
 * Reads the element and node lists into memory and ends the run at the first line that cannot be
 * carried on unchanged. getprm parses a line, check_fields tests the form and range of its fields,
 * and fields_ok tests that they are there, so that a missing field is not confused with a written
 * 0. Both readers stop at a number 0 or at the end of the file. orient_check_nodes compares the
 * two lists, so it comes after both readers.
 */
#include "orient_lists.hpp"

#include <string>

#include "domain_text.hpp"
#include "fatal.hpp"
#include "ff_reader.hpp"

namespace {

// Fields 1..need of the line are there: a field the copy depends on never
// reads as 0 for want of digits.
bool fields_ok(const ff_line& line, int need)
{
    const ff_spans s = gettok(line);
    if (s.count < need)
        return false;
    for (int k = 0; k < need; ++k)
        if (s.first[k] == 0)
            return false;
    return true;
}

// Fields 1..nfields hold numbers within their types' ranges (bit k - 1 of
// whole set: field k an int), and nothing stands past column 80: a value
// the copy carries on is never read as 0, saturated or cut.
template <class P>
void check_fields(const ff_line& line, const P& p, int nfields, std::uint32_t whole,
                  const char* file, long lineno)
{
    const ff_fault fault = ff_check(line, p, nfields, whole);
    if (fault.kind != ff_fault_none)
        t_exit_fatal_at_line(ff_fault_what(fault).c_str(), file, lineno);
}

} // namespace

std::vector<orient_felm> orient_rd_felm(FILE* fp)
{
    const char* file = "t-felm-data.txt";
    std::vector<orient_felm> list;
    ff_line line;
    long lineno = 0;
    for (;;) {
        ++lineno;
        if (!ff_read_line(fp, line))
            break;
        const auto head = getprm<ff_orient>(line);
        check_fields(line, head, 3, 07u, file, lineno);
        // A written 0 ends the list; a line with no first field goes on to the error below, so a
        // blank line is not taken for the end.
        if (head.ival[0] == 0 && fields_ok(line, 1))
            break;
        if (!fields_ok(line, 3))
            t_exit_fatal_at_line("element line without its number, type and property", file,
                                 lineno);
        // Tested before the element is added: element 1000000 is still taken, and a further head
        // line ends the run.
        if (list.size() == orient_max_felm)
            t_exit_fatal_at_line("more than 1000000 elements", file, lineno);
        orient_felm e;
        e.noe = head.ival[0];
        e.nop = head.ival[2];
        // The copy writes 3 or 4 nodes: another type would lose the rest.
        if (head.ival[1] != 203 && head.ival[1] != 204)
            t_exit_fatal_at_line(t_domain_text({"element type"}, std::to_string(head.ival[1]),
                                               t_why_no_mesh_element)
                                     .c_str(),
                                 file, lineno);
        const int count = head.ival[1] == 203 ? 3 : 4;
        e.count = count;
        ++lineno;
        e.node_line = lineno;
        if (!ff_read_line(fp, line))
            t_exit_fatal_at_line("the file ends before the node line", file, lineno);
        if (!fields_ok(line, count))
            t_exit_fatal_at_line("node line with too few node numbers", file, lineno);
        const auto p = getprm<ff_orient>(line);
        check_fields(line, p, 8, 0xffu, file, lineno);
        // All 8 fields are held to the limit, though just the first count of them are the
        // element's nodes. A 0 passes here; among those nodes orient_check_nodes refuses it, as
        // entry 0 is never marked given.
        for (int k = 0; k < 8; ++k) {
            if (p.ival[k] < 0 || p.ival[k] > orient_max_nog)
                t_exit_fatal_at_line("node no. over the limit", file, lineno);
            e.nodes[k] = p.ival[k];
        }
        list.push_back(e);
    }
    return list;
}

orient_coords orient_rd_nodes(FILE* fp)
{
    const char* file = "t-node-data.txt";
    orient_coords c;
    c.xyz.resize(1);
    c.given.resize(1);
    ff_line line;
    for (long lineno = 1;; ++lineno) {
        if (!ff_read_line(fp, line))
            break;
        const auto p = getprm<ff_orient>(line);
        // Mask 03u sets bits 0 and 1: fields 1 and 2 must be whole numbers, while fields 3 to 5
        // are reals.
        check_fields(line, p, 5, 03u, file, lineno);
        if (p.ival[0] == 0 && fields_ok(line, 1))
            break;
        if (!fields_ok(line, 4))
            t_exit_fatal_at_line("node line without its number and coordinates", file, lineno);
        const int nog = p.ival[0];
        if (nog < 0 || nog > orient_max_nog)
            t_exit_fatal_at_line("node no. over the limit", file, lineno);
        // Number 5 on a fresh list gives 6 entries, and 1 to 4 stay not given until lines of their
        // own come. A number that comes twice keeps the later coordinates.
        if (static_cast<std::size_t>(nog) >= c.xyz.size()) {
            c.xyz.resize(static_cast<std::size_t>(nog) + 1);
            c.given.resize(static_cast<std::size_t>(nog) + 1);
        }
        c.xyz[nog] = {p.rval[2], p.rval[3], p.rval[4]};
        c.given[nog] = true;
    }
    return c;
}

void orient_check_nodes(const std::vector<orient_felm>& list, const orient_coords& xyz)
{
    for (const orient_felm& e : list)
        for (int k = 0; k < e.count; ++k) {
            const auto nog = static_cast<std::size_t>(e.nodes[k]);
            // The size test comes first: a number above the largest one read has no entry to look
            // at.
            if (nog < xyz.given.size() && xyz.given[nog])
                continue;
            const std::string what = "element " + std::to_string(e.noe) + " names node " +
                                     std::to_string(e.nodes[k]) +
                                     ", which is not in t-node-data.txt,";
            t_exit_fatal_at_line(what.c_str(), "t-felm-data.txt", e.node_line);
        }
}

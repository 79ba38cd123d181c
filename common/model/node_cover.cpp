/*
 * Compares the node numbers of a file's records with the nodes a model defines and uses. The cover
 * is built first, then elements mark the nodes they need, and only then is a record list checked,
 * since an unmarked node may lack a record. Both lists are sorted, which allows binary search and
 * a final comparison in one pass.
 */
#include "model/node_cover.hpp"

#include <algorithm>

#include "log_lines.hpp"

t_node_cover t_node_cover_of(std::vector<std::int32_t> nodes)
{
    t_node_cover m;
    m.known = true;
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    m.defined = std::move(nodes);
    // used runs parallel to defined, so neither may be reordered or resized alone.
    m.used.assign(m.defined.size(), 0);
    return m;
}

void t_node_cover_use(t_node_cover& m, const std::int32_t* nodes, int n)
{
    for (int j = 0; j < n; ++j) {
        if (nodes[j] <= 0)
            continue;
        const auto at = std::lower_bound(m.defined.begin(), m.defined.end(), nodes[j]);
        // lower_bound gives the first number not less than the one sought: in {2, 5, 9} a search
        // for 6 stops at 9, so equality has to be tested.
        if (at != m.defined.end() && *at == nodes[j])
            m.used[static_cast<std::size_t>(at - m.defined.begin())] = 1;
    }
}

t_node_finding t_find_node_fault(const t_node_cover& m, std::vector<std::int32_t> nodes)
{
    std::sort(nodes.begin(), nodes.end());
    // Sorting makes equal numbers neighbours: {7, 3, 7} becomes {3, 7, 7}, and 7 is reported.
    const auto twice = std::adjacent_find(nodes.begin(), nodes.end());
    if (twice != nodes.end())
        return {t_node_fault::twice, *twice};
    if (!m.known)
        return {};
    for (const std::int32_t nog : nodes)
        if (!std::binary_search(m.defined.begin(), m.defined.end(), nog))
            return {t_node_fault::foreign, nog};
    // Both lists ascend, and each record's node is one of the model's.
    std::size_t at = 0;
    // With defined {1, 2, 4}, used {1, 1, 0} and nodes {1, 4}, node 1 matches and node 2, marked
    // but unmatched, is reported missing.
    for (std::size_t k = 0; k < m.defined.size(); ++k) {
        if (at < nodes.size() && nodes[at] == m.defined[k])
            ++at;
        else if (m.used[k] != 0)
            return {t_node_fault::missing, m.defined[k]};
    }
    return {};
}

void t_fail_node_fault(FILE* log, const char* file, const t_node_finding& f, const char* item)
{
    char line[96];
    // The last branch takes any other value, none included, so a caller tests for a fault first.
    if (f.fault == t_node_fault::twice)
        std::snprintf(line, sizeof line, "two records of %s no. %d.", item, f.nog);
    else if (f.fault == t_node_fault::missing)
        std::snprintf(line, sizeof line, "no record of %s no. %d.", item, f.nog);
    else
        std::snprintf(line, sizeof line, "%s no. %d is no %s of the model.", item, f.nog, item);
    t_fail(log, "      Error. in %s(r).\n             %s\n", file, line);
}

void t_check_node_cover(const t_node_cover& m, std::vector<std::int32_t> nodes,
                        const char* file, FILE* log, const char* item)
{
    const t_node_finding f = t_find_node_fault(m, std::move(nodes));
    if (f.fault != t_node_fault::none)
        t_fail_node_fault(log, file, f, item);
}

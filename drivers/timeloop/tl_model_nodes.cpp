#include "tl_model_nodes.hpp"

#include <algorithm>
#include <cstdint>

#include "list_read.hpp"
#include "log_lines.hpp"
#include "model/felms_record.hpp"
#include "model/nodes_record.hpp"

tl_model_nodes tl_rd_model_nodes(const cntl& c, FILE* log)
{
    tl_model_nodes m;
    if (c.isw_dim == 2)
        return m;
    m.known = true;
    FILE* nodes = t_open_or_fail("t-nodes-struct.tmp", "rb", log);
    const t_list_spec node_spec{"t-nodes-struct.tmp", "nog", "maxnog",
                                "      Error. node no. over the limit.\n", c.maxnog};
    t_rd_list(nodes, node_spec, &t_nodes::nog, log,
              [&](const t_nodes& n) { m.defined.push_back(n.nog); });
    std::fclose(nodes);
    std::sort(m.defined.begin(), m.defined.end());
    m.defined.erase(std::unique(m.defined.begin(), m.defined.end()), m.defined.end());
    m.used.assign(m.defined.size(), 0);

    FILE* felms = t_open_or_fail("t-felms-struct.tmp", "rb", log);
    const t_list_spec felm_spec{"t-felms-struct.tmp", "noe", "maxfelm",
                                "      Error. finite element no. over the limit.\n", c.maxfelm};
    t_rd_list(felms, felm_spec, &t_felms::noe, log, [&](const t_felms& e) {
        // The element's nodes come first, then zeros. A node the model does
        // not define is the solver's error to report.
        for (int j = 0; j < t_felm_max_nodes && e.node[j] != 0; ++j) {
            const auto at = std::lower_bound(m.defined.begin(), m.defined.end(), e.node[j]);
            if (at != m.defined.end() && *at == e.node[j])
                m.used[static_cast<std::size_t>(at - m.defined.begin())] = 1;
        }
    });
    std::fclose(felms);
    return m;
}

namespace {

enum class fault { twice, missing, foreign };

[[noreturn]] void fail_node(FILE* log, const char* file, fault f, std::int32_t nog)
{
    const char* const what = f == fault::twice     ? "two records of node no. %d.\n"
                             : f == fault::missing ? "no record of node no. %d.\n"
                                                   : "node no. %d is no node of the model.\n";
    std::fprintf(log, "      Error. in %s(r).\n             ", file);
    t_fail(log, what, nog);
}

} // namespace

void tl_check_node_cover(const tl_model_nodes& m, std::vector<std::int32_t> nodes,
                         const char* file, FILE* log)
{
    std::sort(nodes.begin(), nodes.end());
    const auto twice = std::adjacent_find(nodes.begin(), nodes.end());
    if (twice != nodes.end())
        fail_node(log, file, fault::twice, *twice);
    if (!m.known)
        return;
    for (const std::int32_t nog : nodes)
        if (!std::binary_search(m.defined.begin(), m.defined.end(), nog))
            fail_node(log, file, fault::foreign, nog);
    // Both lists ascend, and each record's node is one of the model's.
    std::size_t at = 0;
    for (std::size_t k = 0; k < m.defined.size(); ++k) {
        if (at < nodes.size() && nodes[at] == m.defined[k])
            ++at;
        else if (m.used[k] != 0)
            fail_node(log, file, fault::missing, m.defined[k]);
    }
}

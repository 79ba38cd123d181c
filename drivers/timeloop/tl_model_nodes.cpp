/*
 * Builds the node cover in two passes whose order matters: the node list first fixes which nodes
 * are defined, then the element list reports the nodes each element uses to that same cover.
 */
#include "tl_model_nodes.hpp"

#include <cstdint>
#include <vector>

#include "list_read.hpp"
#include "log_lines.hpp"
#include "model/felms_record.hpp"
#include "model/nodes_record.hpp"

tl_model_nodes tl_rd_model_nodes(const cntl& c, FILE* log)
{
    // An isw_dim of 2 is the 3-D case: it returns a default cover before either file is opened, so
    // neither has to exist.
    if (c.isw_dim == 2)
        return {};
    FILE* nodes = t_open_or_fail("t-nodes-struct.tmp", "rb", log);
    const t_list_spec node_spec{"t-nodes-struct.tmp", "nog", "maxnog",
                                "      Error. node no. over the limit.\n", c.maxnog};
    std::vector<std::int32_t> defined;
    t_rd_list(nodes, node_spec, &t_nodes::nog, log,
              [&](const t_nodes& n) { defined.push_back(n.nog); });
    std::fclose(nodes);
    // The number list is moved into the cover, so defined must not be used after this line.
    tl_model_nodes m = t_node_cover_of(std::move(defined));

    FILE* felms = t_open_or_fail("t-felms-struct.tmp", "rb", log);
    const t_list_spec felm_spec{"t-felms-struct.tmp", "noe", "maxfelm",
                                "      Error. finite element no. over the limit.\n", c.maxfelm};
    // A node the model does not define is the solver's error to report.
    t_rd_list(felms, felm_spec, &t_felms::noe, log,
              [&](const t_felms& e) { t_node_cover_use(m, e.node, t_felm_max_nodes); });
    std::fclose(felms);
    return m;
}

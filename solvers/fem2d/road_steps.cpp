#include "road_steps.hpp"

#include <functional>
#include <initializer_list>
#include <vector>

#include "felm_struct_steps.hpp"
#include "log_lines.hpp"
#include "numbering_steps.hpp"

namespace {

struct step_file {
    const char* name;
    const char* mode;
    bool wanted = true;   // false: the step gets nullptr, nothing is opened
};

void run_step(FILE* log, const char* step, std::initializer_list<step_file> files,
              const std::function<void(FILE* const* f)>& call)
{
    t_log_func(log, step);
    std::vector<FILE*> fps;
    for (const step_file& f : files)
        fps.push_back(f.wanted ? t_open_or_fail(f.name, f.mode, log) : nullptr);
    call(fps.data());
    for (FILE* fp : fps)
        if (fp != nullptr)
            std::fclose(fp);
}

const step_file nodes_rb{"t-nodes-struct.tmp", "rb"};
const step_file felms_rb{"t-felms-struct.tmp", "rb"};
const step_file lcs_rb{"t-lcs-struct.tmp", "rb"};
const step_file cntr_rb{"t-felm-cntr.tmp", "rb"};
const step_file index_wb{"t-matrix-index.tmp", "wb"};

} // namespace

void eas_road_numbering(const cntl& c, FILE* log)
{
    const bool belm = c.iswbelm == 1;
    run_step(log, "eas_check_node_data", {nodes_rb, felms_rb, {"as-belm-struct.tmp", "rb", belm}},
             [&](FILE* const* f) { eas_check_node_data(c, f[0], f[1], f[2], log); });
    run_step(log, "eas_set_node_struct",
             {nodes_rb, felms_rb, {"as-fixc-data.tmp", "rb"}, {"as-node-struct.tmp", "wb"}},
             [&](FILE* const* f) { eas_set_node_struct(c, f[0], f[1], f[2], f[3], log); });
    run_step(log, "eas_set_matrix_index", {{"as-node-struct.tmp", "rb"}, felms_rb, index_wb},
             [&](FILE* const* f) { eas_set_matrix_index(c, f[0], f[1], f[2], log); });
}

void eat_road_numbering(const cntl& c, FILE* log)
{
    const bool belm = c.iswbelm == 1;
    run_step(log, "eat_check_node_data", {nodes_rb, felms_rb, {"at-belm-struct.tmp", "rb", belm}},
             [&](FILE* const* f) { eat_check_node_data(c, f[0], f[1], f[2], log); });
    run_step(log, "eat_set_node_struct",
             {nodes_rb, felms_rb, {"at-fixc-data.tmp", "rb"}, {"at-node-struct.tmp", "wb"}},
             [&](FILE* const* f) { eat_set_node_struct(c, f[0], f[1], f[2], f[3], log); });
    run_step(log, "eat_set_matrix_index", {{"at-node-struct.tmp", "rb"}, felms_rb, index_wb},
             [&](FILE* const* f) { eat_set_matrix_index(c, f[0], f[1], f[2], log); });
}

void esc_road_numbering(const cntl& c, FILE* log)
{
    run_step(log, "esc_set_node_struct",
             {nodes_rb, felms_rb, {"sc-fixc-data.tmp", "rb"},
              {"sc-belm-struct.tmp", "rb", c.iswbelm == 1}, {"sc-node-struct.tmp", "wb"}},
             [&](FILE* const* f) { esc_set_node_struct(c, f[0], f[1], f[2], f[3], f[4], log); });
    run_step(log, "esc_set_matrix_index", {{"sc-node-struct.tmp", "rb"}, felms_rb, index_wb},
             [&](FILE* const* f) { esc_set_matrix_index(c, f[0], f[1], f[2], log); });
}

void eas_road_felm_struct(const cntl& c, FILE* log)
{
    run_step(log, "eas_set_felm_struct",
             {felms_rb, {"as-prop-struct.tmp", "rb"},
              {"as-proptv-struct.tmp", "rb", c.isproptv == 1},
              {"as-propcp-struct.tmp", "rb", c.iswpropcp == 1},
              {"as-j0vect-struct.tmp", "rb", c.iswj0vect == 1}, lcs_rb, cntr_rb,
              {"as-felm-struct.tmp", "wb"}},
             [&](FILE* const* f) {
                 eas_set_felm_struct(c, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], log);
             });
}

void eat_road_felm_struct(const cntl& c, FILE* log)
{
    run_step(log, "eat_set_felm_struct",
             {felms_rb, {"at-prop-struct.tmp", "rb"},
              {"at-proptv-struct.tmp", "rb", c.isproptv == 1},
              {"at-j0vect-struct.tmp", "rb", c.iswj0vect == 1}, lcs_rb, cntr_rb,
              {"at-felm-struct.tmp", "wb"}},
             [&](FILE* const* f) {
                 eat_set_felm_struct(c, f[0], f[1], f[2], f[3], f[4], f[5], f[6], log);
             });
}

void esc_road_felm_struct(const cntl& c, FILE* log)
{
    run_step(log, "esc_set_felm_struct",
             {felms_rb, {"sc-prop-struct.tmp", "rb"},
              {"sc-proptv-struct.tmp", "rb", c.isproptv == 1}, lcs_rb, cntr_rb,
              {"sc-felm-struct.tmp", "wb"}},
             [&](FILE* const* f) {
                 esc_set_felm_struct(c, f[0], f[1], f[2], f[3], f[4], f[5], log);
             });
}

/*
 * Runs the numbering and element-structure steps from lists of files: each road function names a
 * step's files with mode and condition, and run_step opens them and hands the pointers to a lambda
 * that calls the step. A file's position in the list is its index in f, so a list and its lambda
 * must be changed together. One step's results reach the next through the named files, which is
 * why run_step closes them before it returns.
 */
#include "road_steps.hpp"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "felm_struct_steps.hpp"
#include "log_lines.hpp"
#include "written_files.hpp"
#include "numbering_steps.hpp"

namespace {

// Holds borrowed pointers only: the strings behind name and mode must outlive the run_step call
// that uses them.
struct step_file {
    const char* name;
    const char* mode;
    bool wanted = true;   // false: the step gets nullptr, nothing is opened
};

// Opens the files from first to last, calls the step once and closes them in the same order. The
// pointers are valid only during the call.
void run_step(FILE* log, const char* step, std::initializer_list<step_file> files,
              const std::function<void(FILE* const* f)>& call)
{
    t_log_func(log, step);
    std::vector<FILE*> fps;
    // An unwanted file still takes its place as nullptr, so the indices of the files after it do
    // not shift. A mode that starts with 'w' is opened as a result, any other as an input that
    // must exist.
    for (const step_file& f : files)
        fps.push_back(!f.wanted        ? nullptr
                      : f.mode[0] == 'w' ? t_open_result(f.name, f.mode, log)
                                         : t_open_or_fail(f.name, f.mode, log));
    call(fps.data());
    for (FILE* fp : fps)
        t_close_file(fp, log);
}

const step_file nodes_rb{"t-nodes-struct.tmp", "rb"};
const step_file felms_rb{"t-felms-struct.tmp", "rb"};
const step_file lcs_rb{"t-lcs-struct.tmp", "rb"};
const step_file cntr_rb{"t-felm-cntr.tmp", "rb"};
const step_file index_wb{"t-matrix-index.tmp", "wb"};

using check_step = void (*)(cntl, FILE*, FILE*, FILE*, FILE*);
using node_step = void (*)(cntl, FILE*, FILE*, FILE*, FILE*, FILE*);
using index_step = void (*)(cntl, FILE*, FILE*, FILE*, FILE*);

// The numbering of an eddy-current analysis; kind is "as" or "at".
void eddy_numbering(const cntl& c, const std::string& kind, check_step check, node_step number,
                    index_step index, FILE* log)
{
    // These strings are named locals because the step_file entries below keep only their c_str()
    // pointers. With kind "as" the step prefix becomes "eas" and the node file
    // "as-node-struct.tmp".
    const std::string belm = kind + "-belm-struct.tmp", fixc = kind + "-fixc-data.tmp",
                      node = kind + "-node-struct.tmp", step = "e" + kind;
    run_step(log, (step + "_check_node_data").c_str(),
             {nodes_rb, felms_rb, {belm.c_str(), "rb", c.iswbelm == 1}},
             [&](FILE* const* f) { check(c, f[0], f[1], f[2], log); });
    run_step(log, (step + "_set_node_struct").c_str(),
             {nodes_rb, felms_rb, {fixc.c_str(), "rb"}, {node.c_str(), "wb"}},
             [&](FILE* const* f) { number(c, f[0], f[1], f[2], f[3], log); });
    // The node file was written by the step before and is closed by now, so it can be opened again
    // for reading.
    run_step(log, (step + "_set_matrix_index").c_str(), {{node.c_str(), "rb"}, felms_rb, index_wb},
             [&](FILE* const* f) { index(c, f[0], f[1], f[2], log); });
}

} // namespace

void eas_road_numbering(const cntl& c, FILE* log)
{
    eddy_numbering(c, "as", eas_check_node_data, eas_set_node_struct, eas_set_matrix_index, log);
}

void eat_road_numbering(const cntl& c, FILE* log)
{
    eddy_numbering(c, "at", eat_check_node_data, eat_set_node_struct, eat_set_matrix_index, log);
}

void esc_road_numbering(const cntl& c, FILE* log)
{
    // With iswbelm other than 1, f[3] is nullptr and the output is still f[4].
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
                 // f[2], f[3] and f[4] are the switched files and may be nullptr; the output is
                 // f[7].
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
                 // There is no propcp file in the transient list, so the numbers after f[2] are
                 // one lower than in the harmonic step and the output is f[6].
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

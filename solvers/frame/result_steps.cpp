/*
 * Runs the result steps of the three roads, node results first and element results second, with
 * each step's files opened before it and closed after it. The node steps take the same files for
 * every kind, so one template serves them all; the element steps differ in their optional inputs
 * and are written out one by one. The element step reads none of the node step's output, but both
 * read the solution, which each opens afresh to start at its beginning. The solve must therefore
 * have finished first.
 */
#include "result_steps.hpp"

#include <string>

#include "calc_resl.hpp"
#include "log_lines.hpp"
#include "written_files.hpp"
#include "step_files.hpp"

namespace {

// Node results of every kind: node records, solution, table, records.
template <class Step>
void node_results(const char* name, const char* kind, const char* solution, Step step,
                  const cntl& c, FILE* log)
{
    // The kind is the prefix of the file names: "as" reads as-node-struct.tmp and writes
    // as-node-resl.txt and as-nresl-struct.tmp.
    const std::string k(kind);
    t_log_func(log, name);
    // Inputs are opened before outputs, so a missing one ends the run before either result file is
    // opened.
    FILE* node = t_open_or_fail((k + "-node-struct.tmp").c_str(), "rb", log);
    FILE* sol = t_open_or_fail(solution, "rb", log);
    FILE* txt = t_open_result((k + "-node-resl.txt").c_str(), "w", log);
    FILE* rec = t_open_result((k + "-nresl-struct.tmp").c_str(), "wb", log);
    // Any function passed as step must take its files in this order: all four are FILE*, so a swap
    // would compile.
    step(c, node, sol, txt, rec, log);
    t_close_step_files({node, sol, txt, rec}, log);
}

} // namespace

void t_road_results_as(const cntl& c, int nvolte, FILE* log)
{
    node_results("eas_calc_node_resl", "as", "t-femc-solution.tmp", eas_calc_node_resl, c, log);

    t_log_func(log, "eas_calc_felm_resl");
    FILE* node = t_open_or_fail("as-node-struct.tmp", "rb", log);
    FILE* felm = t_open_or_fail("as-felm-struct.tmp", "rb", log);
    // Opened only when its switch is exactly 1; the step receives c as well and can test the same
    // switch.
    FILE* propsg = t_open_step_file_if(c.iswpropsg == 1, "as-propsg-struct.tmp", "rb", log);
    FILE* propep = t_open_step_file_if(c.iswpropep == 1, "as-propep-struct.tmp", "rb", log);
    FILE* sol = t_open_or_fail("t-femc-solution.tmp", "rb", log);
    FILE* txt = t_open_result("as-felm-resl.txt", "w", log);
    FILE* rec = t_open_result("as-eresl-struct.tmp", "wb", log);
    // The three circuit files share one condition, so they are opened together or not at all.
    FILE* volt1 = t_open_step_file_if(nvolte > 0, "t-volt-data1.tmp", "rb", log);
    FILE* volt2 = t_open_step_file_if(nvolte > 0, "t-volt-data2.tmp", "rb", log);
    FILE* voltsol = t_open_step_file_if(nvolte > 0, "t-voltc-solution.tmp", "rb", log);
    eas_calc_felm_resl(c, node, felm, propsg, propep, sol, txt, rec, volt1, volt2, voltsol,
                       nvolte, log);
    t_close_step_files({node, felm, propsg, propep, sol, txt, rec, volt1, volt2, voltsol}, log);
}

void t_road_results_at(const cntl& c, int nvolte, FILE* log)
{
    node_results("eat_calc_node_resl", "at", "t-femr-solution.tmp", eat_calc_node_resl, c, log);

    t_log_func(log, "eat_calc_felm_resl");
    FILE* node = t_open_or_fail("at-node-struct.tmp", "rb", log);
    FILE* felm = t_open_or_fail("at-felm-struct.tmp", "rb", log);
    FILE* propsg = t_open_step_file_if(c.iswpropsg == 1, "at-propsg-struct.tmp", "rb", log);
    // Only this road takes npresl, in the argument place where the harmonic step has propep.
    FILE* npresl = t_open_step_file_if(c.iswtrans == 1, "at-npresl-struct.tmp", "rb", log);
    FILE* sol = t_open_or_fail("t-femr-solution.tmp", "rb", log);
    FILE* txt = t_open_result("at-felm-resl.txt", "w", log);
    FILE* rec = t_open_result("at-eresl-struct.tmp", "wb", log);
    FILE* volt1 = t_open_step_file_if(nvolte > 0, "t-volt-data1.tmp", "rb", log);
    FILE* volt2 = t_open_step_file_if(nvolte > 0, "t-volt-data2.tmp", "rb", log);
    FILE* voltsol = t_open_step_file_if(nvolte > 0, "t-voltr-solution.tmp", "rb", log);
    eat_calc_felm_resl(c, node, felm, propsg, npresl, sol, txt, rec, volt1, volt2, voltsol,
                       nvolte, log);
    t_close_step_files({node, felm, propsg, npresl, sol, txt, rec, volt1, volt2, voltsol}, log);
}

void t_road_results_sc(const cntl& c, FILE* log)
{
    // This road has no nvolte, so neither of its steps takes circuit files.
    node_results("esc_calc_node_resl", "sc", "t-femr-solution.tmp", esc_calc_node_resl, c, log);

    t_log_func(log, "esc_calc_felm_resl");
    FILE* node = t_open_or_fail("sc-node-struct.tmp", "rb", log);
    FILE* felm = t_open_or_fail("sc-felm-struct.tmp", "rb", log);
    FILE* h0vect = t_open_step_file_if(c.iswh0vect == 1, "sc-h0vect-struct.tmp", "rb", log);
    FILE* sol = t_open_or_fail("t-femr-solution.tmp", "rb", log);
    FILE* txt = t_open_result("sc-felm-resl.txt", "w", log);
    FILE* rec = t_open_result("sc-eresl-struct.tmp", "wb", log);
    esc_calc_felm_resl(c, node, felm, h0vect, sol, txt, rec, log);
    // The list names every handle opened for the step, the optional one included; a file added
    // above must be added here too.
    t_close_step_files({node, felm, h0vect, sol, txt, rec}, log);
}

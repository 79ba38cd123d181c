// heatcheck: the largest node temperature change between the latest thermal
// run and the one before; below the tolerance of "heatcheck.inp" it creates
// "endflg.dat", which the loop's driver tests for. No arguments; the log is
// "heatcheck.log".
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "case_folder.hpp"
#include "log_lines.hpp"
#include "model/node_cover.hpp"
#include "program_args.hpp"
#include "pw_finite.hpp"
#include "pw_input_domain.hpp"
#include "pw_node_values.hpp"
#include "pw_text_form.hpp"
#include "resl_records.hpp"
#include "written_files.hpp"

namespace {

constexpr std::int32_t max_nodes = 5000000;

const char* const usage =
    "The convergence test of the coupling loop: compares \"sc-nresl-struct.tmp\" with\n"
    "\"sc-nresl0-struct.tmp\" of the current folder and, when the largest change is\n"
    "below the tolerance of \"heatcheck.inp\", writes \"endflg.dat\"; the log is\n"
    "\"heatcheck.log\".\n"
    "Takes no arguments. Files: postproc/heatcheck/README.md.\n";

void check_finite(const sc_nresl& rec, const char* file, std::int32_t record, FILE* log)
{
    if (!std::isfinite(rec.aval))
        pw_fail_not_finite(log, "a value of", file, record, rec.nog, "nog");
}

// The current file's records up to its end record (at most max_nodes),
// each node once; the model's nodes are not known here.
std::vector<sc_nresl> rd_current(FILE* fp, const char* file, FILE* log)
{
    return pw_rd_node_values(fp, file, max_nodes, log, [](const sc_nresl&) {},
                             [](const std::vector<std::int32_t>&) { return t_node_cover{}; });
}

// The previous temperatures of the nodes `nodes` (ascending), paired by
// number: the previous file holds a record of each of them first, once
// and in any order; the records after them are not read. A record of
// another node among them means a node the current file lacks.
std::vector<double> rd_previous(FILE* fp, const char* file, const std::vector<std::int32_t>& nodes,
                                const char* cur_file, FILE* log)
{
    std::vector<double> value(nodes.size(), 0.0);
    std::vector<char> seen(nodes.size(), 0);
    for (std::size_t left = nodes.size(), count = 0; left > 0; ++count) {
        sc_nresl rec;
        if (!t_read_at_nresl(fp, rec))
            t_fail_struct_io(log, file, "r");
        if (rec.nog == 0) {
            const auto k = static_cast<std::size_t>(std::find(seen.begin(), seen.end(), 0) -
                                                    seen.begin());
            t_fail_node_fault(log, file, {t_node_fault::missing, nodes[k]});
        }
        check_finite(rec, file, static_cast<std::int32_t>(count + 1), log);
        const auto at = std::lower_bound(nodes.begin(), nodes.end(), rec.nog);
        if (at == nodes.end() || *at != rec.nog)
            t_fail_node_fault(log, cur_file, {t_node_fault::missing, rec.nog});
        const auto k = static_cast<std::size_t>(at - nodes.begin());
        if (seen[k] != 0)
            t_fail_node_fault(log, file, {t_node_fault::twice, rec.nog});
        seen[k] = 1;
        value[k] = rec.aval;
        --left;
    }
    return value;
}

void wr_result(FILE* fp, std::int32_t nogtdmax, double tempdmax)
{
    std::fprintf(fp, "\n  nogtdmax = %d\n", nogtdmax);
    std::fprintf(fp, "\n  tempdmax = %e\n", tempdmax);
}

} // namespace

int main(int argc, char** argv)
{
    t_check_no_args(argc, argv, usage);
    t_hold_case_folder();
    // A flag of an earlier iteration must not stand beside this run's
    // result, nor outlive a run that fails at any point (its own log not
    // opened included): the loop's driver takes the file as this run's
    // verdict.
    t_remove_stale("endflg.dat");
    FILE* log = t_open_log("heatcheck.log");
    std::fputs("\n"
               "  heatcheck  <heatcheck> May.2006\n"
               "\n"
               "   Copyright (C) Pellam 2006. All rights reserved.\n"
               "\n"
               "\n",
               log);
    const char* const cur_file = "sc-nresl-struct.tmp";
    const char* const prev_file = "sc-nresl0-struct.tmp";
    FILE* cur = t_open_or_fail(cur_file, "rb", log);
    FILE* prev = t_open_or_fail(prev_file, "rb", log);
    FILE* inp = pw_open_text("heatcheck.inp", log);
    pw_stop_if_empty(inp, "heatcheck.inp", "the tolerance", log);
    pw_text_line p(inp, "heatcheck.inp", log);
    p.read(1);
    const t_field_name field = {"tolerance", "K"};
    const double tolerance = p.get_dbl(1, -1e300, 1e300, field);
    // The largest change is 0 or more: below 0 no run could pass.
    if (tolerance < 0.0)
        p.stop(1, field, t_why_below(0) + " (a temperature change: 0 or more)");
    if (tolerance == 0.0)
        p.note(1, field, "is never passed (the change must be below it)",
               "no endflg.dat is written");
    // The file holds one line: a second (a tolerance meant to replace the
    // first) would be passed over unseen.
    if (const long more = pw_text_after(inp, 1); more != 0)
        pw_note_at("heatcheck.inp", more,
                   "only line 1 is read (the tolerance %g): this line is not used", tolerance);

    const std::vector<sc_nresl> now = rd_current(cur, cur_file, log);
    std::vector<std::int32_t> nodes;
    for (const sc_nresl& r : now)
        nodes.push_back(r.nog);
    std::sort(nodes.begin(), nodes.end());
    const std::vector<double> before = rd_previous(prev, prev_file, nodes, cur_file, log);

    double tempdmax = 0.0;
    std::int32_t nogtdmax = 0;
    for (std::size_t k = 0; k < now.size(); ++k) {
        const sc_nresl& n = now[k];
        const auto at = std::lower_bound(nodes.begin(), nodes.end(), n.nog);
        const double d = std::fabs(n.aval - before[static_cast<std::size_t>(at - nodes.begin())]);
        if (!std::isfinite(d))
            t_fail(log,
                   "      Error. the temperature change is not a finite number.\n"
                   "             record = %zu, nog = %d \n",
                   k + 1, n.nog);
        if (d > tempdmax) {
            tempdmax = d;
            nogtdmax = n.nog;
        }
    }
    wr_result(log, nogtdmax, tempdmax);
    if (tempdmax < tolerance) {
        FILE* flag = t_open_result("endflg.dat", "w", log);
        wr_result(flag, nogtdmax, tempdmax);
        t_close_file(flag, log);
    }
    std::fclose(cur);
    std::fclose(prev);
    std::fclose(inp);
    std::fputs("    === The end. ===\n", log);
    t_close_log(log);
    return 0;
}

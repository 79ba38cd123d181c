#include "satmag_steps.hpp"

#include <cstdio>
#include <string>

#include "fatal.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "written_files.hpp"
#include "run_program.hpp"
#include "warning.hpp"

namespace {

struct solver_start {
    const char* program;      // command line, also in the log line
    const char* removed[3];   // result files removed before the start
};

const solver_start* find_start(int kind, int isw_dim, int isw_nodal)
{
    static const solver_start planar[3] = {
        {"potsolv.exe", {"sc-nresl-struct.tmp", "sc-eresl-struct.tmp", nullptr}},
        {"transolv.exe", {"at-nresl-struct.tmp", "at-eresl-struct.tmp", nullptr}},
        {"harmsolv.exe", {"as-nresl-struct.tmp", "as-eresl-struct.tmp", nullptr}},
    };
    static const solver_start solid[3][2] = {
        {{"potsolv3d.exe", {"sc-nresl-struct.tmp", "sc-eresl-struct.tmp", nullptr}},
         {"potsolv3d.exe", {"sc-nresl-struct.tmp", "sc-eresl-struct.tmp", nullptr}}},
        {{"transolv3d.exe", {"at-hresl-struct.tmp", "at-nresl-struct.tmp", "at-eresl-struct.tmp"}},
         {"transolv3dn.exe",
          {"atn-aresl-struct.tmp", "at-nresl-struct.tmp", "at-eresl-struct.tmp"}}},
        {{"harmsolv3d.exe", {"as-hresl-struct.tmp", "as-nresl-struct.tmp", "as-eresl-struct.tmp"}},
         {"harmsolv3dn.exe",
          {"asn-aresl-struct.tmp", "as-nresl-struct.tmp", "as-eresl-struct.tmp"}}},
    };
    if (isw_dim == 0 || isw_dim == 1)
        return &planar[kind];
    return &solid[kind][isw_nodal == 1 ? 1 : 0];
}

// Status 2: the solver wrote its results but missed its tolerance; the
// iteration goes on with them and the run ends with 2.
void check_status(const program_end& end, const solver_start& s, int iter, FILE* log)
{
    if (end.status == 2)
        t_warn_program_tolerance(log, "  ", s.program,
                                 ("in iteration " + std::to_string(iter)).c_str());
    else if (end.status != 0)
        t_fail(log, "  Error. Can't execute %s.\n%s\n", s.program,
               started_program_end(end).c_str());
}

} // namespace

void satmag_run_solver(const cntl& c, int isw_nodal, const satmag_solvers& solvers, int iter,
                       FILE* log)
{
    const int kind = c.isw_analysis;
    const solver_start* s = find_start(kind, c.isw_dim, isw_nodal);
    for (const char* name : s->removed)
        if (name != nullptr)
            t_claim_result(name);
    std::fprintf(log, "      === execute %s ===\n", s->program);

    const bool planar = c.isw_dim == 0 || c.isw_dim == 1;
    int (*entry)() = nullptr;
    if (planar && kind == 1)
        entry = solvers.transolv;
    if (planar && kind == 2)
        entry = solvers.harmsolv;
    if (entry != nullptr) {
        // The entry logs to its own file and ends the process on an error;
        // it returns the status its program would end with.
        std::fflush(log);
        check_status(program_end{s->program, t_call_entry(entry)}, *s, iter, log);
        return;
    }
    t_records_flush();
    check_status(run_program(s->program), *s, iter, log);
}

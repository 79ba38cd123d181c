#include "solver_frame.hpp"

#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fatal.hpp"
#include "circuit_steps.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "warning.hpp"
#include "written_files.hpp"

namespace {

// Static tables, not names put together: an earlier run's files go right
// after the folder is taken, where memory that runs out must not stop the
// removal half-way.

// The files a run writes for its users, none of which the run reads.
const char* const as_results[] = {"as-node-resl.txt", "as-nresl-struct.tmp",
                                  "as-felm-resl.txt", "as-eresl-struct.tmp",
                                  "t-voltc-result.txt", nullptr};
const char* const at_results[] = {"at-node-resl.txt", "at-nresl-struct.tmp",
                                  "at-felm-resl.txt", "at-eresl-struct.tmp",
                                  "t-voltr-result.txt", nullptr};
const char* const sc_results[] = {"sc-node-resl.txt", "sc-nresl-struct.tmp",
                                  "sc-felm-resl.txt", "sc-eresl-struct.tmp", nullptr};

// The intermediate files every run writes, whatever its control record
// says: removed with the results before the control file is read, so that
// a rerun that fails on a control typo leaves none of an earlier run's for
// the next program to take (losscalc reads the element records and areas).
const char* const as_work[] = {"as-felm-struct.tmp",  "t-felm-vole.tmp",     "t-femc-matrix.tmp",
                               "t-femc-vector.tmp",   "t-femc-solution.tmp", "as-felm-struct.org",
                               "t-voltc-femdv.tmp",   "t-voltc-solution.tmp", nullptr};
const char* const at_work[] = {"at-felm-struct.tmp",  "t-felm-vole.tmp",     "t-femr-matrix.tmp",
                               "t-femr-vector.tmp",   "t-femr-solution.tmp", "at-felm-struct.org",
                               "t-voltr-femdv.tmp",   "t-voltr-solution.tmp", nullptr};
const char* const sc_work[] = {"sc-felm-struct.tmp", "t-felm-vole.tmp", "t-femr-matrix.tmp",
                               "t-femr-vector.tmp", "t-femr-solution.tmp", nullptr};
// The unit-source solves of the eddy-current circuit, one per voltage.
const char* const femc_steps[] = {"t-femc-vector", "t-femc-solution", nullptr};
const char* const femr_steps[] = {"t-femr-vector", "t-femr-solution", nullptr};
const char* const no_steps[] = {nullptr};

// The files a run writes only when its control record says so: a run
// without conversion or numbering reads them instead. They go once the
// control record is read, before any other input is.
const char* const as_converted[] = {"t-lcs-struct.tmp", "t-nodes-struct.tmp", "t-felms-struct.tmp",
                                    "as-prop-struct.tmp", "as-fixc-data.tmp", nullptr};
const char* const at_converted[] = {"t-lcs-struct.tmp", "t-nodes-struct.tmp", "t-felms-struct.tmp",
                                    "at-prop-struct.tmp", "at-fixc-data.tmp", nullptr};
const char* const sc_converted[] = {"t-lcs-struct.tmp", "t-nodes-struct.tmp", "t-felms-struct.tmp",
                                    "sc-prop-struct.tmp", "sc-fixc-data.tmp", nullptr};
const char* const as_numbered[] = {"as-node-struct.tmp", "t-matrix-index.tmp", "t-felm-cntr.tmp",
                                   nullptr};
const char* const at_numbered[] = {"at-node-struct.tmp", "t-matrix-index.tmp", "t-felm-cntr.tmp",
                                   nullptr};
const char* const sc_numbered[] = {"sc-node-struct.tmp", "t-matrix-index.tmp", "t-felm-cntr.tmp",
                                   nullptr};

// The model texts a run converts with iswtxt 1 (modelprep's).
const char* const as_texts[] = {"t-lcs-data.txt", "t-node-data.txt", "t-felm-data.txt",
                                "as-prop-data.txt", "as-fixc-data.txt", nullptr};
const char* const at_texts[] = {"t-lcs-data.txt", "t-node-data.txt", "t-felm-data.txt",
                                "at-prop-data.txt", "at-fixc-data.txt", nullptr};
const char* const sc_texts[] = {"t-lcs-data.txt", "t-node-data.txt", "t-felm-data.txt",
                                "sc-prop-data.txt", "sc-fixc-data.txt", nullptr};

// The per-element and previous-step files of a kind, each read only when
// its switch is on (nullptr: the kind has none). The element permeabilities
// of isproptv are left out: satmag rewrites them after each solve, the last
// one too, so the results of a converged run are made from the one before.
struct switched_files {
    const char* propsg;   // iswpropsg
    const char* h0vect;   // iswh0vect
    const char* j0vect;   // iswj0vect
    const char* belm;     // iswbelm
    const char* propep;   // iswpropep
    const char* propcp;   // iswpropcp
    const char* npresl;   // iswtrans
};
const switched_files as_switched = {"as-propsg-struct.tmp", "as-h0vect-struct.tmp",
                                    "as-j0vect-struct.tmp", "as-belm-struct.tmp",
                                    "as-propep-struct.tmp", "as-propcp-struct.tmp", nullptr};
const switched_files at_switched = {"at-propsg-struct.tmp", "at-h0vect-struct.tmp",
                                    "at-j0vect-struct.tmp", "at-belm-struct.tmp",
                                    nullptr,                nullptr,
                                    "at-npresl-struct.tmp"};
const switched_files sc_switched = {"sc-propsc-struct.tmp", "sc-h0vect-struct.tmp",
                                    nullptr,                "sc-belm-struct.tmp",
                                    nullptr,                nullptr,
                                    "sc-npresl-struct.tmp"};

const switched_files& switched_of(t_cntl_kind kind)
{
    return kind == t_cntl_kind::harmonic    ? as_switched
           : kind == t_cntl_kind::transient ? at_switched
                                            : sc_switched;
}

// The files of an earlier step that the control record has this run read,
// with "t-dimension-data.txt", nullptr-ended: taken before any result is
// written, so that one made from inputs that changed since ends the run
// with nothing written.
std::vector<const char*> model_inputs(const t_solver_build& build, const cntl& c)
{
    std::vector<const char*> names = {"t-dimension-data.txt"};
    for (const char* const* n = c.iswtxt == 1 ? build.texts : build.converted; *n; ++n)
        names.push_back(*n);
    if (c.iswnumb != 1)
        for (const char* const* n = build.numbered; *n; ++n)
            names.push_back(*n);
    const switched_files& f = switched_of(build.kind);
    const std::pair<int, const char*> switched[] = {
        {c.iswpropsg, f.propsg}, {c.iswh0vect, f.h0vect}, {c.iswj0vect, f.j0vect},
        {c.iswbelm, f.belm},     {c.iswpropep, f.propep}, {c.iswpropcp, f.propcp},
        {c.iswtrans, f.npresl}};
    for (const auto& [on, name] : switched)
        if (on == 1 && name != nullptr)
            names.push_back(name);
    names.push_back(nullptr);
    return names;
}

// Held from the model inputs to t_frame_take_control: the converted files
// and the numbering are made from the model inputs, not the control file,
// which a rerun without conversion or numbering changes. On the heap and
// never destroyed at exit: a fatal end inside the scope must not pop it
// from the record's state, which the exit may have destroyed first.
t_record_sources* model_sources = nullptr;

void end_model_sources()
{
    delete model_sources;
    model_sources = nullptr;
}

void remove_stale_work_files(const t_solver_build& build)
{
    t_remove_stale_list(build.results);
    t_remove_stale_list(build.work);
    static const char* const exts[] = {".tmp", ".tmp", nullptr};
    if (build.steps[0] != nullptr)
        t_remove_stale_steps(build.steps, exts, 1, INT32_MAX);
}

void remove_stale_outputs(const t_solver_build& build, const cntl& c)
{
    if (c.iswtxt == 1)
        t_remove_stale_list(build.converted);
    if (c.iswnumb == 1)
        t_remove_stale_list(build.numbered);
}

} // namespace

const t_solver_build t_harmsolv_build = {
    "harmsolv.log", "\n  SELKA-SUITE  <harmsolv> May.2006\n\n",
    "  two-dimensional time-harmonic eddy-current analysis\n",
    t_cntl_kind::harmonic, true, as_results, as_work, femc_steps, as_converted, as_numbered,
    "harmsolv", "as-cntl-data.txt", as_texts};

const t_solver_build t_transolv_build = {
    "transolv.log", "\n  SELKA-SUITE  <transolv> May.2006\n\n",
    "  two-dimensional transient eddy-current analysis\n",
    t_cntl_kind::transient, true, at_results, at_work, femr_steps, at_converted, at_numbered,
    "transolv", "at-cntl-data.txt", at_texts};

const t_solver_build t_potsolv_build = {
    "potsolv.log", "\n  SELKA-SUITE  <potsolv> May.2005\n\n",
    "  two-dimensional scalar-potential analysis\n",
    t_cntl_kind::scalar, false, sc_results, sc_work, no_steps, sc_converted, sc_numbered,
    "potsolv", "sc-cntl-data.txt", sc_texts};

FILE* t_frame_open(const t_solver_build& build, cntl& c, bool library)
{
    remove_stale_work_files(build);
    t_run_status_reset();
    FILE* log = t_open_log(build.log_name);
    std::fputs(build.banner, log);
    std::fputs(build.header, log);
    t_log_time_line(log, "    ### program START %s %s\n");
    // A library build's results are the program's that called it (satmag-n1):
    // that is the program to run again.
    const std::string program = !library ? std::string(build.program)
                                : *program_invocation_short_name != '\0'
                                    ? std::string(program_invocation_short_name)
                                    : std::string(build.program) + "-n1";
    const char* const control[] = {build.control, "t-dimension-data.txt", nullptr};
    end_model_sources();
    t_records_reset();
    t_records_begin(program.c_str(), log, control);
    if (!library)
        t_keep_users_files(program.c_str(), log, nullptr);

    c = cntl{};
    if (build.eddy) {
        c.pi = t_cntl_pi;
        c.rad = t_cntl_rad;
        c.isw_variant = 0;
    }
    t_rd_cntl_data(build.kind, c, log);
    remove_stale_outputs(build, c);
    const std::vector<const char*> inputs = model_inputs(build, c);
    t_take_inputs(inputs.data());
    model_sources = new t_record_sources(inputs.data());
    if (build.eddy)
        t_frame_take_circuit(build.kind == t_cntl_kind::harmonic, log);
    return log;
}

void t_frame_take_control(const t_solver_build& build)
{
    end_model_sources();
    t_take_input(build.control);
}

int t_frame_close(FILE* log, const t_solver_build& /*build*/)
{
    t_log_time_line(log, "    ### program END   %s %s\n");
    std::fprintf(log, "    === The end. ===\n");
    t_close_log(log);
    return t_run_status();
}

void t_log_solver_start(FILE* log)
{
    t_log_time_line(log, "    ### matrix solver START  %s %s\n");
}

void t_log_solver_end(FILE* log)
{
    t_log_time_line(log, "    ### matrix solver END    %s %s\n");
}

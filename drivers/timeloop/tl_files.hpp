// File moves and program starts of the step loop.
#pragma once

#include <cstdio>
#include <string>

#include "log_lines.hpp"
#include "made_from.hpp"
#include "written_files.hpp"
#include "tl_settings.hpp"

// A per-step name: `pattern` holds one "%05d", filled with isteps.
std::string tl_step_name(const char* pattern, int isteps);

// Starts a program by its bare command line in step isteps (0: before the
// first step). Status 2 (its results written, a tolerance missed) logs a
// warning naming it and the step, and the run goes on to end with 2; any
// other non-zero result logs "  Error. Can't execute <command>." and ends
// the run.
void tl_start_program(const char* command, int isteps, FILE* log);

// X becomes Y: when X exists, Y is removed and X renamed to Y (a failure
// logs both names and ends the run); when X is missing, Y stays as it was.
// Returns whether X existed. Y carries the block of X in made-from.txt;
// tl_keep_step_copy's Y has none.
bool tl_become(const std::string& x, const std::string& y, FILE* log);

// tl_become for a per-step copy: no program reads one as a checked input (a
// restart takes its step's copies as they are), so the copy gets no block,
// and the record, rewritten at each step, stays the size of one step's.
bool tl_keep_step_copy(const std::string& x, const std::string& y, FILE* log);

// Before any input is read: claims the step solver's results under their
// fixed names and removes the step's time, the node values handed to the
// next step (which modelprep takes at a later step) and, with
// "hs-tableh-data.txt", the hysteresis preparation's files.
void tl_claim_fixed_outputs();

// Once line 1 of "at-step-data.txt" names the steps, before any further
// input: removes the per-step copies of steps R + 1 .. R + nsteps, those
// beyond R + nsteps up to the last one the manifest "timeloop-steps.txt"
// of an earlier run names, and the struct files of the conversions this
// run makes.
void tl_remove_stale_outputs(const tl_step_data& s);

// Before the first step makes a copy: the manifest of this run's steps,
// "timeloop-steps.txt", with its block (the copies have none).
void tl_write_steps_manifest(const tl_step_data& s, FILE* log);

// The newest per-step node result of the folder when "sc-prop-struct.tmp"
// is not newer than it ("" otherwise): the property file is then the last
// run's scaled copy, and becomes the unscaled base of this run. Looked up
// before the stale step results are removed.
std::string tl_find_stale_props();

// Logs the note for tl_find_stale_props's name (nothing for "").
void tl_note_stale_props(const std::string& newest, FILE* log);

// Runs step(in, out) on `in_name` ("rb") and a new `out_name` ("wb"); a
// missing file ends the run with its open error, and an error of the step
// leaves no part of `out_name`.
template <class Step>
void tl_copy_step(const std::string& in_name, const char* out_name, FILE* log, Step step)
{
    // The copy is made from its input alone.
    const t_record_sources of_input;
    FILE* in = t_open_or_fail(in_name.c_str(), "rb", log);
    FILE* out = t_open_result(out_name, "wb", log);
    step(in, out);
    std::fclose(in);
    t_close_file(out, log);
}

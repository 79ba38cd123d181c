/*
 * Carries the circuit through an eddy-current run: settles whose circuit files are in the folder,
 * starts the circuit programs, reads the counts, solves the circuit and puts the currents into the
 * element records. Control hangs on two numbers from t_road_circuit_counts: c.maxvlt turns the
 * circuit matrix and solve steps on, nvolte the steps that need unit sources. The counts must
 * therefore be read after the circuit files are prepared and before the other steps. Data passes
 * from step to step through named files.
 */
#include "circuit_steps.hpp"

#include <cstdint>
#include <string>

#include "circuit/volt_records.hpp"
#include "coupling_steps.hpp"
#include "fatal.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "written_files.hpp"
#include "run_program.hpp"
#include "step_files.hpp"

namespace {

const char* const data1_file = "t-volt-data1.tmp";
const char* const data2_file = "t-volt-data2.tmp";
const char* const volt_text = "t-volt-data.txt";

// The files of the circuit programs, each with its writer (the library
// builds record the same name).
struct circuit_output {
    const char* name;
    const char* writer;
};
// Only files listed here are removed when the model has no circuit text. The "t-voltr-" files are
// not among them and stay.
const circuit_output circuit_outputs[] = {
    {"t-volt-data1.tmp", "circdrv"},     {"t-volt-data2.tmp", "circdrv"},
    {"t-voltp-solution.tmp", "circdrv"}, {"t-voltc-matrix.tmp", "circmat"},
    {"t-voltc-vector.tmp", "circvec"},
};

// Tests by opening for reading, so a file that is there but cannot be opened counts as missing.
bool file_exists(const char* name)
{
    FILE* fp = t_fopen_file(name, "rb");
    if (fp == nullptr)
        return false;
    std::fclose(fp);
    return true;
}

void drop_circuit_outputs()
{
    for (const circuit_output& o : circuit_outputs) {
        // The writer differs from file to file, so each goes in its own list of one name ended by
        // nullptr.
        const char* const names[] = {o.name, nullptr};
        t_remove_own_outputs(o.writer, names);
    }
}

// The first of circdrv's two circuit files that is there and not as
// circdrv wrote it (a user's), or nullptr.
const char* users_circuit_file()
{
    // data1 is looked at first, so when both files are a user's the note names that one. A missing
    // file is passed over.
    for (const char* name : {data1_file, data2_file})
        if (file_exists(name) && !t_is_own_output(name, "circdrv"))
            return name;
    return nullptr;
}

// Said once a process: a B-H iteration calls the solver again and again.
void note_users_circuit(const char* name, FILE* log)
{
    static bool said = false;
    const char* note = "  Note. %s is not as circdrv wrote it and there is no t-volt-data.txt: "
                       "the circuit is coupled as it is.\n";
    std::fprintf(log, note, name);
    // Only the line on standard error is held back after the first time; the log gets the note at
    // each call.
    if (!said)
        std::fprintf(stderr, note, name);
    said = true;
}

// One circuit program: its library entry when there is one, otherwise the
// console program, whose failure ends the run.
void run_circuit(const char* program, int (*entry)(), FILE* log)
{
    if (entry != nullptr) {
        // Flushed so that the lines written so far do not wait in the buffer while the entry runs.
        std::fflush(log);
        t_call_entry(entry);
        return;
    }
    const program_end end = run_program(program);
    // Any status other than 0 counts as failure. For programs other than circvec.exe own_log stays
    // nullptr.
    if (end.status != 0) {
        // circvec keeps the log name of its transient namesake.
        const char* own_log = std::string(program) == "circvec.exe" ? "circvecr.log" : nullptr;
        t_fail(log, "  Error. Can't execute %s.\n%s\n", program,
               started_program_end(end, own_log).c_str());
    }
}

void check_exists(const char* name, FILE* log)
{
    // A file that cannot be opened ends the run inside t_open_or_fail, so fclose gets an open
    // file.
    std::fclose(t_open_or_fail(name, "rb", log));
}

// The element file before the currents are put in is kept as ".org",
// claimed first: a run that fails after the rename leaves it no more than
// the element file it was.
void keep_org(const char* tmp, const char* org)
{
    t_claim_result(org);
    std::rename(tmp, org);
}

// The names in which the two roads differ. tmp is first the element file to be renamed to org and
// then the name of the new output; node and solution are only read.
struct ch_felm_files {
    const char* node;
    const char* org;
    const char* tmp;
    const char* solution;
};

// Common body of both roads' current steps. The step must accept the files in the order of the
// call below, with nvolte and the log at the end.
template <class Step>
void run_ch_felm(const cntl& c, int nvolte, const char* name, const ch_felm_files& f, Step step,
                 FILE* log)
{
    if (nvolte <= 0)
        return;
    t_log_func(log, name);
    // Has to come before the output is opened: opening f.tmp with "wb" would empty the element
    // file that is still to be read.
    keep_org(f.tmp, f.org);
    FILE* lcs = t_open_or_fail("t-lcs-struct.tmp", "rb", log);
    FILE* node = t_open_or_fail(f.node, "rb", log);
    FILE* org = t_open_or_fail(f.org, "rb", log);
    FILE* out = t_open_result(f.tmp, "wb", log);
    FILE* d1 = t_open_or_fail(data1_file, "rb", log);
    FILE* d2 = t_open_or_fail(data2_file, "rb", log);
    FILE* cntr = t_open_or_fail("t-felm-cntr.tmp", "rb", log);
    FILE* sol = t_open_or_fail(f.solution, "rb", log);
    step(c, lcs, node, org, out, d1, d2, cntr, sol, nvolte, log);
    t_close_step_files({lcs, node, org, out, d1, d2, cntr, sol}, log);
}

} // namespace

// First settles which circuit files stay, then takes the remaining ones as inputs. The removal has
// to come first, so that files of a circuit the model no longer has are not taken.
void t_frame_take_circuit(bool harmonic, FILE* log)
{
    const bool described = file_exists(volt_text);
    if (!described) {
        // The two files are one circuit: where either is a user's, so is
        // the other, whoever wrote it.
        if (const char* users = users_circuit_file())
            note_users_circuit(users, log);
        else
            drop_circuit_outputs();
    }
    // With the text the harmonic road runs circdrv, which writes these
    // anew; they are taken once it has.
    if (harmonic && described)
        return;
    static const char* const harmonic_inputs[] = {data1_file, data2_file, nullptr};
    // The transient road starts no circuit program here, so it also takes the step's matrix,
    // vector and previous solution. The harmonic list stops at the two circuit files because
    // circmat and circvec write the others later.
    static const char* const transient_inputs[] = {data1_file, data2_file,
                                                   "t-voltp-solution.tmp",
                                                   "t-voltr-matrix.tmp",
                                                   "t-voltr-vector.tmp", nullptr};
    // data1 stands for the whole circuit: without it nothing is taken, just as
    // t_road_circuit_counts then reports no circuit.
    if (file_exists(data1_file))
        t_take_inputs(harmonic ? harmonic_inputs : transient_inputs);
}

// A null entries, or a null circdrv in it, selects the console program.
void t_road_prepare_circuit(const t_circuit_entries* entries, FILE* log)
{
    FILE* txt = t_fopen_optional("t-volt-data.txt", "r");
    if (txt == nullptr) {
        t_log_note_cant_open(log, "t-volt-data.txt");
        return;
    }
    t_close_file(txt, log);
    std::fputs("    === execute circdrv.exe ===\n", log);
    std::fflush(log);
    // Removed beforehand so that the checks after the run cannot be met by files left from an
    // earlier one.
    std::remove(data1_file);
    std::remove(data2_file);
    run_circuit("circdrv.exe", entries ? entries->circdrv : nullptr, log);
    check_exists(data1_file, log);
    check_exists(data2_file, log);
    static const char* const written[] = {data1_file, data2_file, nullptr};
    // Taken only now, since the files did not exist in their final form before circdrv ended.
    t_take_inputs(written);
}

int t_road_circuit_counts(cntl& c, FILE* log)
{
    // Set to 0 first, so that the early return below leaves the circuit matrix and solve steps
    // off.
    c.maxvlt = 0;
    t_log_now_reading(log, data1_file);
    // A missing data1 means there is no circuit and is no error. Once it is there, data2 must be
    // too, or the run ends. data1 is opened for this test alone and nothing is read from it here.
    FILE* d1 = t_fopen_optional(data1_file, "rb");
    if (d1 == nullptr) {
        t_log_note_cant_open(log, data1_file);
        return 0;
    }
    t_log_now_reading(log, data2_file);
    FILE* d2 = t_open_or_fail(data2_file, "rb", log);
    t_volt2_counts n{};
    if (const char* failed = t_read_volt2_counts(d2, n))
        t_fail_struct_io(log, data2_file, (std::string("r:") + failed).c_str());
    // In 64 bits: counts from a damaged file must not wrap.
    const std::int64_t nvolte = std::int64_t{n.nvoltg} + n.nvoltve;
    // With nvoltg 3 and nvoltve 2 the sum is 5 and passes. 2147483647 and 1 give 2147483648, which
    // no longer fits an int and ends the run.
    if (nvolte < 0 || nvolte > INT32_MAX)
        t_fail_struct_io(log, data2_file, "r:nvoltve");
    c.maxvlt = n.maxvlt;
    int result = static_cast<int>(nvolte);
    std::fprintf(log, "        +++ nvolte = %d ...\n", result);
    // A circuit with no unknowns is treated as no circuit: both the count in c and the returned
    // number go back to 0, whatever the file held.
    if (t_volt_nvolt(n) < 1) {
        std::fputs("        Note: nvolt(=nvoltg+nvoltv+nvoltm) <= 0.\n", log);
        c.maxvlt = 0;
        result = 0;
    }
    t_close_file(d1, log);
    t_close_file(d2, log);
    return result;
}

void t_road_circuit_matrix(const cntl& c, const t_circuit_entries* entries, FILE* log)
{
    if (c.maxvlt <= 0)
        return;
    std::fputs("    === execute circmat.exe ===\n", log);
    // Runs after t_road_circuit_counts, whose maxvlt decides whether there is anything to build.
    // Both programs must have ended before their two outputs are taken as inputs below.
    run_circuit("circmat.exe", entries ? entries->circmat : nullptr, log);
    std::fputs("    === execute circvec.exe ===\n", log);
    run_circuit("circvec.exe", entries ? entries->circvec : nullptr, log);
    static const char* const written[] = {"t-voltc-matrix.tmp", "t-voltc-vector.tmp", nullptr};
    t_take_inputs(written);
}

void t_road_solve_voltc(const cntl& c, int nvolte, FILE* log)
{
    if (c.maxvlt <= 0)
        return;
    t_log_func(log, "t_solve_voltc");
    FILE* d2 = t_open_or_fail(data2_file, "rb", log);
    FILE* mat = t_open_or_fail("t-voltc-matrix.tmp", "rb", log);
    FILE* vec = t_open_or_fail("t-voltc-vector.tmp", "rb", log);
    // A circuit may have unknowns but no unit sources, so maxvlt above 0 does not imply this file.
    // The assembly writes it under the same condition, nvolte above 0.
    FILE* femdv = nvolte > 0 ? t_open_or_fail("t-voltc-femdv.tmp", "rb", log) : nullptr;
    // t_road_ch_felm_struct_voltc reads this solution afterwards, so the solve has to come before
    // it.
    FILE* sol = t_open_result("t-voltc-solution.tmp", "wb", log);
    FILE* res = t_open_result("t-voltc-result.txt", "w", log);
    t_solve_voltc(c, nvolte, d2, mat, vec, femdv, sol, res, log);
    t_close_step_files({d2, mat, vec, femdv, sol, res}, log);
}

void t_road_solve_voltr(const cntl& c, int nvolte, FILE* log)
{
    if (c.maxvlt <= 0)
        return;
    t_log_func(log, "t_solve_voltr");
    FILE* d2 = t_open_or_fail(data2_file, "rb", log);
    FILE* mat = t_open_or_fail("t-voltr-matrix.tmp", "rb", log);
    FILE* vec = t_open_or_fail("t-voltr-vector.tmp", "rb", log);
    // Same condition as in the harmonic solve; the list given to t_close_step_files may therefore
    // hold a nullptr.
    FILE* femdv = nvolte > 0 ? t_open_or_fail("t-voltr-femdv.tmp", "rb", log) : nullptr;
    // Needed whenever the circuit is solved, with or without unit sources; if it is missing the
    // run ends before an output is opened.
    FILE* voltp = t_open_or_fail("t-voltp-solution.tmp", "rb", log);
    FILE* sol = t_open_result("t-voltr-solution.tmp", "wb", log);
    FILE* res = t_open_result("t-voltr-result.txt", "w", log);
    t_solve_voltr(c, nvolte, d2, mat, vec, femdv, voltp, sol, res, log);
    t_close_step_files({d2, mat, vec, femdv, voltp, sol, res}, log);
}

void t_road_ch_felm_struct_voltc(const cntl& c, int nvolte, FILE* log)
{
    // The names stand in the order of the fields of ch_felm_files: node, org, tmp, solution.
    // Swapping org and tmp would rename the wrong way round.
    run_ch_felm(c, nvolte, "as_ch_felm_struct_voltc",
                {"as-node-struct.tmp", "as-felm-struct.org", "as-felm-struct.tmp",
                 "t-voltc-solution.tmp"},
                as_ch_felm_struct_voltc, log);
}

void t_road_ch_felm_struct_voltr(const cntl& c, int nvolte, FILE* log)
{
    // Needs "t-voltr-solution.tmp" from t_road_solve_voltr, and does nothing when nvolte is 0 or
    // less.
    run_ch_felm(c, nvolte, "at_ch_felm_struct_voltr",
                {"at-node-struct.tmp", "at-felm-struct.org", "at-felm-struct.tmp",
                 "t-voltr-solution.tmp"},
                at_ch_felm_struct_voltr, log);
}

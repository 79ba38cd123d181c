#include "losscalc_road.hpp"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <set>

#include "cntl_read.hpp"
#include "fatal.hpp"
#include "file_identity.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "model/lcs_read.hpp"
#include "model/lcs_record.hpp"
#include "pw_banner.hpp"
#include "pw_steps.hpp"
#include "pw_text_form.hpp"
#include "warning.hpp"
#include "written_files.hpp"

namespace {

// Logs "    === func. <name> ===", opens the text input and the struct
// output, runs the conversion, closes both.
template <class Step>
void run_conversion(const char* func, const char* in_name, const char* out_name, FILE* log,
                    Step step)
{
    t_log_func(log, func);
    // Made from its text alone: the field results checked before are no
    // source of it (the solver removes them as it starts, and reads the
    // file again).
    const t_record_sources only_text;
    t_take_input(in_name);
    FILE* in = pw_open_text(in_name, log);
    // Hashed already as the record was checked; a pipe or a device in its
    // place is written through, never read.
    t_file_identity there;
    if (!t_identify_file_fresh(out_name, there)) {
        FILE* out = t_open_result(out_name, "wb", log);
        step(in, out);
        std::fclose(in);
        t_close_file(out, log);
        return;
    }
    // A file there already (inpsplit writes "t-lcs-struct.tmp" too):
    // converted aside and written only when it differs, so that a failure
    // of this run never takes another step's file along.
    char* bytes = nullptr;
    std::size_t size = 0;
    FILE* aside = ::open_memstream(&bytes, &size);
    if (aside == nullptr)
        t_exit_out_of_memory();
    step(in, aside);
    std::fclose(in);
    if (std::fclose(aside) != 0)
        t_exit_out_of_memory();
    if (there == t_file_identity{size, t_xxh64(bytes, size)}) {
        std::free(bytes);
        return;
    }
    FILE* out = t_open_result(out_name, "wb", log);
    const bool wrote = size == 0 || std::fwrite(bytes, size, 1, out) == 1;
    std::free(bytes);
    if (!wrote)
        t_fail_struct_io(log, out_name, "w");
    t_close_file(out, log);
}

// The power results of an earlier run, which the thermal step, reswrite and
// powscale take: a fatal end before line 1 of the control file tells
// whether this run writes them (modes 0 and 2) or reads them (mode 1)
// removes them, so that no exit 1 leaves them beside this run's log.
const char* const power_results[] = {"pw-felm-resl.txt", "pw-eresl-struct.tmp"};
bool power_results_pending = false;

void remove_pending_power_results()
{
    if (power_results_pending)
        for (const char* name : power_results)
            t_remove_stale(name);
}

void hold_power_results()
{
    power_results_pending = true;
    try {
        t_fatal_on_exit(remove_pending_power_results);
    } catch (...) {
        remove_pending_power_results();
        throw;
    }
}

// The files of earlier steps that the control file has this run read,
// taken (their records checked) once line 1 is read, before anything is
// written or removed: the solver's results are made from the
// "t-lcs-struct.tmp" that a conversion of this run replaces.
void take_inputs(const pw_cntl& pc)
{
    const bool powers = pc.mode == 0 || pc.mode == 2;
    const bool totals = pc.mode == 1 || pc.mode == 2;
    const pw_kind_files names = pw_kind_file_names(pc.kind);
    if (powers) {
        const char* const texts[] = {"t-lcs-data.txt", "pw-propev-data.txt", nullptr};
        const char* const converted[] = {"t-lcs-struct.tmp", "pw-propev-struct.tmp", nullptr};
        t_take_inputs(pc.iswtxt == 1 ? texts : converted);
        const char* const fields[] = {names.felm, names.eresl, "t-felm-cntr.tmp", nullptr};
        t_take_inputs(fields);
        if (pc.isw_e0vect == 1)
            t_take_input("pw-e0vect-struct.tmp");
        if (pc.isw_prev == 1 && names.epresl != nullptr)
            t_take_input(names.epresl);
    }
    if (totals) {
        t_take_input(pc.iswtxt == 1 ? "pw-setsum-data.txt" : "pw-setsum-data.tmp");
        const char* const fields[] = {names.felm, "t-felm-vole.tmp", "t-felm-cntr.tmp", nullptr};
        t_take_inputs(fields);
        // Written by this run when it computes the powers too.
        if (!powers)
            t_take_input("pw-eresl-struct.tmp");
    }
}

// The files this run writes, none of which it has read yet, known from
// line 1 of the control file: removed before the rest of it (and any other
// input) is read, so that a failed run leaves none of an earlier run's. A
// file the run writes and then reads (the selection, the power records) is
// written before it is read. A run of the totals alone reads the power
// results and keeps them.
void remove_stale_outputs(const pw_cntl& pc)
{
    take_inputs(pc);
    const bool powers = pc.mode == 0 || pc.mode == 2;
    const bool totals = pc.mode == 1 || pc.mode == 2;
    if (pc.iswtxt == 1 && powers) {
        // "t-lcs-struct.tmp" as a step of the suite wrote it stays:
        // inpsplit writes it too, and the conversion rewrites it only
        // where it differs.
        if (t_record_writer("t-lcs-struct.tmp").empty())
            t_remove_stale("t-lcs-struct.tmp");
        t_remove_stale("pw-propev-struct.tmp");
    }
    if (pc.iswtxt == 1 && totals)
        t_remove_stale("pw-setsum-data.tmp");
    if (powers)
        for (const char* name : power_results)
            t_remove_stale(name);
    power_results_pending = false;
}

} // namespace

std::set<int> pw_lcs_numbers(FILE* log)
{
    FILE* fp = t_open_or_fail("t-lcs-struct.tmp", "rb", log);
    std::set<int> numbers;
    for (;;) {
        t_lcs rec{};
        if (!t_read_lcs(fp, rec))
            t_fail_struct_io(log, "t-lcs-struct.tmp", "r");
        if (rec.lno == 0)
            break;
        numbers.insert(rec.lno);
    }
    std::fclose(fp);
    return numbers;
}

cntl pw_common_cntl(const pw_cntl& pc)
{
    cntl c;
    c.isw_dim = pc.dimension;
    c.maxfelm = pc.maxfelm;
    c.maxprp = pc.maxprp;
    c.eps_zero = pc.eps_zero;
    c.pi = pc.pi;
    c.rad = pc.deg;
    return c;
}

void pw_run_power_step(const cntl& c, pw_cntl pc, FILE* log)
{
    t_log_func(log, "pw_calc_felm_power");
    const pw_kind_files names = pw_kind_file_names(pc.kind);
    pw_power_files f{};
    f.lcs = t_open_or_fail("t-lcs-struct.tmp", "rb", log);
    f.propev = t_open_or_fail("pw-propev-struct.tmp", "rb", log);
    f.felm = t_open_or_fail(names.felm, "rb", log);
    f.eresl = t_open_or_fail(names.eresl, "rb", log);
    if (pc.isw_prev == 1 && names.epresl != nullptr) {
        f.epresl = t_fopen_optional(names.epresl, "rb");
        if (f.epresl == nullptr) {
            std::fprintf(log, "  Note. There isn't the file %s.\n", names.epresl);
            pc.isw_prev = 0;
        }
    }
    if (pc.isw_e0vect == 1)
        f.e0vect = t_open_or_fail("pw-e0vect-struct.tmp", "rb", log);
    f.cntr = t_open_or_fail("t-felm-cntr.tmp", "rb", log);
    f.resl_txt = t_open_result("pw-felm-resl.txt", "w", log);
    f.eresl_out = t_open_result("pw-eresl-struct.tmp", "wb", log);

    pw_calc_felm_power(c, pc, f, log);

    for (FILE* fp : {f.lcs, f.propev, f.felm, f.eresl, f.epresl, f.e0vect, f.cntr})
        if (fp != nullptr)
            std::fclose(fp);
    t_close_file(f.resl_txt, log);
    t_close_file(f.eresl_out, log);
}

void pw_run_sum_step(const pw_cntl& pc, FILE* log)
{
    t_log_func(log, "pw_set_sum_power");
    pw_sum_files f{};
    f.felm = t_open_or_fail(pw_kind_file_names(pc.kind).felm, "rb", log);
    f.vole = t_open_or_fail("t-felm-vole.tmp", "rb", log);
    f.cntr = t_open_or_fail("t-felm-cntr.tmp", "rb", log);
    f.setsum = t_open_or_fail("pw-setsum-data.tmp", "rb", log);
    f.eresl = t_open_or_fail("pw-eresl-struct.tmp", "rb", log);
    pw_set_sum_power(pc, f, log);
    for (FILE* fp : {f.felm, f.vole, f.cntr, f.setsum, f.eresl})
        std::fclose(fp);
}

int losscalc_run()
{
    hold_power_results();
    FILE* log = t_open_log("losscalc.log");
    pw_wr_banner(log);
    // reswrite's loss total and post file are made from this run's
    // results: a run that fails takes them along, while they are its. The
    // records' notes and refusal go to standard error alone: the log's line
    // 30 is the Joule total reswrite reads.
    t_records_begin("losscalc", nullptr, nullptr);
    static const char* const made_from_powers[] = {"losscalcPj.log", "Model_post.pst", nullptr};
    t_remove_own_outputs_on_failure("reswrite", made_from_powers);
    static const char* const control[] = {"pw-cntl-data.txt", "t-dimension-data.txt", nullptr};
    t_take_inputs(control);
    // The control file is this run's alone, no source of what it writes: a
    // rerun of the totals alone, or without the conversion, takes the
    // files of the run before by design. The element centres and volumes
    // are every solver's, a thermal step's too: the powers of one
    // electromagnetic step feed the thermal steps after it, and the field
    // files checked with them say which run they are of.
    static const char* const as_they_are[] = {"pw-cntl-data.txt", "t-felm-cntr.tmp",
                                              "t-felm-vole.tmp", nullptr};
    t_records_take_as_is(as_they_are);
    t_keep_users_files("losscalc", nullptr, as_they_are);

    pw_cntl pc;
    t_log_now_reading(log, "pw-cntl-data.txt");
    FILE* in = pw_open_text("pw-cntl-data.txt", log);
    pw_rd_cntl_data(pc, in, log, remove_stale_outputs);
    std::fclose(in);

    cntl dim;
    if (FILE* probe = std::fopen("t-dimension-data.txt", "r"))
        std::fclose(probe);
    else
        pc.dimension_missing = true;
    pw_refuse_encoding("t-dimension-data.txt", "t-dimension-data.txt", log);
    t_rd_dimension_data_or_3d(dim, log);
    pc.dimension = dim.isw_dim;
    const cntl c = pw_common_cntl(pc);

    const bool powers = pc.mode == 0 || pc.mode == 2;
    const bool totals = pc.mode == 1 || pc.mode == 2;
    if (pc.iswtxt == 1) {
        if (powers)
            run_conversion("t_rd_lcs_data", "t-lcs-data.txt", "t-lcs-struct.tmp", log,
                           [&](FILE* i, FILE* o) { t_rd_lcs_data(c, i, o, log); });
        if (totals)
            run_conversion("pw_rd_setsum_data", "pw-setsum-data.txt", "pw-setsum-data.tmp", log,
                           [&](FILE* i, FILE* o) { pw_rd_setsum_data(pc, i, o, log); });
        // Kinds 1 and 2 take the impressed field (and its system); kinds 0
        // and 3 read it and use none.
        if (powers) {
            const bool used = pc.kind == 1 || pc.kind == 2;
            const std::set<int> lcs = used ? pw_lcs_numbers(log) : std::set<int>{};
            run_conversion("pw_rd_propev_data", "pw-propev-data.txt", "pw-propev-struct.tmp",
                           log, [&](FILE* i, FILE* o) {
                               pw_rd_propev_data(pc, i, o, log, used ? &lcs : nullptr);
                           });
        }
    }
    // Again with the whole control record: the previous step's results are
    // known from a later line.
    take_inputs(pc);
    if (powers)
        pw_run_power_step(c, pc, log);
    if (totals)
        pw_run_sum_step(pc, log);

    std::fputs("    === The end. ===\n", log);
    t_close_log(log);
    // reswrite reads the Joule total of the log.
    t_record_result("losscalc.log");
    return t_run_status();
}

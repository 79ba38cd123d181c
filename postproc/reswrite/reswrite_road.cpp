#include "reswrite_road.hpp"

#include <cmath>
#include <filesystem>
#include <cstdint>
#include <memory>
#include <vector>

#include "fatal.hpp"
#include "global_system.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "model/felm_cntr_record.hpp"
#include "model/node_cover.hpp"
#include "model/pw_eresl_record.hpp"
#include "pw_finite.hpp"
#include "pw_input_domain.hpp"
#include "pw_text_form.hpp"
#include "resl_records.hpp"
#include "written_files.hpp"

namespace {

struct file_closer {
    void operator()(FILE* fp) const { std::fclose(fp); }
};
using file_ptr = std::unique_ptr<FILE, file_closer>;

// reswrite keeps no log: an error is its one line on standard error.
[[noreturn]] void fail(const std::string& what)
{
    t_exit_fatal(("Error. " + what).c_str());
}

file_ptr open_or_exit(const char* name, const char* mode)
{
    return file_ptr(mode[1] == 'b' ? t_open_or_fail(name, mode, nullptr)
                                   : pw_open_text(name, nullptr));
}

std::string record_text(long long record, const char* label, long long number)
{
    return " record = " + std::to_string(record) + ", " + label + " = " + std::to_string(number);
}

[[noreturn]] void fail_short(const char* file, long long record)
{
    fail(std::string("in ") + file + "(r). record = " + std::to_string(record));
}

[[noreturn]] void fail_no_end(const char* file, long long limit, const char* count)
{
    fail(std::string(file) + " has no end record within " + std::to_string(limit) +
         " records (" + count + " + 1 of Model.msh).");
}

// Node values: the real part of each node's potential. The mesh numbers
// its nodes 1..N, and the solver leaves out a node no element uses: a node
// twice, or one outside the mesh, is what can be told wrong here.
void write_node_values(FILE* out, long long nodes)
{
    const char* const file = "as-nresl-struct.tmp";
    file_ptr in = open_or_exit(file, "rb");
    std::vector<std::int32_t> nogs;
    for (long long count = 0; count <= nodes; ++count) {
        as_nresl rec;
        if (!t_read_as_nresl(in.get(), rec))
            fail_short(file, count + 1);
        if (rec.nog == 0) {
            t_check_node_cover(t_node_cover{}, std::move(nogs), file, nullptr);
            return;
        }
        if (rec.nog < 0 || rec.nog > nodes)
            t_fail_node_fault(nullptr, file, {t_node_fault::foreign, rec.nog});
        if (!std::isfinite(rec.aval.real()))
            pw_fail_not_finite(nullptr, "a value of", file, count + 1, rec.nog, "nog");
        nogs.push_back(rec.nog);
        std::fprintf(out, "%5d\n % 1.5E\n", rec.nog, rec.aval.real());
    }
    // N + 1 records of nodes 1..N: one of them is there twice.
    t_check_node_cover(t_node_cover{}, std::move(nogs), file, nullptr);
    fail_no_end(file, nodes + 1, "N");
}

// A number read beside the element results: within E + 1, not the end of
// its file while the result file goes on, and the result record's own
// element, since the four files are paired record by record.
void check_beside(std::int32_t number, std::int32_t noe, long long elems, const char* file,
                  long long record)
{
    if (number == 0)
        fail(std::string(file) + " ends before as-eresl-struct.tmp." +
             record_text(record, "noe", number));
    if (number < 0 || number > elems + 1)
        fail(std::string("element no. over the limit in ") + file + "." +
             record_text(record, "noe", number));
    if (number != noe)
        fail("record " + std::to_string(record) + " of " + file + " is of element " +
             std::to_string(number) + " where as-eresl-struct.tmp has element " +
             std::to_string(noe) + ": a record is missing or twice.");
}

// Where the result file ends, the other three end too.
void check_end_beside(std::int32_t number, const char* file, long long record)
{
    if (number != 0)
        fail(std::string(file) + " goes on where as-eresl-struct.tmp ends." +
             record_text(record, "noe", number));
}

// Element values: B, |B|, the centre, the volume and pj, the four files
// read in step.
void write_element_values(FILE* out, long long elems)
{
    const char* const eresl_file = "as-eresl-struct.tmp";
    const char* const cntr_file = "t-felm-cntr.tmp";
    const char* const vole_file = "t-felm-vole.tmp";
    const char* const power_file = "pw-eresl-struct.tmp";
    file_ptr eresl = open_or_exit(eresl_file, "rb");
    file_ptr cntr = open_or_exit(cntr_file, "rb");
    file_ptr vole = open_or_exit(vole_file, "rb");
    file_ptr power = open_or_exit(power_file, "rb");
    std::vector<char> seen(static_cast<std::size_t>(elems) + 2, 0);
    for (long long count = 0; count <= elems; ++count) {
        const long long record = count + 1;
        as_eresl r;
        if (!t_read_as_eresl(eresl.get(), r))
            fail_short(eresl_file, record);
        t_felm_cntr c{};
        if (t_read_felm_cntr(cntr.get(), c) != t_felm_cntr_io::ok && c.noe != 0)
            fail_short(cntr_file, record);
        std::int32_t vole_noe = 0;
        double v = 0.0;
        if (t_read_felm_vole(vole.get(), vole_noe, v) != t_felm_vole_io::ok && vole_noe != 0)
            fail_short(vole_file, record);
        pw_eresl p;
        if (!t_read_rec(power.get(), p))
            fail_short(power_file, record);
        if (r.noe == 0) {
            check_end_beside(c.noe, cntr_file, record);
            check_end_beside(vole_noe, vole_file, record);
            check_end_beside(p.noe, power_file, record);
            return;
        }
        if (r.noe < 0 || r.noe > elems + 1)
            fail(std::string("element no. over the limit in ") + eresl_file + "." +
                 record_text(record, "noe", r.noe));
        if (seen[static_cast<std::size_t>(r.noe)]++ != 0)
            fail("record " + std::to_string(record) + " of " + eresl_file + " is of element " +
                 std::to_string(r.noe) + ", which an earlier record holds: a record twice.");
        check_beside(c.noe, r.noe, elems, cntr_file, record);
        check_beside(vole_noe, r.noe, elems, vole_file, record);
        check_beside(p.noe, r.noe, elems, power_file, record);
        const double bx = r.b[0].real(), by = r.b[1].real(), bz = r.b[2].real();
        if (!pw_all_finite({bx, by, bz}))
            pw_fail_not_finite(nullptr, "a value of", eresl_file, record, r.noe);
        if (!pw_all_finite({c.x, c.y, c.z}))
            pw_fail_not_finite(nullptr, "a value of", cntr_file, record, c.noe);
        if (!pw_all_finite({v}))
            pw_fail_not_finite(nullptr, "a value of", vole_file, record, vole_noe);
        if (!pw_all_finite({p.pj}))
            pw_fail_not_finite(nullptr, "a value of", power_file, record, p.noe);
        const double babs = std::sqrt(bx * bx + by * by + bz * bz);
        if (!std::isfinite(babs))
            pw_fail_not_finite(nullptr, "a result for", "Model_post.pst", record, r.noe);
        std::fprintf(out,
                     "%5d\n % 1.5E, % 1.5E, % 1.5E, % 1.5E, % 1.5E, % 1.5E, % 1.5E, % 1.5E, "
                     "% 1.5E\n",
                     r.noe, bx, by, bz, babs, c.x, c.y, c.z, v, p.pj);
    }
    fail_no_end(eresl_file, elems + 1, "E");
}

// The element field of another mesh (a smaller one read element by element
// would pass every check in step) is refused before the result file is
// begun. A file that breaks off is left to the read in step, which names
// the record.
void check_element_count(long long elems)
{
    const char* const file = "as-eresl-struct.tmp";
    file_ptr in = open_or_exit(file, "rb");
    long long count = 0;
    for (as_eresl r; t_read_as_eresl(in.get(), r); ++count)
        if (r.noe == 0) {
            if (count != elems)
                fail(std::string(file) + " holds " + std::to_string(count) +
                     " element records where Model.msh has " + std::to_string(elems) +
                     " elements: the field is of another mesh.");
            return;
        }
}

} // namespace

void rw_wr_pj_log()
{
    const char* const file = "losscalc.log";
    // Absent: the loss step of the road was not run here.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec) && !ec)
        fail("Can't open losscalc.log. Its line 30 holds the Joule total, which losscalc "
             "writes: run losscalc first.");
    file_ptr in = open_or_exit(file, "r");
    std::string line;
    for (int k = 0; k < 30; ++k)
        if (!rw_read_line(in.get(), line))
            fail(std::string(file) + " has " + std::to_string(k) +
                 " lines; the Joule total is its line 30. losscalc ended before its "
                 "totals: run losscalc again (see losscalc.log).");
    double total = 0.0;
    if (!rw_scan_total(line, total)) {
        t_fatal_note_input(in.get(), false);
        fail(std::string("line 30 of ") + file + " holds no Joule total (two words and a "
                                                 "decimal number).");
    }
    FILE* pj = t_open_result("losscalcPj.log", "w", nullptr);
    std::fprintf(pj, "% 1.5E\n", total);
    t_close_file(pj, nullptr);
}

void rw_wr_post_file()
{
    std::string title;
    {
        file_ptr ana = open_or_exit("Ana.csv", "r");
        if (!rw_read_line(ana.get(), title))
            fail("Ana.csv has no title line.");
    }
    long long elems = 0, nodes = 0;
    {
        file_ptr msh = open_or_exit("Model.msh", "r");
        std::string line;
        for (int k = 0; k < 4; ++k)
            if (!rw_read_line(msh.get(), line))
                fail("Model.msh ends before its count line (line 4).");
        if (!rw_scan_counts(line, elems, nodes))
            pw_stop_form(nullptr, rw_count_refusal(line));
    }
    check_element_count(elems);
    FILE* out = t_open_result("Model_post.pst", "w", nullptr);
    // The title goes whole, however long, with one line end.
    std::fputs("TITL\n", out);
    std::fwrite(title.data(), 1, title.size(), out);
    std::fputs("\nGVAL\n", out);
    write_node_values(out, nodes);
    std::fprintf(out, "%5d\n%12d\nEVAL\n", -1, 0);
    write_element_values(out, elems);
    std::fprintf(out, "%5d\n%3d,%3d,%3d,%3d,%3d,%3d,%3d,%3d,%3d\n", -1, 0, 0, 0, 0, 0, 0, 0, 0,
                 0);
    t_close_file(out, nullptr);
}

int reswrite_run()
{
    // Both results go before anything is read: a run that fails leaves
    // neither of an earlier run.
    t_remove_stale("losscalcPj.log");
    t_remove_stale("Model_post.pst");
    static const char* const inputs[] = {"losscalc.log",        "Ana.csv",
                                         "Model.msh",           "as-nresl-struct.tmp",
                                         "as-eresl-struct.tmp", "t-felm-cntr.tmp",
                                         "t-felm-vole.tmp",     "pw-eresl-struct.tmp",
                                         nullptr};
    t_records_begin("reswrite", nullptr, inputs);
    t_keep_users_files("reswrite", nullptr, nullptr);
    rw_wr_pj_log();
    rw_wr_post_file();
    return 0;
}

#include "reswrite_road.hpp"

#include <cmath>
#include <cstdint>
#include <memory>

#include "fatal.hpp"
#include "global_system.hpp"
#include "model/felm_cntr_record.hpp"
#include "pw_eresl_record.hpp"
#include "resl_records.hpp"

namespace {

struct file_closer {
    void operator()(FILE* fp) const { std::fclose(fp); }
};
using file_ptr = std::unique_ptr<FILE, file_closer>;

file_ptr open_or_exit(const char* name, const char* mode)
{
    FILE* fp = std::fopen(name, mode);
    if (fp == nullptr)
        t_exit_fatal();
    return file_ptr(fp);
}

// Closes a written file; a write error ends the run.
void close_written(file_ptr& fp)
{
    const bool failed = std::ferror(fp.get()) != 0;
    if (std::fclose(fp.release()) != 0 || failed)
        t_exit_fatal();
}

void fail_without_total()
{
    std::remove("losscalcPj.log");
    t_exit_fatal();
}

// Node values: the real part of each node's potential.
void write_node_values(FILE* out, long long nodes)
{
    file_ptr in = open_or_exit("as-nresl-struct.tmp", "rb");
    for (long long count = 0; count <= nodes; ++count) {
        as_nresl rec;
        if (!t_read_as_nresl(in.get(), rec))
            t_exit_fatal();
        if (rec.nog == 0)
            return;
        if (rec.nog > nodes + 1)
            t_exit_fatal();
        std::fprintf(out, "%5d\n % 1.5E\n", rec.nog, rec.aval.real());
    }
    t_exit_fatal();
}

// A number read beside the element results: within E + 1, and not the end
// of its file while the result file goes on.
void check_beside(std::int32_t number, long long elems)
{
    if (number == 0 || number > elems + 1)
        t_exit_fatal();
}

// Element values: B, |B|, the centre, the volume and pj, the four files
// read in step.
void write_element_values(FILE* out, long long elems)
{
    file_ptr eresl = open_or_exit("as-eresl-struct.tmp", "rb");
    file_ptr cntr = open_or_exit("t-felm-cntr.tmp", "rb");
    file_ptr vole = open_or_exit("t-felm-vole.tmp", "rb");
    file_ptr power = open_or_exit("pw-eresl-struct.tmp", "rb");
    for (long long count = 0; count <= elems; ++count) {
        as_eresl r;
        if (!t_read_as_eresl(eresl.get(), r))
            t_exit_fatal();
        if (r.noe == 0)
            return;
        if (r.noe > elems + 1)
            t_exit_fatal();
        t_felm_cntr c{};
        if (t_read_felm_cntr(cntr.get(), c) != t_felm_cntr_io::ok)
            t_exit_fatal();
        check_beside(c.noe, elems);
        std::int32_t vole_noe = 0;
        double v = 0.0;
        if (t_read_felm_vole(vole.get(), vole_noe, v) != t_felm_vole_io::ok)
            t_exit_fatal();
        check_beside(vole_noe, elems);
        pw_eresl p;
        if (!t_read_rec(power.get(), p))
            t_exit_fatal();
        check_beside(p.noe, elems);
        const double bx = r.b[0].real(), by = r.b[1].real(), bz = r.b[2].real();
        const double babs = std::sqrt(bx * bx + by * by + bz * bz);
        std::fprintf(out,
                     "%5d\n % 1.5E, % 1.5E, % 1.5E, % 1.5E, % 1.5E, % 1.5E, % 1.5E, % 1.5E, "
                     "% 1.5E\n",
                     r.noe, bx, by, bz, babs, c.x, c.y, c.z, v, p.pj);
    }
    t_exit_fatal();
}

} // namespace

void rw_wr_pj_log()
{
    FILE* log = std::fopen("losscalc.log", "r");
    if (log == nullptr)
        fail_without_total();
    file_ptr in(log);
    std::string line;
    for (int k = 0; k < 30; ++k)
        if (!rw_read_line(in.get(), line))
            fail_without_total();
    double total = 0.0;
    if (!rw_scan_total(line, total))
        fail_without_total();
    FILE* out = std::fopen("losscalcPj.log", "w");
    if (out == nullptr)
        fail_without_total();
    file_ptr pj(out);
    std::fprintf(pj.get(), "% 1.5E\n", total);
    const bool failed = std::ferror(pj.get()) != 0;
    if (std::fclose(pj.release()) != 0 || failed)
        fail_without_total();
}

void rw_wr_post_file()
{
    std::string title;
    {
        file_ptr ana = open_or_exit("Ana.csv", "r");
        if (!rw_read_line(ana.get(), title))
            t_exit_fatal();
    }
    long long elems = 0, nodes = 0;
    {
        file_ptr msh = open_or_exit("Model.msh", "r");
        std::string line;
        for (int k = 0; k < 4; ++k)
            if (!rw_read_line(msh.get(), line))
                t_exit_fatal();
        if (!rw_scan_counts(line, elems, nodes))
            t_exit_fatal();
    }
    file_ptr out = open_or_exit("Model_post.pst", "w");
    // The title goes whole, however long, with one line end.
    std::fputs("TITL\n", out.get());
    std::fwrite(title.data(), 1, title.size(), out.get());
    std::fputs("\nGVAL\n", out.get());
    write_node_values(out.get(), nodes);
    std::fprintf(out.get(), "%5d\n%12d\nEVAL\n", -1, 0);
    write_element_values(out.get(), elems);
    std::fprintf(out.get(), "%5d\n%3d,%3d,%3d,%3d,%3d,%3d,%3d,%3d,%3d\n", -1, 0, 0, 0, 0, 0, 0,
                 0, 0, 0);
    close_written(out);
}

int reswrite_run()
{
    rw_wr_pj_log();
    rw_wr_post_file();
    return 0;
}

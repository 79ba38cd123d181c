/*
 * Takes the file names of the command line through one meshing run, from reading the input to
 * writing the mesh and value files. One DmMesh carries the state: dm_input fills it, model meshes
 * it, dm_check_written tests it and data writes out its tables. The result files are opened only
 * after that test, so a run stopped in meshing never begins them. A stop in meshing arrives as a
 * DmStop and is turned into report lines here.
 */
#include "dm_run.hpp"

#include "dm_input.hpp"
#include "dm_mesh.hpp"
#include "domain_text.hpp"
#include "fatal.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "mt_data.hpp"
#include "program_args.hpp"
#include "warning.hpp"
#include "written_files.hpp"

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <string>

namespace {

const char* const usage =
    "Meshes the regions bounded by the loops of `input` into triangles: the mesh\n"
    "text goes to `mesh`, the node and element values to `value`, every stage to\n"
    "`log`; the stage lines and each new node also go to standard output.\n"
    "Files: preproc/delmesh/README.md.\n";

const char* const banner[] = {
    "=== Delaunay Trianglation for arbitrary 2-d domain ===",
    "===         SELKA suite pre-processing tool        ===",
    "===             Ver. Aug.25,2010                   ===",
};

// The input whole, before the log is begun.
std::string read_input(const char* name)
{
    FILE* fp = t_open_or_fail(name, "rb", nullptr);
    std::string text;
    char buf[1 << 16];
    // fread gives zero both at the end of the file and on an error, so the loop alone cannot tell
    // a whole file from a cut one.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, fp)) > 0;)
        text.append(buf, n);
    // Asked before fclose, after which the stream may no longer be used.
    const bool failed = std::ferror(fp) != 0;
    std::fclose(fp);
    if (failed)
        t_exit_fatal((std::string("Error. Can't read ") + name + ".").c_str());
    return text;
}

} // namespace

int delmesh_run(int argc, char** argv)
{
    const char* const synopsis = "log input mesh value";
    t_check_args(argc, argv, {4}, synopsis, usage);
    const char* const log_name = argv[1];
    const char* const in_name = argv[2];
    const char* const mesh_name = argv[3];
    const char* const val_name = argv[4];
    t_check_outputs(argv, {in_name}, {log_name, mesh_name, val_name}, synopsis, usage);
    // Nothing of an earlier run survives a failed one.
    for (const char* out : {log_name, mesh_name, val_name})
        t_remove_stale(out);
    std::string text = read_input(in_name);

    FILE* log = t_open_log(log_name);
    for (const char* line : banner)
        std::fprintf(log, "%s\n", line);
    std::fprintf(log, "\n");
    const char* const inputs[] = {in_name, nullptr};
    t_records_begin("delmesh", log, inputs);

    // A file saved as UTF-16 reads as NUL bytes between the digits.
    const auto* head = reinterpret_cast<const unsigned char*>(text.data());
    if (const char* encoding = t_text_encoding(head, std::min<std::size_t>(text.size(), 64)))
        t_fail(log, "  Error. %s\n", t_encoding_text(in_name, encoding).c_str());

    DmMesh d;
    d.log = log;
    // The stream reads straight from the buffer of `text`, so `text` must stay alive and unchanged
    // until `in` is closed.
    FILE* in = fmemopen(text.data(), text.size(), "r");
    if (in == nullptr && errno == ENOMEM)
        t_exit_out_of_memory();
    if (in == nullptr)
        t_fail(log, "  Error. Can't read %s.\n", in_name);
    std::string message;
    std::vector<DmUnplaced> unplaced;
    std::vector<std::string> notes;
    if (dm_input(d, in, in_name, message, unplaced, notes) != DmRead::ok)
        t_fail(log, "  Error. %s\n", message.c_str());
    std::fclose(in);
    for (const std::string& note : notes) {
        std::fprintf(log, "%s\n", note.c_str());
        std::fprintf(stderr, "%s\n", note.c_str());
    }
    // A typed loop node without its point would silently mesh a corner at
    // the origin.
    for (const DmUnplaced& u : unplaced)
        t_warn_untrusted(log,
                         "  Warning. node %d of loop %d has no point in %s: it is meshed at "
                         "(0, 0).\n",
                         u.node, u.loop, in_name);
    try {
        model(d);
        // Throws DmStop as the mesher does, so a mesh that fails only once rounded to the written
        // digits is reported by the same handler.
        dm_check_written(d);
    } catch (const DmStop& stop) {
        std::string lines = stop.first + "\n" + stop.second + "\n";
        // The cause is optional: many stops carry only their two lines, and an empty one would
        // print a blank line.
        if (!stop.cause.empty())
            lines += stop.cause + "\n";
        std::fputs(lines.c_str(), stdout);
        std::fputs(lines.c_str(), log);
        t_exit_fatal_see_log((stop.first + stop.second + stop.cause).c_str());
    }

    // Row 0 of the tables is unused, so the copies start at row 1: with nelem = 3, rows 1 to 3
    // become elm[0] to elm[2]. The node numbers inside the rows still count from 1.
    std::vector<std::array<int, 3>> elm(d.v.begin() + 1, d.v.begin() + 1 + d.nelem);
    std::vector<int> region(d.reg.begin() + 1, d.reg.begin() + 1 + d.nelem);
    // Views, not copies: node n is x[n - 1] here, and d must outlive them. The arrays are longer
    // than the node count, so the length is cut to nnode.
    std::span<const double> x(d.x.data() + 1, static_cast<std::size_t>(d.nnode));
    std::span<const double> y(d.y.data() + 1, static_cast<std::size_t>(d.nnode));
    FILE* mesh = t_open_result(mesh_name, "w", log);
    FILE* val = t_open_result(val_name, "w", log);
    data(log, mesh, val, d.nex, d.nnode, d.nelem, elm, region, x, y, d.title);
    t_close_file(mesh, log);
    t_close_file(val, log);
    // Closed last, since closing the two result files still takes the log.
    t_close_log(log);
    return t_run_status();
}

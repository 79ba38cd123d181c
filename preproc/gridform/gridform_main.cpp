// gridform: "Model.msh" to the sectioned geometry file "Model.geo" (or the
// two paths given). Nodes and elements are numbered by position and the
// coordinates go from millimetres to metres. No log; an error ends the run
// with its one line on standard error and exit status 1, before the
// geometry file is created.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "domain_text.hpp"
#include "fatal.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "byte_order_mark.hpp"
#include "mt_layout.hpp"
#include "mt_scan.hpp"
#include "program_args.hpp"
#include "written_files.hpp"

namespace {

const char* const usage =
    "Writes the desktop program's geometry file \"Model.geo\" from the mesh text\n"
    "\"Model.msh\" of the current folder, or the geometry file given from the mesh\n"
    "given. Files: preproc/gridform/README.md.\n";

struct Elem {
    int type = 0;
    int region = 0;
    std::array<int, 4> nodes{};
};

struct Mesh {
    std::vector<std::array<double, 2>> nodes;   // millimetres as read
    std::vector<Elem> elems;
};

class MeshReader {
public:
    MeshReader(FILE* fp, std::string name) : scan_(fp), name_(std::move(name)) {}

    [[noreturn]] void fail(const std::string& what) const { fail_at(scan_.line(), what); }
    // A field that does not read; a byte-order mark where it is due is
    // named, as it reads as nothing.
    [[noreturn]] void fail_read(const std::string& what)
    {
        const long at = scan_.line();
        fail_at(at, scan_.at_byte_order_mark() ? what + mt_bom_inside(t_bom) : what);
    }
    [[noreturn]] void fail_at(long line, const std::string& what) const
    {
        t_exit_fatal_at_line(what.c_str(), name_.c_str(), line);
    }
    // The section end "-1" where the count says the section ends.
    void section_end(const char* kind, int count)
    {
        const long at = scan_.line();
        std::string line;
        if (!scan_.whole_line(line) || !mt_is_section_end(line))
            fail_at(at, mt_count_below(kind, count));
    }
    // The number that opens line `position` of a section: the section end
    // in its place means the count is above the number of lines.
    bool number(const char* kind, int count, int position)
    {
        int n = 0;
        if (!scan_.int_value(n))
            return false;
        if (n == -1 && !scan_.literal(','))
            fail(mt_count_above(kind, count, position - 1));
        if (n != position)
            fail(mt_number_off(kind, n, position));
        return scan_.literal(',');
    }
    void skip_lines(int n)
    {
        for (int k = 0; k < n; ++k)
            if (!scan_.skip_line())
                fail("the file ends");
    }
    bool ints(int* v, int n)
    {
        for (int k = 0; k < n; ++k)
            if ((k > 0 && !scan_.literal(',')) || !scan_.int_value(v[k]))
                return false;
        return true;
    }
    MtScan& scan() { return scan_; }

private:
    MtScan scan_;
    std::string name_;
};

Mesh read_mesh(FILE* fp, const std::string& name)
{
    MeshReader rd(fp, name);
    Mesh m;
    rd.skip_lines(3);
    // Each number read ends at the comma of the next field, so that a field
    // such as "5x" or "0x10" is refused rather than read as 5 or 0.
    int counts[2];
    if (!rd.ints(counts, 2) || !rd.scan().literal(','))
        rd.fail_read("no element and node counts");
    if (counts[0] < 0 || counts[1] < 0)
        rd.fail("negative element or node count");
    rd.skip_lines(2);
    MtScan& scan = rd.scan();
    for (int i = 0; i < counts[1]; ++i) {
        double x = 0.0, y = 0.0;
        if (!rd.number("node", counts[1], i + 1) || !scan.real_value(x, true) ||
            !scan.literal(',') || !scan.real_value(y, true) || !scan.literal(','))
            rd.fail_read("no node number, x and y");
        rd.skip_lines(1);
        m.nodes.push_back({x, y});
    }
    rd.section_end("node", counts[1]);
    rd.skip_lines(1);
    for (int i = 0; i < counts[0]; ++i) {
        int v[7] = {};
        v[0] = i + 1;
        if (!rd.number("element", counts[0], i + 1) || !rd.ints(v + 1, 5))
            rd.fail_read("no element number, type, region and three nodes");
        Elem e;
        e.type = v[1];
        e.region = v[2];
        // Another type would be written as a triangle.
        if (e.type != 203 && e.type != 204)
            rd.fail(t_domain_text({"element type"}, std::to_string(e.type),
                                  t_why_no_mesh_element));
        if (e.region < 1)
            rd.fail("region " + std::to_string(e.region) + " below 1 (regions from 1)");
        e.nodes = {v[3], v[4], v[5], 0};
        if (e.type == 204 && !(scan.literal(',') && scan.int_value(e.nodes[3])))
            rd.fail_read("no fourth node");
        if (!scan.literal(','))
            rd.fail_read("no field after the nodes");
        // The viewer numbers the nodes by position: a node beyond the count
        // would name nothing.
        for (int k = 0; k < (e.type == 204 ? 4 : 3); ++k)
            if (e.nodes[k] < 1 || e.nodes[k] > counts[1]) {
                const std::string what = "element " + std::to_string(v[0]) + " names node " +
                                         std::to_string(e.nodes[k]) + ", not one of the " +
                                         std::to_string(counts[1]) + " nodes,";
                rd.fail(what);
            }
        rd.skip_lines(1);
        m.elems.push_back(e);
    }
    // Element lines beyond the count would be dropped without a word.
    rd.section_end("element", counts[0]);
    return m;
}

// An 80-column header: the bracketed name padded with blanks.
void wr_header(FILE* geo, const char* name)
{
    const std::string head = std::string("<") + name + ">";
    std::fprintf(geo, "%s%*s\n", head.c_str(), static_cast<int>(80 - head.size()), "");
}

void wr_geo(FILE* geo, const Mesh& m)
{
    wr_header(geo, "t-lcs-data.txt");
    std::fprintf(geo, "%d%2d%2d%75s\n", 0, 0, 0, "");
    wr_header(geo, "t-node-data.txt");
    for (std::size_t i = 0; i < m.nodes.size(); ++i)
        std::fprintf(geo, "%8d 0 % 1.7E % 1.7E % 1.7E\n", static_cast<int>(i + 1),
                     m.nodes[i][0] / 1000, m.nodes[i][1] / 1000, 0.0);
    std::fprintf(geo, "%d%2d %1.1E %1.1E %1.1E\n", 0, 0, 0.0, 0.0, 0.0);
    wr_header(geo, "t-felm-data.txt");
    for (std::size_t i = 0; i < m.elems.size(); ++i) {
        const Elem& e = m.elems[i];
        std::fprintf(geo, "%8d%4d%6d\n", static_cast<int>(i + 1), e.type, e.region);
        if (e.type == 204)
            std::fprintf(geo, "%8d%8d%8d%8d\n", e.nodes[0], e.nodes[1], e.nodes[2], e.nodes[3]);
        else
            std::fprintf(geo, "%8d%8d%8d\n", e.nodes[0], e.nodes[1], e.nodes[2]);
    }
    std::fputs("0 0 0\n", geo);
    wr_header(geo, "g-belm-data.txt");
    std::fprintf(geo, "%d%2d%2d\n", 0, 0, 0);
    wr_header(geo, "g-celm-data.txt");
    std::fprintf(geo, "%d%2d%2d\n", 0, 0, 0);
    wr_header(geo, "t-fixc-data.txt");
    std::fprintf(geo, "%d%2d %1.1lf %1.1lf%2d%2d %1.1lf\n%d %1.1lf %1.1lf%2d %1.1lf\n", 0, 0, 0.0,
                 0.0, 0, 0, 0.0, 0, 0.0, 0.0, 0, 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    // The folder's own geometry file goes before anything that may fail
    // (the argument checks allocate).
    if (argc == 1)
        t_remove_stale("Model.geo");
    const char* const synopsis = "[mesh-file geometry-file]";
    t_check_args(argc, argv, {0, 2}, synopsis, usage);
    const std::string msh_name = argc > 2 ? argv[1] : "Model.msh";
    const std::string geo_name = argc > 2 ? argv[2] : "Model.geo";
    t_check_outputs(argv, {msh_name.c_str()}, {geo_name.c_str()}, synopsis, usage);
    // A geometry file of an earlier run is gone before the mesh is read.
    t_remove_stale(geo_name.c_str());
    // Recorded where the files are the current folder's (no hold is taken:
    // the record keeps whole through its rename, one writer or another).
    const char* const inputs[] = {msh_name.c_str(), nullptr};
    t_records_begin("gridform", nullptr, inputs);

    FILE* msh = t_open_or_fail(msh_name.c_str(), "r", nullptr);
    const Mesh m = read_mesh(msh, msh_name);
    std::fclose(msh);

    FILE* geo = t_open_output_nolog(geo_name.c_str(), "w");
    wr_geo(geo, m);
    t_close_output_nolog(geo);
    return 0;
}

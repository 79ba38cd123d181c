// gridform: "Model.msh" to the sectioned geometry file "Model.geo" (or the
// two paths given). Nodes and elements are numbered by position and the
// coordinates go from millimetres to metres. No message, no log; any error
// ends the run with exit status 1.
#include <cstdio>
#include <string>

#include "fatal.hpp"
#include "mt_scan.hpp"

namespace {

[[noreturn]] void fail(const std::string& what)
{
    t_exit_fatal(what.c_str());
}

// An 80-column header: the bracketed name padded with blanks.
void wr_header(FILE* geo, const char* name)
{
    const std::string head = std::string("<") + name + ">";
    std::fprintf(geo, "%s%*s\n", head.c_str(), static_cast<int>(80 - head.size()), "");
}

bool scan_list(MtScan& scan, int* v, int n)
{
    for (int k = 0; k < n; ++k)
        if ((k > 0 && !scan.literal(',')) || !scan.int_value(v[k]))
            return false;
    return true;
}

std::string at_line(const char* what, const MtScan& scan)
{
    return std::string("Model.msh: ") + what + " at line " + std::to_string(scan.line()) + ".";
}

void skip_lines(MtScan& scan, int n)
{
    for (int k = 0; k < n; ++k)
        if (!scan.skip_line())
            fail(at_line("the file ends", scan));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2)
        fail("usage: gridform [mesh-file geometry-file]");
    const std::string msh_name = argc > 2 ? argv[1] : "Model.msh";
    const std::string geo_name = argc > 2 ? argv[2] : "Model.geo";

    FILE* geo = std::fopen(geo_name.c_str(), "w");
    if (geo == nullptr)
        fail("Can't open " + geo_name + ".");
    wr_header(geo, "t-lcs-data.txt");
    std::fprintf(geo, "%d%2d%2d%75s\n", 0, 0, 0, "");
    wr_header(geo, "t-node-data.txt");
    // The header lines reach the file even when the mesh is missing.
    std::fflush(geo);

    FILE* msh = std::fopen(msh_name.c_str(), "r");
    if (msh == nullptr)
        fail("Can't open " + msh_name + ".");
    MtScan scan(msh);
    skip_lines(scan, 3);
    int counts[2];
    if (!scan_list(scan, counts, 2))
        fail(at_line("no counts", scan));
    const int ne = counts[0], nn = counts[1];
    skip_lines(scan, 2);

    for (int i = 1; i <= nn; ++i) {
        int nog = 0;
        double x = 0.0, y = 0.0;
        if (!scan.int_value(nog) || !scan.literal(',') || !scan.real_value(x, true) ||
            !scan.literal(',') || !scan.real_value(y, true))
            fail(at_line("no node", scan));
        skip_lines(scan, 1);
        std::fprintf(geo, "%8d 0 % 1.7E % 1.7E % 1.7E\n", i, x / 1000, y / 1000, 0.0);
    }
    std::fprintf(geo, "%d%2d %1.1E %1.1E %1.1E\n", 0, 0, 0.0, 0.0, 0.0);
    wr_header(geo, "t-felm-data.txt");

    skip_lines(scan, 2);
    for (int i = 1; i <= ne; ++i) {
        int v[7] = {};
        if (!scan_list(scan, v, 6))
            fail(at_line("no element", scan));
        const bool quad = v[1] == 204;
        if (quad && !(scan.literal(',') && scan.int_value(v[6])))
            fail(at_line("no fourth node", scan));
        skip_lines(scan, 1);
        std::fprintf(geo, "%8d%4d%6d\n", i, v[1], v[2]);
        if (quad)
            std::fprintf(geo, "%8d%8d%8d%8d\n", v[3], v[4], v[5], v[6]);
        else
            std::fprintf(geo, "%8d%8d%8d\n", v[3], v[4], v[5]);
    }
    std::fputs("0 0 0\n", geo);
    std::fclose(msh);

    wr_header(geo, "g-belm-data.txt");
    std::fprintf(geo, "%d%2d%2d\n", 0, 0, 0);
    wr_header(geo, "g-celm-data.txt");
    std::fprintf(geo, "%d%2d%2d\n", 0, 0, 0);
    wr_header(geo, "t-fixc-data.txt");
    std::fprintf(geo, "%d%2d %1.1lf %1.1lf%2d%2d %1.1lf\n%d %1.1lf %1.1lf%2d %1.1lf\n", 0, 0, 0.0,
                 0.0, 0, 0, 0.0, 0, 0.0, 0.0, 0, 0.0);
    // A geometry file cut by a full disk must not pass for a complete one.
    if (std::ferror(geo) != 0 || std::fclose(geo) != 0)
        fail("Can't write " + geo_name + ".");
    return 0;
}

#include "dm_run.hpp"

#include "dm_input.hpp"
#include "dm_mesh.hpp"
#include "mt_data.hpp"

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct FileCloser {
    void operator()(FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

const char* const banner[] = {
    "=== Delaunay Trianglation for arbitrary 2-d domain ===",
    "===         SELKA suite pre-processing tool        ===",
    "===             Ver. Aug.25,2010                   ===",
};

int refuse(FILE* log, const std::string& text)
{
    std::fprintf(stderr, "delmesh: %s\n", text.c_str());
    if (log)
        std::fprintf(log, "delmesh: %s\n", text.c_str());
    return 1;
}

} // namespace

int delmesh_run(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: delmesh log input mesh value\n");
        return 1;
    }
    File log(std::fopen(argv[1], "w"));
    if (!log)
        return refuse(nullptr, std::string("cannot open the log ") + argv[1]);
    for (const char* line : banner)
        std::fprintf(log.get(), "%s\n", line);
    std::fprintf(log.get(), "\n");
    // The outputs are emptied at once, so a failed run leaves no old mesh.
    File mesh(std::fopen(argv[3], "w"));
    if (!mesh)
        return refuse(log.get(), std::string("cannot open the mesh output ") + argv[3]);
    File val(std::fopen(argv[4], "w"));
    if (!val)
        return refuse(log.get(), std::string("cannot open the value output ") + argv[4]);
    File in(std::fopen(argv[2], "r"));
    if (!in)
        return refuse(log.get(), std::string("cannot open the input ") + argv[2]);

    DmMesh d;
    d.log = log.get();
    std::string message;
    switch (dm_input(d, in.get(), argv[2], message)) {
    case DmRead::empty:
        return 1;
    case DmRead::failed:
        return refuse(log.get(), message);
    case DmRead::ok:
        break;
    }
    try {
        model(d);
    } catch (const DmStop& stop) {
        std::printf("%s\n%s\n", stop.first.c_str(), stop.second.c_str());
        std::fflush(stdout);
        std::fprintf(log.get(), "%s\n%s\n", stop.first.c_str(), stop.second.c_str());
        return 1;
    }
    std::vector<std::array<int, 3>> elm(d.v.begin() + 1, d.v.begin() + 1 + d.nelem);
    std::vector<int> region(d.reg.begin() + 1, d.reg.begin() + 1 + d.nelem);
    std::span<const double> x(d.x.data() + 1, static_cast<std::size_t>(d.nnode));
    std::span<const double> y(d.y.data() + 1, static_cast<std::size_t>(d.nnode));
    data(log.get(), mesh.get(), val.get(), d.nex, d.nnode, d.nelem, elm, region, x, y, d.title);
    if (std::fflush(mesh.get()) != 0 || std::fflush(val.get()) != 0)
        return refuse(log.get(), "cannot write the mesh or value output");
    return 0;
}

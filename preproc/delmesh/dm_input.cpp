#include "dm_input.hpp"

#include "freelist.hpp"

#include <cstdio>
#include <unordered_map>

namespace {

std::string ints(const std::vector<int>& v)
{
    std::string s;
    for (int n : v)
        s += " " + std::to_string(n);
    return s;
}

std::string reals(double a, double b)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, " %.9g %.9g", a, b);
    return buf;
}

std::string limit_error(const std::string& name, long line, const std::string& what)
{
    return name + ", line " + std::to_string(line) + ": " + what;
}

} // namespace

DmRead dm_input(DmMesh& d, FILE* in, const std::string& name, std::string& message,
                std::vector<DmUnplaced>& unplaced)
{
    FreeList fl(in, name);
    auto failed = [&]() {
        message = fl.error();
        return DmRead::failed;
    };
    std::string title;
    if (!fl.whole_line(title))
        return failed();
    d.title = title.substr(0, 80);
    d.title.resize(80, ' ');
    int nex = 0, ntotal = 0;
    if (!fl.begin_item() || fl.int_value(nex) != FreeList::Status::ok ||
        fl.int_value(ntotal) != FreeList::Status::ok)
        return failed();
    fl.end_item();
    std::fprintf(d.log, "nex,ntotal =  %d %d\n", nex, ntotal);
    if (nex < 0 || nex > dm_max_loops) {
        message = limit_error(name, fl.line(), "the loop count " + std::to_string(nex) +
                                        " is outside 0 to " + std::to_string(dm_max_loops));
        return DmRead::failed;
    }
    if (ntotal > dm_max_nodes) {
        message = limit_error(name, fl.line(), "the node total " + std::to_string(ntotal) +
                                        " is above the limit " + std::to_string(dm_max_nodes));
        return DmRead::failed;
    }
    std::vector<int> ibno(static_cast<std::size_t>(nex));
    if (nex > 0) {
        fl.begin_item();
        for (int& n : ibno) {
            if (fl.int_value(n) != FreeList::Status::ok)
                return failed();
            if (n < 1 || n > dm_max_nodes) {
                message = limit_error(name, fl.line(), "the loop length " +
                                                std::to_string(n) + " is outside 1 to " +
                                                std::to_string(dm_max_nodes));
                return DmRead::failed;
            }
        }
        fl.end_item();
    }
    std::vector<std::vector<int>> jbno(static_cast<std::size_t>(nex));
    for (int i = 0; i < nex; ++i) {
        fl.begin_item();
        jbno[i].resize(static_cast<std::size_t>(ibno[i]));
        for (int& n : jbno[i]) {
            if (fl.int_value(n) != FreeList::Status::ok)
                return failed();
            if (n < 1 || n > dm_max_nodes) {
                message = limit_error(name, fl.line(), "the node number " +
                                                std::to_string(n) + " is outside 1 to " +
                                                std::to_string(dm_max_nodes));
                return DmRead::failed;
            }
        }
        fl.end_item();
    }
    int npt = 0;
    if (!fl.begin_item() || fl.int_value(npt) != FreeList::Status::ok)
        return failed();
    fl.end_item();
    if (npt < 0) {
        message = limit_error(name, fl.line(), "the point count " +
                                        std::to_string(npt) + " is negative");
        return DmRead::failed;
    }
    struct Point {
        int num;
        double x, y;
    };
    std::vector<Point> pts;
    if (npt > 0)
        fl.begin_item();
    for (int k = 0; k < npt; ++k) {
        Point p{};
        if (fl.int_value(p.num) != FreeList::Status::ok || fl.real_value(p.x) != FreeList::Status::ok ||
            fl.real_value(p.y) != FreeList::Status::ok)
            return failed();
        pts.push_back(p);
    }
    fl.end_item();
    std::vector<double> sf(static_cast<std::size_t>(nex));
    // With no loop the (empty) size line may be missing.
    if (!fl.begin_item() && nex > 0)
        return failed();
    for (double& s : sf)
        if (fl.real_value(s) != FreeList::Status::ok)
            return failed();
    fl.end_item();

    std::fprintf(d.log, "== input data\n");
    std::fprintf(d.log, "nex,nin,ntotal =  %d 0 %d\n", nex, ntotal);
    std::fprintf(d.log, "ibex = %s\n", ints(ibno).c_str());
    std::fprintf(d.log, "ibin = \n");
    for (int i = 0; i < nex; ++i)
        std::fprintf(d.log, "jbno = %d )%s\n", i + 1, ints(jbno[i]).c_str());
    std::fprintf(d.log, "nob,nib =  %d 0\n", npt);
    for (const Point& p : pts)
        std::fprintf(d.log, "i,ppx,ppy =  %d%s\n", p.num, reals(p.x, p.y).c_str());

    // New numbers in the order the loops meet their nodes.
    std::vector<int> renum(dm_max_nodes + 1, 0);
    std::vector<bool> placed(dm_max_nodes + 1, false);
    for (const Point& p : pts)
        if (p.num >= 1 && p.num <= dm_max_nodes)
            placed[p.num] = true;
    int nob = 0;
    for (int i = 0; i < nex; ++i)
        for (int& n : jbno[i]) {
            if (renum[n] == 0) {
                renum[n] = ++nob;
                if (!placed[n])
                    unplaced.push_back({n, i + 1});
            }
            n = renum[n];
        }
    int cap = std::max(nob, ntotal);
    dm_alloc(d, cap);
    d.point.assign(static_cast<std::size_t>(nob) + 1, 0);
    for (int n = 1; n <= dm_max_nodes; ++n)
        if (renum[n] != 0)
            d.point[renum[n]] = n;
    // The later of two points of one number wins.
    for (const Point& p : pts)
        if (p.num >= 1 && p.num <= dm_max_nodes && renum[p.num] != 0) {
            d.x[renum[p.num]] = p.x;
            d.y[renum[p.num]] = p.y;
        }
    for (double& s : sf)
        if (s <= 0)
            s = 1.0;
    d.nex = nex;
    d.ntotal = ntotal;
    d.nob = nob;
    d.loops = std::move(jbno);
    d.sf = std::move(sf);

    std::fprintf(d.log, "== inner data\n");
    std::fprintf(d.log, "nex,nin,ntotal =  %d 0 %d\n", nex, ntotal);
    std::fprintf(d.log, "ibex = %s\n", ints(ibno).c_str());
    std::fprintf(d.log, "ibin = \n");
    for (int i = 0; i < nex; ++i)
        std::fprintf(d.log, "ibno = %d )%s\n", i + 1, ints(d.loops[i]).c_str());
    std::fprintf(d.log, "nob,nib =  %d 0\n", nob);
    for (int i = 1; i <= nob; ++i)
        std::fprintf(d.log, "i,px,py =  %d%s\n", i, reals(d.x[i], d.y[i]).c_str());
    return DmRead::ok;
}

// powscale: "pw-eresl-structd.tmp" copied to "pw-eresl-struct.tmp" with the
// pj of every element whose region is listed in "pw-setsum-data.txt"
// multiplied by the factor of "AnaP.csv". Records take the region of the
// element line of "Model.msh" at their position. Arguments are ignored; no
// log; any error ends the run with exit status 1.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fatal.hpp"
#include "mt_scan.hpp"
#include "pw_eresl_record.hpp"
#include "struct_io.hpp"

namespace {

constexpr std::size_t max_regions = 99;

[[noreturn]] void fail(const std::string& what)
{
    t_exit_fatal(what.c_str());
}

FILE* open_or_fail(const char* name, const char* mode)
{
    FILE* fp = std::fopen(name, mode);
    if (fp == nullptr)
        fail(std::string("Can't open ") + name + ".");
    return fp;
}

double rd_factor()
{
    FILE* fp = open_or_fail("AnaP.csv", "r");
    MtScan scan(fp);
    double factor = 0.0;
    if (!scan.real_value(factor))
        fail("AnaP.csv holds no factor.");
    std::fclose(fp);
    return factor;
}

// The first values of the lines after the first, up to one that is 0.
std::vector<int> rd_region_list()
{
    FILE* fp = open_or_fail("pw-setsum-data.txt", "r");
    MtScan scan(fp);
    if (!scan.skip_line())
        fail("pw-setsum-data.txt is empty.");
    std::vector<int> list;
    for (;;) {
        int v[3];
        for (int& x : v)
            if (!scan.int_value(x))
                fail("pw-setsum-data.txt: line " + std::to_string(scan.line()) +
                     " does not hold three integers.");
        if (v[0] == 0)
            break;
        if (list.size() == max_regions)
            fail("pw-setsum-data.txt lists more than 99 values.");
        list.push_back(v[0]);
    }
    std::fclose(fp);
    return list;
}

// Positions the mesh scan on the first element line.
void skip_to_elements(MtScan& scan)
{
    std::string line;
    for (int k = 0; k < 3; ++k)
        if (!scan.skip_line())
            fail("Model.msh ends before its counts.");
    int ne = 0, nn = 0;
    if (!scan.int_value(ne) || !scan.literal(',') || !scan.int_value(nn))
        fail("Model.msh: no counts on line " + std::to_string(scan.line()) + ".");
    while (scan.whole_line(line))
        if (line.compare(0, 4, "CONC") == 0)
            return;
    fail("Model.msh ends before its CONC line.");
}

// Integers separated by commas (blanks around them allowed).
bool split_ints(const std::string& s, std::vector<long>& out)
{
    out.clear();
    const char* p = s.c_str();
    for (;;) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p)
            return false;
        out.push_back(v);
        while (*end == ' ' || *end == '\t')
            ++end;
        if (*end == '\0')
            return true;
        if (*end != ',')
            return false;
        p = end + 1;
    }
}

// The region of the next element line; false at the section's end line.
// The line is read whole, so quadrilateral lines are taken as well.
bool next_region(MtScan& scan, long& region)
{
    int noe = 0;
    if (!scan.int_value(noe))
        fail("Model.msh: no element line at line " + std::to_string(scan.line()) + ".");
    if (noe == -1)
        return false;
    std::string rest;
    std::vector<long> v;
    if (!scan.literal(',') || !scan.whole_line(rest) || !split_ints(rest, v) || v.size() < 6)
        fail("Model.msh: element line " + std::to_string(scan.line() - 1) + " is illegal.");
    region = v[1];
    return true;
}

} // namespace

int main()
{
    const double factor = rd_factor();
    const std::vector<int> regions = rd_region_list();
    FILE* msh = open_or_fail("Model.msh", "r");
    MtScan scan(msh);
    skip_to_elements(scan);
    FILE* in = open_or_fail("pw-eresl-structd.tmp", "rb");
    FILE* out = open_or_fail("pw-eresl-struct.tmp", "wb");
    bool at_end_line = false;
    pw_eresl rec;
    while (t_read_rec(in, rec)) {
        if (at_end_line)
            fail("pw-eresl-structd.tmp holds more records than Model.msh elements.");
        long region = 0;
        if (!next_region(scan, region))
            at_end_line = true;
        else if (std::find(regions.begin(), regions.end(), region) != regions.end())
            rec.pj *= factor;
        // A cut power file must not pass for a finished one.
        if (!t_write_rec(out, rec))
            fail("Can't write pw-eresl-struct.tmp.");
    }
    std::fclose(in);
    std::fclose(msh);
    if (std::ferror(out) != 0 || std::fclose(out) != 0)
        fail("Can't write pw-eresl-struct.tmp.");
    return 0;
}

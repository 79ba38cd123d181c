// The multigrid libraries carry their routine set whole, the routines no
// path calls included, and export only their entries.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "work_folder.hpp"

namespace {

// The output of nm with `options` on a library of the build.
std::string nm(const std::string& options, const char* library)
{
    const std::string command =
        "nm " + options + " '" + (selka_test::bin_dir() / library).string() + "' 2>/dev/null";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The names of the defined symbols of the dynamic table.
std::set<std::string> exported(const char* library)
{
    std::set<std::string> names;
    std::istringstream in(nm("-D --defined-only", library));
    std::string address, type, name;
    while (in >> address >> type >> name)
        names.insert(name);
    return names;
}

} // namespace

TEST(LibSymbols, MultigridLibrariesHoldTheirRoutineSetAndExportOnlyTheirEntries)
{
    struct library_case {
        const char* file;
        std::set<std::string> entries;
        std::vector<std::string> routines;  // functions no path of it calls
    };
    // The sweeps of the column weights and symmetric SOR and the point
    // selection belong to both builds; the multi-variable set-up core, the
    // reordering tools and the bordered residual-cutting steps to the
    // newer one as well.
    const std::vector<std::string> both = {"tgs_setup_dns22(", "tigscorin_dns22(",
                                           "ssorin_dns222(", "slcrcp_dns22("};
    std::vector<std::string> newer = both;
    for (const char* r : {"amgsetupcore_mlt_sdns2(", "reoder(", "sarchtanif(", "chngvl(",
                          "rccoef_dns223(", "nxtval_dns223(", "slvflch_d"})
        newer.push_back(r);
    const library_case cases[] = {
        {"liborxamg4ed.so", {"ORXAMG4ED"}, newer},
        {"liborxamgd.so", {"ORXAMG2D", "ORXAMGD"}, both},
    };
    for (const library_case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(exported(c.file), c.entries);
        const std::string all = nm("-C --defined-only", c.file);
        ASSERT_FALSE(all.empty()) << "nm gave nothing";
        for (const std::string& r : c.routines)
            EXPECT_NE(all.find(" " + r), std::string::npos) << r;
    }
}

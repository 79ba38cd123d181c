// `cmake --install` puts the deliverables into the prefix and nothing else:
// the programs in bin, the libraries in lib; the test builds (the shell's
// test libraries, the wrappers' stand-in library, the dump host) stay in
// the build tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "work_folder.hpp"

namespace fs = std::filesystem;

TEST(Install, ThePrefixHoldsTheDeliverablesAndNothingElse)
{
    selka_test::WorkFolder prefix;
    const std::string install = std::string("'") + SELKA_CMAKE_COMMAND + "' --install '" +
                                SELKA_BUILD_DIR + "' --prefix '" + prefix.path().string() +
                                "' >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0);
    std::set<std::string> installed;
    for (const auto& e : fs::recursive_directory_iterator(prefix.path()))
        if (!e.is_directory())
            installed.insert(fs::relative(e.path(), prefix.path()).string());
    std::set<std::string> deliverables;
    for (const char* p :
         {"delmesh", "probeval", "probeheat", "coilcalc", "elmorient", "harmsolv",
          "satmag", "potsolv", "modelprep", "probeval2", "timeloop", "probeheat2", "satmag-n1",
          "reswrite", "inpsplit", "losssum", "powscale", "circdrv", "losscalc", "circvec",
          "circmat", "heatprop", "gridform", "heatcheck", "transolv"})
        deliverables.insert(std::string("bin/") + p);
#ifdef SELKA_HAVE_DESKTOP_GUI
    deliverables.insert("bin/quarlo-gui");
#endif
    for (const char* l : {"orxamg4ed", "orxamgd", "zcgsolv", "dcgsolv", "harmsolv-n1",
                          "transolv-n1", "circdrv-n1", "circmat-n1", "circvec-n1"})
        deliverables.insert(std::string("lib/lib") + l + ".so");
    EXPECT_EQ(installed, deliverables);
}

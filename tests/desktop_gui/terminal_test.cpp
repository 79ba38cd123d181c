// quarlo-gui on a terminal: options and a second argument print the usage
// and touch nothing; without a display, or with one that does not answer,
// one line says so; every such end has exit status 1, before Qt starts.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "work_folder.hpp"

namespace {

using selka_test::WorkFolder;

const std::string kUsageLine = "usage: quarlo-gui [Model.csv]\n";

TEST(Terminal, ArgumentsItDoesNotTakePrintTheUsage)
{
    const struct {
        std::vector<std::string> args;
        const char* refused;    // nullptr: the usage asked for
    } cases[] = {{{"--help"}, nullptr},
                 {{"-h"}, nullptr},
                 {{"-platform"}, "-platform"},
                 {{"Model.csv", "Other.csv"}, "Other.csv"}};
    for (const auto& c : cases) {
        WorkFolder wf;
        wf.write("Model.csv", "1\n1\n");
        const auto before = wf.contents();
        // With a display named, so that only the arguments can refuse.
        EXPECT_EQ(wf.run("quarlo-gui", c.args, {"QT_QPA_PLATFORM=offscreen"}), 1) << c.args[0];
        const std::string& err = wf.stderr_text();
        EXPECT_EQ(err.rfind(kUsageLine, 0), 0u) << err;
        EXPECT_NE(err.find("Model.csv is the front end's model CSV"), std::string::npos) << err;
        if (c.refused)
            EXPECT_TRUE(err.ends_with(std::string("quarlo-gui: unknown argument ") + c.refused + "\n"))
                << err;
        else
            EXPECT_EQ(err.find("unknown argument"), std::string::npos) << err;
        EXPECT_EQ(wf.stdout_text(), "");
        EXPECT_EQ(wf.contents(), before);
    }
}

TEST(Terminal, NoDisplayIsOneLine)
{
    WorkFolder wf;
    EXPECT_EQ(wf.run("quarlo-gui", {}, {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}), 1);
    EXPECT_EQ(wf.stderr_text(),
              "quarlo-gui: Error. No display to open a window on: DISPLAY, WAYLAND_DISPLAY and "
              "QT_QPA_PLATFORM are not set (start it on a desktop or under xvfb-run).\n");
    // A display that does not answer: the same one line in place of Qt's
    // abort, naming it.
    EXPECT_EQ(wf.run("quarlo-gui", {"Model.csv"}, {"DISPLAY=:32766", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}), 1);
    EXPECT_EQ(wf.stderr_text(),
              "quarlo-gui: Error. Can't open a window on the display :32766 (start it on a desktop "
              "or under xvfb-run).\n");
    EXPECT_TRUE(wf.files().empty());
}

}  // namespace

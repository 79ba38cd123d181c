// Start-up of quarlo-gui with the front end's model CSV, on the offscreen
// platform: the frame and view are loaded before the window shows, and an
// unreadable model file ends the program with exit status 1.
#include <gtest/gtest.h>

#include "gui_message.hpp"
#include "gui_test_app.hpp"
#include "main_frame.hpp"
#include "quarlo_app.hpp"
#include "quarlo_view.hpp"
#include "work_folder.hpp"

namespace {

using selka_test::WorkFolder;

int run_init(const std::string& path, CQuarloGUIApp& app)
{
    static char name[] = "quarlo-gui";
    std::string arg = path;
    char* argv[] = {name, arg.data(), nullptr};
    return app.InitInstance(path.empty() ? 1 : 2, argv);
}

TEST(StartUp, LoadsEachKindFromTheModelCsv)
{
    gui_test_app();
    WorkFolder dir;
    dir.write("Model.geo",
              "<t-node-data.txt>\n       1 0  0.0000000E+00  0.0000000E+00  0.0000000E+00\n"
              "       2 0  1.0000000E+00  0.0000000E+00  0.0000000E+00\n"
              "       3 0  0.0000000E+00  1.0000000E+00  0.0000000E+00\n"
              "       0 0 0 0 0\n<t-felm-data.txt>\n       1 203     1\n       1       2       3\n0 0 0\n");
    dir.write("Model_post.pst", "TITL\n t\nGVAL\n    1\n 1.0\n    2\n 2.0\n    3\n 4.0\n   -1\n"
                                "           0\nEVAL\n   -1\n  0,  0,  0,  0,  0,  0,  0,  0,  0\n");
    const std::string body = "1\nTITLE\n1,1000\n3\n1,2,3\n3\n1,0,0\n2,0,10\n3,10,0\n1\n";
    for (int kind : {1, 2, 3}) {
        gui_script_messages();
        dir.write("Model.csv", std::to_string(kind) + "\n1\n" + body);
        CQuarloGUIApp app;
        ASSERT_EQ(run_init(dir.file("Model.csv").string(), app), 1);
        CMainFrame* frame = app.Frame();
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(frame->m_LinkMode, 0);
        EXPECT_EQ(frame->View()->m_Surfaces.size(), kind == 3 ? 0 : 1) << kind;
        EXPECT_EQ(frame->View()->m_NodeCount, kind == 1 ? 0 : 3) << kind;
        EXPECT_EQ(frame->m_MeshLoaded[1], kind == 3 ? 1 : 0);
        EXPECT_TRUE(gui_recorded_messages().empty()) << kind;
        gui_script_end();
    }
    CQuarloGUIApp empty;
    ASSERT_EQ(run_init("", empty), 1);
    EXPECT_EQ(empty.Frame()->m_LinkMode, 1);
}

TEST(StartUpDeathTest, OneIntegerOnlyEndsWithStatusOne)
{
    WorkFolder dir;
    dir.write("Model.csv", "1\n");
    EXPECT_EXIT(
        {
            gui_test_app();
            gui_script_messages();
            CQuarloGUIApp app;
            run_init(dir.file("Model.csv").string(), app);
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace

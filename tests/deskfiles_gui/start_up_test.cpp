// Start-up of quarlo-gui with the front end's model CSV, on the offscreen
// platform: the frame and view are loaded before the window shows, and an
// unreadable model file ends the program with exit status 1 after naming
// it. The offscreen platform has no OpenGL: start-up says so first and
// the program goes on without drawing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "gui_message.hpp"
#include "gui_test_app.hpp"
#include "main_frame.hpp"
#include "quarlo_app.hpp"
#include "quarlo_view.hpp"
#include "work_folder.hpp"

namespace {

using selka_test::WorkFolder;

// The texts start-up showed after the note of a platform without OpenGL,
// which comes first where there is one.
std::vector<std::string> texts_after_gl_note()
{
    std::vector<std::string> texts;
    for (const GuiMessageRecord& r : gui_recorded_messages())
        texts.push_back(r.text);
    if (GuiViewHost::PlatformGLFailure() != GuiGLFailure::none) {
        EXPECT_FALSE(texts.empty());
        if (!texts.empty()) {
            EXPECT_EQ(texts.front(), "wglCreateContext failed");
            texts.erase(texts.begin());
        }
    }
    return texts;
}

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
        EXPECT_TRUE(texts_after_gl_note().empty()) << kind;
        gui_script_end();
    }
    gui_script_messages();
    CQuarloGUIApp empty;
    ASSERT_EQ(run_init("", empty), 1);
    EXPECT_EQ(empty.Frame()->m_LinkMode, 1);
    EXPECT_TRUE(texts_after_gl_note().empty());
    gui_script_end();
}

TEST(StartUp, WithoutOpenGLSaysSoAndGoesOnWithoutDrawing)
{
    gui_test_app();
    if (GuiViewHost::PlatformGLFailure() == GuiGLFailure::none)
        GTEST_SKIP() << "this platform has OpenGL";
    WorkFolder dir;
    dir.write("Model.csv", "1\n1\n1\nTITLE\n1,1000\n3\n1,2,3\n3\n1,0,0\n2,0,10\n3,10,0\n1\n");
    gui_script_messages();
    CQuarloGUIApp app;
    ASSERT_EQ(run_init(dir.file("Model.csv").string(), app), 1);
    ASSERT_EQ(gui_recorded_messages().size(), 1u);
    EXPECT_EQ(gui_recorded_messages()[0].text, "wglCreateContext failed");
    EXPECT_EQ(gui_recorded_messages()[0].caption, "エラー");
    EXPECT_EQ(gui_recorded_messages()[0].icon, GuiIcon::stop);
    CMainFrame* frame = app.Frame();
    CQuarloGUIView* view = frame->View();
    EXPECT_EQ(view->GLFailure(), GuiGLFailure::no_context);
    // The model is there; the window shows an empty drawing area and is
    // painted and flushed (where Qt's composition of a GL view crashed).
    EXPECT_EQ(view->m_Surfaces.size(), 1);
    EXPECT_NE(frame->centralWidget(), view);
    EXPECT_EQ(view->window(), view);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    frame->repaint();
    view->ReDraw(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->isVisible());
    // Told once.
    view->ReportGLFailure();
    EXPECT_EQ(gui_recorded_messages().size(), 1u);
    gui_script_end();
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
        ::testing::ExitedWithCode(1),
        "quarlo-gui: Error. Can't read the model file .*Model.csv: its first two lines must "
        "hold the load kind and the model flag.");
}

}  // namespace

// The frame's file, mesh and display commands on the offscreen platform:
// dialogs and answers are scripted, the view's readers run for real.
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QPrinter>
#include <QTimer>

#include "gui_file_dialog.hpp"
#include "gui_message.hpp"
#include "../desktop_gui/gui_test_app.hpp"
#include "main_frame.hpp"
#include "marge_dialog.hpp"
#include "quarlo_view.hpp"
#include "work_folder.hpp"

namespace {

using selka_test::WorkFolder;

// Drives the main frame through OnCommand with the numeric command ids and checks what the view,
// the frame and the journal hold afterwards. A test first queues file names and message answers,
// and for a modal dialog an action through on_modal, because the command does not return until its
// dialogs are done. The recorded requests and messages then show what the user would have been
// asked. The fixture builds a new frame for each test, and view points into it. This text loads as
// three points and one surface.
const std::string kModelCsv =
    "1\n1\n1\nTITLE\n1,1000\n3\n1,2,3\n3\n1,0,0\n2,0,10\n3,10,0\n1\n";

// std::to_string writes six decimals, enough for the 0.05 on which the tolerance test depends.
std::string dxf_line(double x1, double y1, double x2, double y2)
{
    auto n = [](double v) { return std::to_string(v); };
    return "  0\nLINE\n  8\n0\n 10\n" + n(x1) + "\n 20\n" + n(y1) + "\n 11\n" + n(x2) + "\n 21\n" +
           n(y2) + "\n";
}

// The lines nearly meet: their ends (10,0) and (10,0.05) are 0.05 apart. A tolerance of 1e-7 keeps
// four points, one of 0.1 merges them to three.
const std::string kDxf = "  0\nSECTION\n  2\nENTITIES\n" + dxf_line(0, 0, 10, 0) +
                         dxf_line(10, 0.05, 10, 10) + "  0\nENDSEC\n  0\nEOF\n";

// Runs action on the next modal dialog as soon as it is open.
void on_modal(std::function<void(QDialog&)> action)
{
    // Must be called before the command that opens the dialog, since that call blocks in the
    // dialog's own event loop. The timer keeps firing in that loop and looks every 10 ms for an
    // active modal dialog.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // Stopped before the action runs, so the action happens once even if it lets events
            // through.
            timer->stop();
            // The timer is still inside its own timeout signal here, so it is deleted later from
            // the event loop instead of at once.
            timer->deleteLater();
            action(*d);
        }
    });
    timer->start();
}

class FileCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application object has to exist before the frame, as Qt allows no widget without it.
        gui_test_app();
        gui_script_messages();
        frame = std::make_unique<CMainFrame>();
        view = frame->View();
    }
    void TearDown() override
    {
        // The frame goes first, while the scripts are still in place; view must not be used after
        // this.
        frame.reset();
        gui_script_files_end();
        gui_script_end();
    }
    // top is the number of entries, so the newest is at top - 1. The journal must not be empty.
    int last_code() const { return frame->m_History.codes[frame->m_History.top - 1]; }

    WorkFolder dir;
    std::unique_ptr<CMainFrame> frame;
    CQuarloGUIView* view = nullptr;
};

TEST_F(FileCommands, ModelReadLeavesTheModelChanged)
{
    dir.write("Other.csv", kModelCsv);
    gui_script_files({dir.file("Other.csv").string()});
    frame->OnCommand(178);
    EXPECT_EQ(view->m_Surfaces.size(), 1);
    // A model that was just read already counts as changed, so closing the window afterwards would
    // ask about saving.
    EXPECT_EQ(frame->m_Modified, 1);
    EXPECT_EQ(view->m_ModelFlag[1], 1);
    EXPECT_EQ(last_code(), 1);    // the load entry
    // An assertion that ends the test, because the next line takes a reference to the first
    // request.
    ASSERT_EQ(gui_recorded_file_requests().size(), 1u);
    const GuiFileRequest& r = gui_recorded_file_requests()[0];
    EXPECT_TRUE(r.open);
    EXPECT_EQ(r.title, "形状ファイルの読込");
    EXPECT_EQ(r.default_ext, "csv");
    EXPECT_EQ(r.filter, "Csv Data File(*.csv)| *.csv||");

    // A cancelled dialog changes nothing, not even the journal.
    int top = frame->m_History.top;
    for (int id : {178, 154, 179, 180, 181}) {
        gui_script_files({""});
        frame->OnCommand(id);
        EXPECT_EQ(view->m_Surfaces.size(), 1) << id;
        EXPECT_EQ(frame->m_History.top, top) << id;
    }
}

TEST_F(FileCommands, ClosingAsksOnlyForAChangedModel)
{
    frame->show();
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(gui_recorded_messages().empty());

    // The accepted close above hid the window, so it is shown again before the next attempt.
    frame->show();
    frame->m_Modified = 1;
    gui_script_messages({kGuiCancel});
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    // Cancel leaves the changed flag set, which is why the close at the end of the test asks once
    // more and needs its own answer.
    EXPECT_EQ(frame->m_Modified, 1);
    ASSERT_EQ(gui_recorded_messages().size(), 1u);
    EXPECT_EQ(gui_recorded_messages()[0].buttons, GuiButtons::yes_no_cancel);

    gui_script_messages({kGuiNo});    // do not save: the window goes
    EXPECT_TRUE(frame->close());
}

TEST_F(FileCommands, DxfImportRunsWhetherTheSettingsAreSetOrCancelled)
{
    dir.write("d.dxf", kDxf);
    // Cancelled: tolerance 1e-7 and scale 1, whatever the view held.
    view->m_Tolerance = 0.3;
    // Either leftover would show in the result: 0.3 would merge the ends that are 0.05 apart, and
    // scale 7 about the centre x = 5 would put x = 10 at 5 + 7 * 5 = 40.
    view->m_DxfScale = 7;
    gui_script_files({dir.file("d.dxf").string()});
    // Rejecting the settings does not cancel the import; the command goes on with the defaults.
    on_modal([](QDialog& d) { d.reject(); });
    frame->OnCommand(154);
    EXPECT_EQ(view->m_Points.size(), 4);    // (10,0) and (10,0.05) stay apart
    EXPECT_EQ(view->m_Points.at_pos(1).x, 10);
    EXPECT_EQ(view->m_Tolerance, 1e-7);
    EXPECT_EQ(frame->ModelCounts[1], 2);
    EXPECT_EQ(last_code(), 1);
    EXPECT_EQ(gui_recorded_file_requests()[0].filter, "DXF Data File(*.dxf)| *.dxf||");

    // Set: tolerance 0.1 merges the two ends, scale 2 doubles the drawing.
    gui_script_files({dir.file("d.dxf").string()});
    on_modal([](QDialog& d) {
        // The cast to a reference throws if a dialog of another type is open, so the values cannot
        // go to the wrong one.
        auto& m = dynamic_cast<Marge&>(d);
        m.CheckControl(1017, true);
        // The box is ticked and its handler called by hand, before the text that belongs to it is
        // entered.
        m.OnCheck1017();
        m.SetControlText(1005, "0.1");
        m.CheckControl(1018, true);
        m.OnCheck1018();
        m.SetControlText(1006, "2");
        m.OnOK();
    });
    frame->OnCommand(154);
    // Three points instead of seven: the second import replaces the first drawing.
    ASSERT_EQ(view->m_Points.size(), 3);
    // The difference is compared because scaling about the centre shifts both ends; the length 10
    // becomes 20 wherever the line lies.
    EXPECT_NEAR(view->m_Points.at_pos(1).x - view->m_Points.at_pos(0).x, 20, 1e-12);
    EXPECT_EQ(view->m_Tolerance, 1e-7);
}

TEST_F(FileCommands, ImageSaveAsksAgainAfterNoAndRefusesOtherKinds)
{
    dir.write("Picture.jpg", "old");
    gui_script_files({dir.file("Picture.jpg").string(), ""});
    gui_script_messages({kGuiNo});
    frame->OnCommand(172);
    // Answering No to the overwrite question opens the dialog again, with the same title and
    // default name.
    ASSERT_EQ(gui_recorded_file_requests().size(), 2u);
    for (const GuiFileRequest& r : gui_recorded_file_requests()) {
        EXPECT_FALSE(r.open);
        EXPECT_EQ(r.title, "描画領域の画像保存");
        EXPECT_EQ(r.default_name, "Picture");
        EXPECT_EQ(r.default_ext, "jpg");
    }
    ASSERT_EQ(gui_recorded_messages().size(), 1u);
    EXPECT_EQ(gui_recorded_messages()[0].caption, "上書き確認");
    EXPECT_EQ(gui_recorded_messages()[0].text,
              dir.file("Picture.jpg").string() + "は既に存在しています。\n上書きしますか？");
    EXPECT_EQ(dir.read("Picture.jpg"), "old");

    // A directory named like an image, or another extension: the name
    // decides, and anything but .jpg and .bmp is refused with a message.
    for (const char* name : {"x.png", "bmp_x.txt", "jpg"}) {
        // Starts an empty message record, so the count of 1 below holds for each name by itself.
        gui_script_messages();
        view->WriteImageFile(dir.file(name).string());
        EXPECT_FALSE(dir.exists(name)) << name;
        ASSERT_EQ(gui_recorded_messages().size(), 1u) << name;
        EXPECT_EQ(gui_recorded_messages()[0].caption, "エラー");
    }
}

TEST_F(FileCommands, MeshDeleteKeepsTheModelAndOffersItAgain)
{
    // The state of a displayed mesh is set by hand. Control 1017 is disabled so that the command
    // has to enable it for the check below to pass.
    frame->ModelCounts = {3, 3, 1, 0};
    frame->m_MeshLoaded[0] = 1;
    view->m_MeshMode = 1;
    view->m_ModelFlag[0] = 0;
    frame->EnableControl(1017, false);
    frame->OnCommand(141);
    EXPECT_EQ(frame->ModelCounts, (std::array<int, 4>{3, 3, 1, 0}));
    EXPECT_EQ(frame->m_MeshLoaded[0], 0);
    EXPECT_EQ(view->m_MeshMode, -1);
    // The mode that was active is kept here while the view's own mode goes to -1.
    EXPECT_EQ(frame->m_SavedMeshMode, 1);
    EXPECT_EQ(view->m_ModelFlag[0], 1);
    EXPECT_EQ(last_code(), 10);
    EXPECT_TRUE(frame->IsControlEnabled(1017));
    EXPECT_FALSE(frame->IsControlEnabled(1015));
}

TEST_F(FileCommands, NewAutoSurfaceAndToggles)
{
    dir.write("Other.csv", kModelCsv);
    gui_script_files({dir.file("Other.csv").string()});
    frame->OnCommand(178);
    gui_script_messages({kGuiNo});
    frame->OnCommand(57600);
    EXPECT_EQ(view->m_Points.size(), 3);
    gui_script_messages({kGuiYes});
    frame->OnCommand(57600);
    EXPECT_EQ(view->m_Points.size(), 0);
    EXPECT_EQ(frame->m_Modified, 0);
    EXPECT_EQ(gui_recorded_messages()[0].text, "新規作成しますか？");

    int runs = 0;
    // A callable set here takes the place of the view's surface search, so the test can count runs
    // and see that the question is asked before it.
    frame->m_AutoSurfaceEdit = [&] {
        ++runs;
        // The changed surface count is what the flags checked below reflect.
        frame->ModelCounts[2] = 2;
    };
    gui_script_messages({kGuiNo});
    frame->OnCommand(182);
    EXPECT_EQ(runs, 0);
    gui_script_messages({kGuiYes});
    frame->OnCommand(182);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(frame->m_Modified, 1);
    EXPECT_EQ(frame->EditState[kKindSurfaces], 1);

    // Without the stand-in the command runs the view's search: a drawn
    // square becomes one surface.
    frame->m_AutoSurfaceEdit = nullptr;
    // Only the growth is checked, so surfaces already present do not matter.
    int before = view->m_Surfaces.size();
    int corners[4];
    const double xy[4][2] = {{100, 100}, {110, 100}, {110, 110}, {100, 110}};
    for (int k = 0; k < 4; ++k)
        corners[k] = view->PointDataSet(xy[k][0], xy[k][1], 0, -1);
    // The remainder joins the last corner to the first, which closes the square.
    for (int k = 0; k < 4; ++k)
        view->LineDataSet(corners[k], corners[(k + 1) % 4]);
    // Yes starts the search; the two further answers are for messages that follow it.
    gui_script_messages({kGuiYes, kGuiOk, kGuiOk});
    frame->OnCommand(182);
    EXPECT_EQ(view->m_Surfaces.size(), before + 1);

    // isHidden is used because the frame was never shown in this test: isVisible would be false
    // for its children in any case.
    bool hidden = frame->DrawBar()->isHidden();
    frame->OnCommand(142);
    EXPECT_EQ(frame->DrawBar()->isHidden(), !hidden);
    // The command's check mark follows the bar: hidden before means shown and checked now.
    EXPECT_EQ(frame->Command(142)->isChecked(), hidden);
    frame->OnCommand(144);
    EXPECT_EQ(view->m_ZoomBoxMode, 1);
    frame->OnCommand(144);
    EXPECT_EQ(view->m_ZoomBoxMode, 0);
}

TEST_F(FileCommands, PrintModeEndsOnACancelledDialogAndFailuresSpeak)
{
    // The value -1 would remain if no dialog opened, so the check for 0 also proves that the
    // action ran.
    int ready_inside = -1;
    on_modal([&](QDialog& d) {
        ready_inside = frame->m_ViewReady;
        d.reject();
    });
    frame->OnCommand(57607);
    // The view is marked not ready while the print dialog is open, and cancelling has to set it
    // back to 1.
    EXPECT_EQ(ready_inside, 0);
    EXPECT_EQ(frame->m_ViewReady, 1);

    // A page that cannot be opened: a message, not a silent empty page.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folders in this path do not exist, so the PDF file cannot be created and printing fails
    // at its start.
    printer.setOutputFileName(QString::fromStdString(dir.file("no/such/dir/p.pdf").string()));
    gui_script_messages();
    EXPECT_FALSE(view->PrintView(printer, false));
    ASSERT_EQ(gui_recorded_messages().size(), 1u);
    EXPECT_EQ(gui_recorded_messages()[0].caption, "エラー");
}

}  // namespace

// The main frame under the offscreen platform: menus, toolbar, keys, the
// enabling rules as a user meets them, the lock and the error box.
#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <clocale>
#include <cstring>
#include <memory>

#include "gui_message.hpp"
#include "gui_settings.hpp"
#include "gui_test_app.hpp"
#include "main_frame.hpp"
#include "quarlo_view.hpp"

namespace {

class MainFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        gui_test_app();
        gui_script_messages();
        // Built after the application object and the message script, so a box raised during
        // construction would be recorded instead of blocking the run.
        frame = std::make_unique<CMainFrame>();
    }
    void TearDown() override
    {
        // The frame goes first, while the script is still active, so a box raised by its
        // destruction could not wait for an answer.
        frame.reset();
        gui_script_end();
    }

    // Separators turn into "-", which lets a single vector comparison check the wording, the order
    // and the grouping of a menu.
    std::vector<std::string> texts(const QList<QAction*>& actions)
    {
        std::vector<std::string> out;
        for (QAction* a : actions)
            out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
        return out;
    }

    std::unique_ptr<CMainFrame> frame;
};

TEST_F(MainFrame, MenuBarTitlesAndFileMenu)
{
    EXPECT_EQ(texts(frame->menuBar()->actions()),
              (std::vector<std::string>{"ファイル(&F)", "編集(&E)", "モデル作成", "モデル修正",
                                        "モデル削除", "メッシュ設定", "表示(&V)", "ヘルプ(&H)"}));
    // Commands().menus follows the order of the menu bar, so 0 is the file menu and 7 the help
    // menu.
    QMenu* file = frame->Commands().menus[0];
    EXPECT_EQ(texts(file->actions()),
              (std::vector<std::string>{"新規作成\tCtrl+N(&N)", "-", "ファイルを開く",
                                        "ファイルを保存", "-", "インポート", "-",
                                        "印刷...\tCtrl+P(&P)", "印刷プレビュー(&V)",
                                        "プリンタの設定(&R)...", "-",
                                        "描画画面の保存\tCtrl+C(&C)", "-",
                                        "Excelファイルに保存\tCtrl+S(&S)", "-",
                                        "アプリケーションの終了(&X)"}));
    QMenu* help = frame->Commands().menus[7];
    EXPECT_EQ(texts(help->actions()),
              (std::vector<std::string>{"トピックの検索(&H)", "-",
                                        "バージョン情報 quarlo-gui(&A)..."}));
    // The "描画" item of the view menu's toolbar submenu is ticked.
    EXPECT_TRUE(frame->Command(142)->isChecked());
    EXPECT_EQ(frame->windowTitle().toStdString(), "quarlo-gui");
}

TEST_F(MainFrame, ToolbarButtonsAndPrompts)
{
    std::vector<int> ids;
    // Each toolbar action carries its command id in data(), and -1 stands for a separator.
    for (QAction* a : frame->ToolBar()->actions())
        ids.push_back(a->isSeparator() ? -1 : a->data().toInt());
    EXPECT_EQ(ids, (std::vector<int>{57600, 131, 57643, 143, 144, -1, 132, 133, 161, 162, 163,
                                     134, 135, -1, 57607, 57664, 57667}));
    // The status tip is the long prompt and the tool tip the short name, so a command's two texts
    // are checked apart.
    EXPECT_EQ(frame->Command(161)->statusTip().toStdString(), "アークを作成します(中心-始点-終点)");
    EXPECT_EQ(frame->Command(161)->toolTip().toStdString(), "アーク作成(中心-始点-終点)");
    EXPECT_EQ(frame->Command(144)->toolTip().toStdString(), "選択範囲拡大");
    EXPECT_EQ(frame->Command(178)->statusTip().toStdString(), "モデルを読込ます(csv)");
    EXPECT_FALSE(frame->Command(132)->icon().isNull());
}

TEST_F(MainFrame, AcceleratorTable)
{
    struct Key {
        const char* keys;
        int id;
    };
    const Key keys[] = {{"Ctrl+C", 172},        {"Ctrl+N", 57600},      {"Ctrl+S", 131},
                        {"Ctrl+Z", 57643},      {"Alt+Backspace", 57643}, {"Ctrl+Shift+Z", 143},
                        {"Ctrl+Insert", 57634}, {"Ctrl+X", 57635},      {"Shift+Insert", 57637},
                        {"Ctrl+O", 57601},      {"Shift+F6", 57681},    {"F1", 57670}};
    for (const Key& k : keys) {
        QAction* a = frame->Command(k.id);
        ASSERT_NE(a, nullptr) << k.id;
        // A command may own several keys, as 57643 does with Ctrl+Z and Alt+Backspace, so the test
        // looks for membership and not for a single shortcut.
        EXPECT_TRUE(a->shortcuts().contains(QKeySequence(QString::fromUtf8(k.keys))))
            << k.keys;
    }
    // Keys without a handler reach the frame and do nothing.
    int before = frame->HandledCount();
    for (int id : {57635, 57637, 57601, 57680, 57681})
        frame->Command(id)->trigger();
    EXPECT_EQ(frame->HandledCount(), before);
    // The counterpart to the loop above: a command with a handler raises the count by exactly one,
    // and this one also switches the view's zoom box mode and ticks its own action.
    frame->Command(144)->trigger();
    EXPECT_EQ(frame->HandledCount(), before + 1);
    EXPECT_EQ(frame->View()->m_ZoomBoxMode, 1);
    EXPECT_TRUE(frame->Command(144)->isChecked());
}

// The rules reach the actions when a menu opens, after each command and,
// for the toolbar, on the timer.
TEST_F(MainFrame, EnablingFollowsTheState)
{
    QAction* line_create = frame->Command(133);
    QAction* mesh_read = frame->Command(179);
    EXPECT_FALSE(line_create->isEnabled());
    EXPECT_TRUE(mesh_read->isEnabled());

    // Writing these fields changes no action by itself. The rules are applied when the menu is
    // about to open, so the signal is emitted by hand in place of a user's click.
    frame->ModelCounts = {2, 0, 0, 0};
    frame->EditState = {1, 0, 0};
    emit frame->Commands().menus[2]->aboutToShow();
    EXPECT_TRUE(line_create->isEnabled());

    frame->m_LinkMode = 0;    // started with a linked file
    // Command 144 has nothing to do with mesh reading. It is triggered because the rules run again
    // after a command, and that pass picks up the new m_LinkMode.
    frame->Command(144)->trigger();
    EXPECT_FALSE(mesh_read->isEnabled());

    frame->EditState = {2, 0, 0};    // a point dialog open: the timer greys it
    // Polls for up to 100 times 50 ms, about 5 seconds, and leaves as soon as the action is
    // greyed, so the test does not depend on the timer's exact interval.
    for (int k = 0; k < 100 && line_create->isEnabled(); ++k)
        QTest::qWait(50);
    EXPECT_FALSE(line_create->isEnabled());

    frame->EditState = {1, 1, 1};
    frame->ModelCounts = {3, 3, 1, 0};
    frame->m_MeshLoaded = {1, 1};    // results shown
    // Applies the rules directly, so the two lists below need neither a menu, a command nor the
    // timer.
    frame->UpdateCommandUI();
    for (int id : {57600, 154, 183, 131, 132, 133, 134, 169, 136, 140})
        EXPECT_FALSE(frame->Command(id)->isEnabled()) << id;
    for (int id : {178, 172, 57643, 141, 57664})
        EXPECT_TRUE(frame->Command(id)->isEnabled()) << id;
}

TEST_F(MainFrame, LockGreysMenusAndRefusesClose)
{
    // The frame has to be visible first, otherwise the isVisible checks after the refused close
    // would prove nothing.
    frame->show();
    frame->MenuLockSet();
    QList<QAction*> menus = frame->menuBar()->actions();
    // Only the last two menus, view (6) and help (7), stay usable under the lock; the six before
    // them are greyed.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(menus[k]->isEnabled(), k >= 6) << k;
    EXPECT_FALSE(frame->ToolBar()->isEnabled());
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    // Exit by command is a separate route from close(), so the lock has to hold on both.
    frame->Command(57665)->trigger();    // the exit command is refused too
    EXPECT_TRUE(frame->isVisible());

    frame->MenuLockReset();
    for (QAction* menu : frame->menuBar()->actions())
        EXPECT_TRUE(menu->isEnabled());
    EXPECT_TRUE(frame->ToolBar()->isEnabled());
    EXPECT_TRUE(frame->windowFlags() & Qt::WindowCloseButtonHint);
    // The same call that was refused above now succeeds, which shows that the reset lifts the
    // refusal as well as the greying.
    EXPECT_TRUE(frame->close());
}

TEST_F(MainFrame, WindowSizeForTheScreen)
{
    // The screen size is passed in, so the result does not depend on the offscreen platform's own
    // screen. For 1288 by 1002 the frame spans x from 88 to 88 + 1192 = 1280 and y from 0 to 994,
    // ending 8 short of the screen both ways.
    frame->PreCreateWindow(QSize(1288, 1002));
    EXPECT_EQ(frame->geometry(), QRect(88, 0, 1192, 994));
}

TEST_F(MainFrame, ControlStateExchangeSetsTheViewsFlags)
{
    // Before the load: a model with line labels and element results ticked.
    frame->ModelCounts = {4, 4, 1, 0};
    // Tick 0 drives the view's m_LineLabel and tick 4 its m_ElementResult. m_PointLabel is checked
    // as well, to show that an unticked flag stays 0.
    frame->m_BarState.ticks = {1, 0, 0, 0, 1};
    // The reset clears the live counts but keeps the earlier state aside: ModelCounts[0] reads 0
    // here and is 4 again after ControlStateExchange(1).
    frame->ControlStateReset();
    EXPECT_EQ(frame->ModelCounts[0], 0);
    frame->ControlStateExchange(1);
    EXPECT_EQ(frame->ModelCounts[0], 4);
    CQuarloGUIView* view = frame->View();
    EXPECT_EQ(view->m_LineLabel, 1);
    EXPECT_EQ(view->m_ElementResult, 1);
    EXPECT_EQ(view->m_PointLabel, 0);
    // With 0 the exchange goes the other way and leaves the cleared state in force, so both the
    // view's flag and the count drop back to 0.
    frame->ControlStateExchange(0);
    EXPECT_EQ(view->m_LineLabel, 0);
    EXPECT_EQ(frame->ModelCounts[0], 0);
}

TEST_F(MainFrame, FrameErrorShowAndViewErrors)
{
    gui_script_messages({kGuiOk});
    // The call returns the answer of the box, here the scripted OK.
    EXPECT_EQ(frame->FrameErrorShow(10), kGuiOk);
    // The view has its own error numbers, and 57 selects the PointDataSet memory message. Both
    // routes end in the same recorder, so the boxes appear in call order.
    frame->View()->ShowGLError(57);
    const auto& shown = gui_recorded_messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "リストが選択されていません");
    EXPECT_EQ(shown[0].caption, "エラー");
    EXPECT_EQ(shown[0].icon, GuiIcon::stop);
    EXPECT_EQ(shown[1].text,
              "メモリ確保エラー\t\t\t\t\t\t\nMallocErr ---CQuarloGUIView<PointDataSet>\t\t---");
    EXPECT_EQ(shown[1].caption, "エラー");
}

TEST_F(MainFrame, ViewStoresReportThroughMessageBoxes)
{
    CQuarloGUIView* view = frame->View();
    // Keeps the extents from being updated on each append while the store is filled.
    view->m_PointCopyMode = 1;
    // Fills the store to its bound of 9999 records. One more append must return 0 and raise a
    // single box, this time through the real view and the platform's message boxes instead of a
    // recording model.
    for (int k = 0; k < 9999; ++k)
        ASSERT_NE(view->PointDataSet(k, 0, 0, -1), 0) << k;
    EXPECT_EQ(view->PointDataSet(0, 1, 0, -1), 0);
    const auto& shown = gui_recorded_messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "ポイント最大数を超えています");
    EXPECT_EQ(shown[0].caption, "エラー");
    EXPECT_EQ(shown[0].icon, GuiIcon::stop);
}

TEST(GuiStart, NumbersStayInTheCLocale)
{
    gui_test_app();
    // A null locale only queries the current setting. Qt's application object takes over the
    // locale of the environment on Unix, and a decimal comma there would make the C library read
    // and write 1.5 differently, so LC_NUMERIC has to be "C" once the application exists.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(gui_open_settings()->organizationName().toStdString(), "Orvak-System-");
}

}  // namespace

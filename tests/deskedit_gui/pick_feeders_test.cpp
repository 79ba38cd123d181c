// What the view's picks and Enter put into the open editing dialog.
#include <map>

#include "edit_fixture.hpp"

namespace {

using Feeders = EditFrame;

// The first target in Enter order that takes Enter while command id's
// dialog is open.
TEST_F(Feeders, EnterGoesToTheOpenDialogBeforeTheDeleteDialogs)
{
    const std::map<int, EnterTarget> expected{
        {133, EnterTarget::line_create},    {161, EnterTarget::arc_create},
        {162, EnterTarget::arc_create},     {163, EnterTarget::arc_create},
        {134, EnterTarget::surface_create}, {169, EnterTarget::point_copy},
        {170, EnterTarget::line_copy},      {171, EnterTarget::surface_copy},
        {136, EnterTarget::point_repair},   {137, EnterTarget::line_repair},
        {168, EnterTarget::surface_repair}, {167, EnterTarget::line_break},
        {164, EnterTarget::surface_order},  {156, EnterTarget::arc_divide},
        {135, EnterTarget::surface_divide}, {138, EnterTarget::point_delete},
        {139, EnterTarget::line_delete},    {140, EnterTarget::surface_delete},
    };
    square(true);
    for (auto [id, target] : expected) {
        frame->OnCommand(id);
        ASSERT_TRUE(frame->MenuLocked()) << id;
        for (EnterTarget t : kEnterOrder) {
            if (t == target)
                break;
            EXPECT_FALSE(frame->m_EnterFeeder(t)) << id;
        }
        EXPECT_TRUE(frame->m_EnterFeeder(target)) << id;
        // Cancel whatever the OK left open.
        if (frame->MenuLocked()) {
            EditDialog* open = nullptr;
            for (QObject* child : frame->children())
                if (auto* d = dynamic_cast<EditDialog*>(child); d && d->IsOpen())
                    open = d;
            ASSERT_NE(open, nullptr) << id;
            open->m_Status = id >= 138 && id <= 140 ? -1 : 0;
            open->RunCommand();
        }
        ASSERT_FALSE(frame->MenuLocked()) << id;
        frame->ModelCounts = {4, 4, 1, 0};
        frame->EditState = {1, 1, 1};
    }
    // Point creation takes no Enter.
    frame->OnCommand(132);
    for (EnterTarget t : kEnterOrder)
        EXPECT_FALSE(frame->m_EnterFeeder(t));
}

TEST_F(Feeders, ViewHandsPointNumbersToLineCreation)
{
    point(0, 0);
    point(1, 0);
    frame->OnCommand(133);
    view->LineSetPointAdd(2, 1);
    view->LineSetPointAdd(1, 2);
    LineSet* d = frame->Dialogs().line_set;
    EXPECT_EQ(d->m_StartPoint, 2);
    EXPECT_EQ(d->m_EndPoint, 1);
}

}  // namespace

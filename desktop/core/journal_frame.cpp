// The frame of every undo and redo call, nested calls for compound groups,
// and the load and mesh-delete entries.
#include "journal_frame.hpp"

#include "view_model.hpp"

namespace {

constexpr int kErrMemCountSet = 1;

}  // namespace

int JournalFrame::MemCountSet(int code)
{
    if (m_History.GrowStack(code))
        return 1;
    FrameErrorShow(kErrMemCountSet);
    return 0;
}

void JournalFrame::OnEditUndo()
{
    EditHistory& h = m_History;
    if (h.top <= 0 || !m_JournalView)
        return;
    ViewModel& v = *m_JournalView;
    if (UndoEntry(h.codes[h.top - 1])) {
        v.SetModelRange();
        v.m_LabelScale = -1;
    }
    --h.top;
    v.ReDraw(1);
    m_Modified = ModelCounts[2] > 0 ? 1 : 0;
}

void JournalFrame::OnEditRedo()
{
    EditHistory& h = m_History;
    if (h.top >= h.redo_limit || !m_JournalView)
        return;
    ViewModel& v = *m_JournalView;
    if (RedoEntry(h.codes[h.top])) {
        v.SetModelRange();
        v.m_LabelScale = -1;
    }
    ++h.top;
    v.ReDraw(1);
    m_Modified = ModelCounts[2] > 0 ? 1 : 0;
}

// A group's nested calls stop at the bottom of the journal and at the
// redo limit, where the 1000-entry shift may have cut a group short.
bool JournalFrame::NestedUndo()
{
    if (m_History.top <= 0)
        return false;
    int busy = m_JournalView->m_EditBusy;
    m_JournalView->m_EditBusy = 1;
    OnEditUndo();
    m_JournalView->m_EditBusy = busy;
    return true;
}

bool JournalFrame::NestedRedo()
{
    if (m_History.top >= m_History.redo_limit)
        return false;
    int busy = m_JournalView->m_EditBusy;
    m_JournalView->m_EditBusy = 1;
    OnEditRedo();
    m_JournalView->m_EditBusy = busy;
    return true;
}

void JournalFrame::UndoLoad()
{
    ControlStateExchange(1);
    m_JournalView->ExchangeBackUp(1);
    BarFollowView();
}

void JournalFrame::RedoLoad()
{
    ControlStateExchange(2);
    m_JournalView->ExchangeBackUp(2);
    BarFollowView();
}

void JournalFrame::MeshShown(bool shown)
{
    ViewModel& v = *m_JournalView;
    m_MeshLoaded[0] = shown ? 1 : 0;
    if (shown) {
        v.m_MeshMode = m_SavedMeshMode;
        v.m_ModelFlag[0] = 0;
    } else {
        m_SavedMeshMode = v.m_MeshMode;
        v.m_MeshMode = -1;
        v.m_ModelFlag[0] = 1;
    }
    MeshControlsSet(shown);
}

void JournalFrame::MeshDeleteRecord()
{
    if (!m_JournalView)
        return;
    MeshShown(false);
    m_JournalView->SetModelRange();
    HistoryPush(kOpDeleteMesh);
}

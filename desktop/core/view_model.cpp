// Set-up of the view's model data and the pick-state switches.
#include "view_model.hpp"

#include <new>

bool ViewModel::CreateModel()
{
    m_Points.empty();
    m_Lines.empty();
    m_Surfaces.empty();
    m_Points.high = m_Lines.high = m_Surfaces.high = StoreMark{};
    m_LineCreate = m_LinePickCount = m_SurfaceCreate = 0;
    m_LinePick = {kNoPick, kNoPick};
    m_ArcCreate = ArcCreateState{};
    m_Tolerance = 1e-7;
    m_FrontEndValue = 1000;
    for (PickList* list : {&m_SurfaceCreateList, &m_PointPickList, &m_LinePickList,
                           &m_SurfacePickList}) {
        *list = PickList{};
        // One record is enough to raise an empty list from capacity 0 to 1, which is 100 entries.
        if (!GrowPickList(*list, 1)) {
            ShowGLError(kErrOnCreate);
            return false;
        }
    }
    try {
        // Thrown inside the try so that a failure forced by the test hook takes the same path as a
        // real one.
        if (AllocFails())
            throw std::bad_alloc();
        m_Preview.assign(kPreviewEntries, PreviewPoint{0, 0, 0});
    } catch (const std::bad_alloc&) {
        ShowGLError(kErrOnCreate);
        return false;
    }
    return true;
}

// The base class has no window and answers OK at once, even to yes/no questions, so a caller that
// tests for kAnswerYes does not get it here.
int ViewModel::ShowMessage(const std::string&, const char*, MessageIcon, MessageButtons)
{
    return kAnswerOk;
}

void ViewModel::ReDraw(int) {}

void ViewModel::ShowGLError(int code)
{
    ShowMessage(ViewErrorText(code), kCaptionError, MessageIcon::stop);
}

// Capacity counts hundreds: 250 records raise it to 3, or 300 entries, and a list already large
// enough is never shrunk.
bool ViewModel::GrowPickList(PickList& list, int records)
{
    int capacity = list.capacity;
    while (capacity * 100 < records)
        ++capacity;
    if (capacity == list.capacity)
        return true;
    try {
        if (AllocFails())
            throw std::bad_alloc();
        list.entries.resize(static_cast<std::size_t>(capacity) * 100, kNoPick);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Set only after the resize succeeded, so that a failure leaves capacity matching the entries.
    list.capacity = capacity;
    return true;
}

void ViewModel::LineCreateSet(int on)
{
    m_LineCreate = on;
    if (on == 0) {
        m_LinePickCount = 0;
        m_LinePick = {kNoPick, kNoPick};
    }
    ReDraw(1);
}

void ViewModel::SurfaceCreateSet(int on)
{
    m_SurfaceCreate = on;
    if (on == 0) {
        m_SurfaceCreateList.count = 0;
        // Entries are blanked but not removed, because capacity must still match their number.
        for (PickEntry& e : m_SurfaceCreateList.entries)
            e = kNoPick;
    }
    ReDraw(1);
}

void ViewModel::ArcCreateSet(int on, int method)
{
    m_ArcCreate.active = on;
    m_ArcCreate.method = method;
    // Only method 0 drops the picks; switching between other methods keeps the points already
    // taken.
    if (method == 0) {
        m_ArcCreate.count = 0;
        m_ArcCreate.picks = {kNoPick, kNoPick, kNoPick};
    }
    ReDraw(1);
}

// Without a dialog this acts as Cancel and leaves the path untouched.
bool ViewModel::AskSavePath(std::string&)
{
    return false;
}

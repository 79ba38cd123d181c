// Division counts of arc lines and density ratios of surfaces, recorded
// as value swaps. A new division count reshapes the polygons the boundary
// test judges, so it is withdrawn when any surface then fails.
#include <new>

#include "dialog_lists.hpp"
#include "journal_frame.hpp"
#include "journal_steps.hpp"

namespace {

constexpr int kErrDividedSurfaceEdit = 44;
constexpr int kErrDividedArcEdit = 46;

// Sets field of every listed record to value, each old value into e first.
// When e cannot grow, the values set so far are put back and false
// returned.
template <class Rec, class Field>
bool SetListed(RecordStore<Rec>& store, const std::vector<int>& listed,
               ValueSwapPayload& e, Field field, int value, const AllocFault& fault)
{
    for (int pos = 0; pos < store.size(); ++pos) {
        Rec& rec = store.at_pos(pos);
        if (!Listed(listed, rec.number))
            continue;
        ValueSwapItem item{static_cast<std::int16_t>(pos / kStoreBlockSize),
                           static_cast<std::int16_t>(pos % kStoreBlockSize),
                           static_cast<std::int16_t>(rec.*field)};
        if (!e.items.append(item, fault)) {
            SwapValues(store, e, field);
            return false;
        }
        rec.*field = value;
    }
    return true;
}

}  // namespace

int ViewModel::DividedArcEdit(const std::vector<std::string>& list, int count, int division)
{
    // The change is withdrawn through the journal.
    if (!m_Journal)
        return -1;
    if (division < 2 || division > 240)
        return 0;
    std::vector<int> listed;
    try {
        listed = SortedListNumbers(list, count);
    } catch (const std::bad_alloc&) {
        ShowGLError(kErrDividedArcEdit);
        return -1;
    }
    EditHistory& h = m_Journal->m_History;
    ValueSwapPayload* e = m_Journal->OpenEntry(kOpArcDivision, h.divisions);
    if (!e)
        return -1;
    if (!SetListed(m_Lines, listed, *e, &LineRecord::division, division, h.m_AllocFault)) {
        ShowGLError(kErrDividedArcEdit);
        return -1;
    }
    m_Journal->HistoryPush(kOpArcDivision);
    int check = SurfaceBoundaryCheckAll(kErrDividedArcEdit);
    if (check != 0) {
        m_Journal->OnEditUndo();
        h.redo_limit = h.top;
        return check == -1 ? -1 : 0;
    }
    return 1;
}

int ViewModel::DividedSurfaceEdit(const std::vector<std::string>& list, int count, int ratio)
{
    if (ratio < 1 || ratio > 10000)
        return 0;
    std::vector<int> listed;
    try {
        listed = SortedListNumbers(list, count);
    } catch (const std::bad_alloc&) {
        ShowGLError(kErrDividedSurfaceEdit);
        return 0;
    }
    ValueSwapPayload unrecorded;
    ValueSwapPayload* e = &unrecorded;
    const AllocFault* fault = &m_AllocFault;
    if (m_Journal) {
        EditHistory& h = m_Journal->m_History;
        e = m_Journal->OpenEntry(kOpDensity, h.densities);
        if (!e)
            return 0;
        fault = &h.m_AllocFault;
    }
    if (!SetListed(m_Surfaces, listed, *e, &SurfaceRecord::density, ratio, *fault)) {
        ShowGLError(kErrDividedSurfaceEdit);
        return 0;
    }
    if (m_Journal)
        m_Journal->HistoryPush(kOpDensity);
    return 1;
}

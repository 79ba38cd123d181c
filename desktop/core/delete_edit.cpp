// Deleting listed points, lines and surfaces: records still used stay,
// the rest close up in store order keeping their numbers, and what went
// is recorded as one journal entry with its positions.
#include <algorithm>
#include <new>
#include <vector>

#include "decimal_text.hpp"
#include "journal_frame.hpp"
#include "view_model.hpp"

namespace {

constexpr int kErrDeleteSurface = 29;
constexpr int kErrDeleteLine = 31;
constexpr int kErrDeletePoint = 33;

struct DeleteRules {
    int error;
    int code;
    bool extents;       // points and lines move the extents
    bool always_push;   // surfaces record an entry also when nothing went
};

// Sorts the records into survivors (area) and removed ones, and writes the store only after the
// journal entry has taken every removed record. Returns the number of records left, or -1 when
// memory or the journal entry cannot be had; the store is then as it was.
template <class Rec, class Payload, class Used>
int DeleteRecords(ViewModel& v, RecordStore<Rec>& store, HistoryStack<Payload>* stack,
                  const std::vector<std::string>& list, int count, const DeleteRules& rules,
                  Used used)
{
    // An empty request ends here, before the journal is opened, so not even a surface deletion
    // records an entry.
    if (count < 1)
        return store.size();
    std::vector<int> numbers;
    for (int k = 0; k < count && k < static_cast<int>(list.size()); ++k)
        numbers.push_back(DecimalTextValue(list[k]));
    std::vector<Rec> area;
    try {
        if (v.AllocFails())
            throw std::bad_alloc();
        // Reserved in whole blocks before anything is changed, so a failure here needs no undoing.
        area.reserve(static_cast<std::size_t>(store.blocks_in_use()) * kStoreBlockSize);
    } catch (const std::bad_alloc&) {
        v.ShowGLError(rules.error);
        return -1;
    }
    JournalFrame* journal = stack ? v.m_Journal : nullptr;
    Payload* entry = nullptr;
    if (journal) {
        entry = journal->OpenEntry(rules.code, *stack);
        if (!entry)
            return -1;
    }
    std::vector<DeletedRecord<Rec>> removed;
    // The block and index kept with a removed record are those it had before the store closed up.
    for (int pos = 0; pos < store.size(); ++pos) {
        const Rec& rec = store.at_pos(pos);
        bool listed = std::find(numbers.begin(), numbers.end(), rec.number) != numbers.end();
        // A listed record that is still used goes to the survivors without any message.
        if (listed && !used(rec)) {
            removed.push_back({pos / kStoreBlockSize, pos % kStoreBlockSize, rec});
            continue;
        }
        area.push_back(rec);
    }
    if (entry) {
        const AllocFault& fault = journal->m_History.m_AllocFault;
        for (const auto& item : removed) {
            // Returning here skips both the write-back and HistoryPush, so the records stay in
            // place.
            if (!entry->items.append(item, fault)) {
                v.ShowGLError(rules.error);
                return -1;
            }
        }
    }
    // Survivors move only towards the front, and the tail then marks the place after the last one.
    // With exactly kStoreBlockSize left it is block 1, index 0.
    for (std::size_t k = 0; k < area.size(); ++k)
        store.at_pos(static_cast<int>(k)) = area[k];
    int left = static_cast<int>(area.size());
    store.tail = StoreMark{left / kStoreBlockSize, left % kStoreBlockSize};
    if (rules.extents) {
        v.SetModelRange();
        v.m_LabelScale = -1;
    }
    if (journal && (rules.always_push || !removed.empty()))
        journal->HistoryPush(rules.code);
    return left;
}

}  // namespace

// A point counts as used while any line starts or ends at it, so its lines must be deleted before
// it can go.
int ViewModel::DeletePointEdit(const std::vector<std::string>& list, int count)
{
    auto used = [this](const PointRecord& p) {
        for (int pos = 0; pos < m_Lines.size(); ++pos) {
            const LineRecord& l = m_Lines.at_pos(pos);
            if (l.start == p.number || l.end == p.number)
                return true;
        }
        return false;
    };
    // Without a journal the stack is null, and DeleteRecords then deletes without recording.
    auto* stack = m_Journal ? &m_Journal->m_History.deleted_points : nullptr;
    return DeleteRecords(*this, m_Points, stack, list, count,
                         {kErrDeletePoint, kOpDeletePoints, true, false}, used);
}

// A line is held by any surface naming it among its first boundary_count lines. Since
// DeleteRecords reports only how many lines are left, arcs are counted before and after to learn
// how many of them went.
int ViewModel::DeleteLineEdit(const std::vector<std::string>& list, int count)
{
    auto used = [this](const LineRecord& l) {
        for (int pos = 0; pos < m_Surfaces.size(); ++pos) {
            const SurfaceRecord& s = m_Surfaces.at_pos(pos);
            if (std::find(s.lines, s.lines + s.boundary_count, l.number) != s.lines + s.boundary_count)
                return true;
        }
        return false;
    };
    int arcs_before = 0;
    for (int pos = 0; pos < m_Lines.size(); ++pos)
        arcs_before += m_Lines.at_pos(pos).kind == kLineArc ? 1 : 0;
    auto* stack = m_Journal ? &m_Journal->m_History.deleted_lines : nullptr;
    int left = DeleteRecords(*this, m_Lines, stack, list, count,
                             {kErrDeleteLine, kOpDeleteLines, true, false}, used);
    // The arc-line count follows only a deletion that took place.
    if (left >= 0 && m_Frame) {
        int arcs_after = 0;
        for (int pos = 0; pos < m_Lines.size(); ++pos)
            arcs_after += m_Lines.at_pos(pos).kind == kLineArc ? 1 : 0;
        // With 5 arcs before and 3 after, the count drops by 2; listed arcs that a surface still
        // uses do not lower it.
        m_Frame->ModelCounts[3] -= arcs_before - arcs_after;
    }
    return left;
}

int ViewModel::DeleteSurfaceEdit(const std::vector<std::string>& list, int count)
{
    // Nothing holds a surface back, so every listed one goes; its lines and points stay in their
    // stores.
    auto unused = [](const SurfaceRecord&) { return false; };
    auto* stack = m_Journal ? &m_Journal->m_History.deleted_surfaces : nullptr;
    return DeleteRecords(*this, m_Surfaces, stack, list, count,
                         {kErrDeleteSurface, kOpDeleteSurfaces, false, true}, unused);
}

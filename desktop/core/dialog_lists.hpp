// What the editing dialogs share with the view: the pick-state and
// select-all pattern (a pick list switched on and off with the dialog's
// flag, emptied, thinned or filled with a whole store) and the record
// numbers of a dialog's list.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "decimal_text.hpp"
#include "view_model.hpp"

// Display-list slots of the point, line and surface layers.
inline constexpr int kPointLayerSlot = 6;
inline constexpr int kLineLayerSlot = 9;
inline constexpr int kSurfaceLayerSlot = 12;

inline void PickListEmpty(PickList& list)
{
    list.count = 0;
    std::fill(list.entries.begin(), list.entries.end(), kNoPick);
}

inline void LayerRedraw(ViewModel& v, int slot)
{
    ListsStale(v, slot, slot);
    v.ReDraw(0);
}

// Mode 0: list and flag to value (0 also empties); 2: empty; others:
// remove entry value, the later ones moving down. Returns 1.
inline int PickStateSet(ViewModel& v, PickList& list, int& flag, int value, int mode, int slot)
{
    if (mode == 0) {
        list.active = value;
        flag = value;
        if (value == 0)
            PickListEmpty(list);
    } else if (mode == 2) {
        PickListEmpty(list);
    } else if (value >= 0 && value < list.count) {
        std::copy(list.entries.begin() + value + 1, list.entries.begin() + list.count,
                  list.entries.begin() + value);
        list.entries[--list.count] = kNoPick;
    }
    LayerRedraw(v, slot);
    return 1;
}

// The same for a dialog without a flag of its own (the delete dialogs).
inline int PickStateSet(ViewModel& v, PickList& list, int value, int mode, int slot)
{
    int no_flag = 0;
    return PickStateSet(v, list, no_flag, value, mode, slot);
}

// Every record in store order into the pick list, each number handed to
// feed with its list position; the list grows when it must.
template <class Rec, class Feed, class Take>
void PickListAll(ViewModel& v, const RecordStore<Rec>& store, PickList& list, int slot, Feed feed,
                 Take take)
{
    for (int pos = 0; pos < store.size(); ++pos) {
        if (!take(store.at_pos(pos)))
            continue;
        if (list.count >= static_cast<int>(list.entries.size()) &&
            !v.GrowPickList(list, list.count + 1))
            break;
        list.entries[list.count] = {pos / kStoreBlockSize, pos % kStoreBlockSize};
        feed(store.at_pos(pos).number, list.count);
        ++list.count;
    }
    LayerRedraw(v, slot);
}

template <class Rec, class Feed>
void PickListAll(ViewModel& v, const RecordStore<Rec>& store, PickList& list, int slot, Feed feed)
{
    PickListAll(v, store, list, slot, feed, [](const Rec&) { return true; });
}

// The record numbers of a dialog's list, ascending, each once.
inline std::vector<int> SortedListNumbers(const std::vector<std::string>& list, int count)
{
    std::vector<int> numbers;
    int n = std::min(count, static_cast<int>(list.size()));
    for (int k = 0; k < n; ++k)
        numbers.push_back(DecimalTextValue(list[k]));
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

inline bool Listed(const std::vector<int>& sorted, int number)
{
    return std::binary_search(sorted.begin(), sorted.end(), number);
}

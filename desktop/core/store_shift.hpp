// Moving a store's end and putting records in and out at a position, as
// the journal does: records past the end keep their contents, and a slot
// a record is put into hands its previous contents back, so that the
// opposite direction restores the store slot for slot.
#pragma once

#include <algorithm>
#include <utility>

#include "record_store.hpp"

template <class Rec>
bool SlotExists(const RecordStore<Rec>& store, int pos)
{
    int b = pos / kStoreBlockSize;
    return pos >= 0 && pos < kStoreMaxRecords + 1 && b < static_cast<int>(store.blocks.size()) &&
           store.blocks[b] != nullptr;
}

template <class Rec>
void SetStoreEnd(RecordStore<Rec>& store, int size)
{
    store.tail = StoreMark{size / kStoreBlockSize, size % kStoreBlockSize};
    if (size > store.high.block * kStoreBlockSize + store.high.count)
        store.high = store.tail;
}

// Moves the end by delta records, never below 0 or past the allocated
// blocks.
template <class Rec>
void MoveStoreEnd(RecordStore<Rec>& store, int delta)
{
    int size = std::max(0, store.size() + delta);
    while (size > 0 && !SlotExists(store, size - 1))
        --size;
    SetStoreEnd(store, size);
}

// Puts rec in at pos; rec then holds the previous contents of the slot
// the store grew into. False (nothing changed) when that slot is missing.
template <class Rec>
bool InsertRecordAt(RecordStore<Rec>& store, int pos, Rec& rec)
{
    int end = store.size();
    if (pos < 0 || pos > end || !SlotExists(store, end))
        return false;
    Rec grown = store.at_pos(end);
    for (int p = end; p > pos; --p)
        store.at_pos(p) = store.at_pos(p - 1);
    store.at_pos(pos) = rec;
    rec = grown;
    SetStoreEnd(store, end + 1);
    return true;
}

// Takes the record at pos out; the slot falling out past the new end gets
// rec's contents and rec the record taken out.
template <class Rec>
bool RemoveRecordAt(RecordStore<Rec>& store, int pos, Rec& rec)
{
    int end = store.size();
    if (pos < 0 || pos >= end)
        return false;
    Rec taken = store.at_pos(pos);
    for (int p = pos; p + 1 < end; ++p)
        store.at_pos(p) = store.at_pos(p + 1);
    store.at_pos(end - 1) = rec;
    rec = taken;
    SetStoreEnd(store, end - 1);
    return true;
}

// An append that an edit can rely on: when the appender reports failure
// but its record stayed in the store (its pick list could not grow), the
// record is taken back, so that the store holds only what the edit counts
// and records.
#pragma once

#include "store_shift.hpp"

template <class Rec, class Append>
int AppendOrTakeBack(RecordStore<Rec>& store, Append append)
{
    int before = store.size();
    int result = append();
    if (result == 0 && store.size() > before)
        SetStoreEnd(store, before);
    return result;
}

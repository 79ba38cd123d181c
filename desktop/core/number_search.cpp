// Finding a record by its number. Numbers normally ascend in store order,
// so the block is chosen by its first number and bisected; an explicit
// point number can break the order, hence the scan behind it.
#include "view_model.hpp"

namespace {

template <class Rec>
bool number_search(const RecordStore<Rec>& store, int number, int& block, int& index)
{
    block = -1;
    index = -1;
    int blocks = store.blocks_in_use();
    if (blocks == 0)
        return false;
    int b = blocks - 1;
    for (int k = 1; k < blocks; ++k) {
        if (store.at(k, 0).number > number) {
            b = k - 1;
            break;
        }
    }
    int lo = 0, hi = store.records_in(b) - 1;
    int mid = -1;
    while (hi - lo >= 2) {
        mid = (lo + hi) / 2;
        if (number >= store.at(b, mid).number)
            lo = mid;
        else
            hi = mid;
    }
    // mid is only a candidate when the bisection probed it.
    for (int i : {mid, lo, hi}) {
        if (i >= 0 && store.at(b, i).number == number) {
            block = b;
            index = i;
            return true;
        }
    }
    for (int pos = 0; pos < store.size(); ++pos) {
        if (store.at_pos(pos).number == number) {
            block = pos / kStoreBlockSize;
            index = pos % kStoreBlockSize;
            return true;
        }
    }
    return false;
}

}  // namespace

bool ViewModel::PointNumberSearch(int number, int& block, int& index) const
{
    return number_search(m_Points, number, block, index);
}

bool ViewModel::LineNumberSearch(int number, int& block, int& index) const
{
    return number_search(m_Lines, number, block, index);
}

bool ViewModel::SurfaceNumberSearch(int number, int& block, int& index) const
{
    return number_search(m_Surfaces, number, block, index);
}

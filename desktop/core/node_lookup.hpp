// Node positions by number for the table builders, which look up every
// node of every element. The search needs numbers that ascend in table
// order; where they also run without gaps (the usual numbering) a number's
// position is its offset from the first, which is tried before bisecting.
#pragma once

#include "view_model.hpp"

class NodeLookup {
public:
    explicit NodeLookup(ViewModel& view) : view_(view)
    {
        if (view.m_NodeCount == 0)
            return;
        first_ = view.m_MeshNodes.at(0L).number;
        ascending_ = true;
        for (long n = 1; n < view.m_NodeCount && ascending_; ++n)
            ascending_ = view.m_MeshNodes.at(n).number > view.m_MeshNodes.at(n - 1).number;
    }

    // Linear position of the node, -1 when absent.
    long find(int number)
    {
        if (ascending_) {
            long guess = static_cast<long>(number) - first_;
            if (guess >= 0 && guess < view_.m_NodeCount &&
                view_.m_MeshNodes.at(guess).number == number)
                return guess;    // numbers ascend strictly: the only match
        }
        view_.NodeNumberSearch(number);
        return MeshPosIndex(view_.m_NodeFound);
    }

private:
    ViewModel& view_;
    long first_ = 0;
    bool ascending_ = false;
};

// A node's element list: the dozen or so elements at an ordinary node held
// in place, a longer list (of any length) on the heap, so that
// meshing does not allocate per node.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

class DmNodeList {
public:
    std::size_t size() const { return static_cast<std::size_t>(n_); }
    bool empty() const { return n_ == 0; }
    int* begin() { return data(); }
    int* end() { return data() + n_; }
    const int* begin() const { return data(); }
    const int* end() const { return data() + n_; }
    int& operator[](std::size_t i) { return data()[i]; }
    int operator[](std::size_t i) const { return data()[i]; }

    void push_back(int e)
    {
        if (!heap_.empty() || n_ == in_place) {
            if (heap_.empty())
                heap_.assign(local_, local_ + n_);
            heap_.push_back(e);
        } else {
            local_[n_] = e;
        }
        ++n_;
    }
    // Removes entry i; the later entries move up one place.
    void erase_at(std::size_t i)
    {
        int* p = data();
        std::copy(p + i + 1, p + n_, p + i);
        --n_;
        if (!heap_.empty())
            heap_.pop_back();
    }
    DmNodeList& operator=(std::initializer_list<int> list)
    {
        clear();
        for (int e : list)
            push_back(e);
        return *this;
    }
    void assign(std::size_t count, int e)
    {
        clear();
        for (std::size_t k = 0; k < count; ++k)
            push_back(e);
    }
    friend bool operator==(const DmNodeList& a, const std::vector<int>& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    static constexpr int in_place = 14;
    void clear()
    {
        n_ = 0;
        heap_.clear();
    }
    int* data() { return heap_.empty() ? local_ : heap_.data(); }
    const int* data() const { return heap_.empty() ? local_ : heap_.data(); }

    int n_ = 0;
    int local_[in_place] = {};
    std::vector<int> heap_;   // all entries, once more than in_place came
};

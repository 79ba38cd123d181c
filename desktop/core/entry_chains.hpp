// The entries a table builder has written, chained by node: a later
// element finds the entries it may share through the chains of its own
// nodes, so no part of the table is scanned.
#pragma once

#include <cstdint>
#include <limits>
#include <new>
#include <vector>

class EntryChains {
public:
    // Empty chains for node positions 0 to nodes - 1; throws bad_alloc.
    explicit EntryChains(long nodes) : head_(static_cast<std::size_t>(nodes), -1) {}

    // Links entry under node with a tag the visitor gets back (for an edge
    // its other node); newer links are visited first. Throws bad_alloc.
    void add(long node, long entry, long tag = 0)
    {
        if (links_.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw std::bad_alloc();
        links_.push_back({head_[node], static_cast<std::int32_t>(entry), static_cast<std::int32_t>(tag)});
        head_[node] = static_cast<std::int32_t>(links_.size() - 1);
    }

    // f(entry, tag) for every entry linked under node.
    template <class F>
    void visit(long node, F f) const
    {
        for (std::int32_t l = head_[node]; l >= 0; l = links_[l].next)
            f(static_cast<long>(links_[l].entry), static_cast<long>(links_[l].tag));
    }

private:
    struct Link {
        std::int32_t next, entry, tag;
    };
    std::vector<std::int32_t> head_;    // newest link of each node, -1 none
    std::vector<Link> links_;
};

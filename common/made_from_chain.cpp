#include "made_from_chain.hpp"

#include <algorithm>
#include <set>

namespace {

struct walked {
    std::string name;
    t_file_identity id;
    const t_made_from_block* block;
    std::size_t next = 0;   // the source to look at next
    int depth = 1;
    std::optional<t_chain_stale> stale;   // its own first stale source
};

// True when the file under a block deeper in the walk was rewritten, as it
// is now (b), by the writer of a file above that block: that writer made
// the file above after, from what it read then (modelprep's thermal step
// takes the eddy-current losses, then writes the thermal properties over
// the ones those losses were made from).
bool rewritten_above(const std::vector<walked>& stack, const t_made_from_block* b,
                     const t_file_identity& now)
{
    if (b == nullptr || !(b->own == now))
        return false;
    for (std::size_t k = 0; k + 1 < stack.size(); ++k)
        if (stack[k].block->writer == b->writer)
            return true;
    return false;
}

} // namespace

t_chain_verdict t_check_chain(const std::string& name, const t_file_identity& id,
                              const t_chain_view& view, t_chain_known& known)
{
    t_chain_verdict verdict;
    const t_made_from_block* root = view.block_of(name);
    if (root == nullptr || !(root->own == id))
        return verdict;
    // A file on the walk's stack is open (a cycle closes there), one walked
    // is done with its depth; walked by an explicit stack, so that no record
    // however deep runs the process out of its stack.
    std::map<std::string, int> open_or_done;   // 0: open, else its depth
    std::vector<t_chain_known::value_type> done;
    std::set<std::string> gone;
    int stale_depth = 0;
    std::vector<walked> stack;
    stack.push_back({name, id, root, 0, 1, std::nullopt});
    open_or_done[name] = 0;
    while (!stack.empty()) {
        walked& w = stack.back();
        if (w.next == w.block->sources.size()) {
            walked ended = std::move(w);
            stack.pop_back();
            open_or_done[ended.name] = ended.depth;
            done.push_back({ended.name, {ended.id, ended.depth}});
            if (ended.stale && (!verdict.stale || ended.depth < stale_depth)) {
                verdict.stale = std::move(ended.stale);
                stale_depth = ended.depth;
            }
            if (!stack.empty())
                stack.back().depth = std::max(stack.back().depth, ended.depth + 1);
            continue;
        }
        const t_made_from_source& s = w.block->sources[w.next++];
        // Deeper than the file read, a file this run wrote is its own doing
        // (a step rewriting what an earlier one was made from, by design).
        const bool read = stack.size() == 1;
        if (s.name == w.name || view.as_is(s.name) || (!read && view.own(s.name)))
            continue;
        t_file_identity now;
        if (!view.identify(s.name, now)) {
            // Named for the file read alone: deeper, a step tidied away
            // what it no longer needs (the coupled road's switch of model).
            const std::string& writer = w.block->writer;
            if (read && gone.insert(w.name + '\n' + s.name).second)
                verdict.notes.push_back("  Note. " + w.name + " was made by " + writer + " from " +
                                        s.name + ", which is gone: " + w.name +
                                        " is taken as it is.\n");
            continue;
        }
        if (!(now == s.id) && !w.stale) {
            if (!read && rewritten_above(stack, view.block_of(s.name), now))
                continue;
            w.stale = t_chain_stale{w.name, w.block->writer, s.name};
        }
        if (view.own(s.name) || view.crossing(w.block->writer, s.name) ||
            (read && view.crossing(view.reader, w.name)))
            continue;
        int depth = 0;   // a user's file
        const auto seen = open_or_done.find(s.name);
        const auto current = known.find(s.name);
        if (seen != open_or_done.end()) {
            depth = seen->second;   // 0: a cycle, cut here
        } else if (current != known.end() && current->second.id == now) {
            depth = current->second.depth;
        } else if (const t_made_from_block* b = view.block_of(s.name); b != nullptr && b->own == now) {
            open_or_done[s.name] = 0;
            stack.push_back({s.name, now, b, 0, 1, std::nullopt});   // w is not used after this
            continue;
        }
        w.depth = std::max(w.depth, depth + 1);
    }
    if (!verdict.stale)
        for (auto& d : done)
            known.insert_or_assign(d.first, d.second);
    return verdict;
}

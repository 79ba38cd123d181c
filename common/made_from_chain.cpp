#include "made_from_chain.hpp"

#include <algorithm>
#include <string_view>

namespace {

struct walked {
    std::string_view name;   // the record's or the caller's, alive for the walk
    t_file_identity id;
    const t_made_from_block* block;
    std::size_t next = 0;   // the source to look at next
    int depth = 1;
    const t_made_from_source* stale = nullptr;   // its own first stale source
    // A file gone whose block the record still holds: the file above it,
    // whose source it was (empty for a file that is there).
    std::string_view gone_under;
};

// A file of the walk: open (on the stack, depth 0: a cycle closes there) or
// done with its depth. A chain holds tens of files: a list looked through
// costs less than a tree's allocations.
struct visit {
    std::string_view name;
    t_file_identity id;
    int depth;
};

visit* find_visit(std::vector<visit>& visits, std::string_view name)
{
    for (visit& v : visits)
        if (v.name == name)
            return &v;
    return nullptr;
}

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
                              const t_chain_view& view, const t_chain_known& known)
{
    t_chain_verdict verdict;
    const t_made_from_block* root = view.block_of(name);
    if (root == nullptr || !(root->own == id))
        return verdict;
    // Kept from walk to walk: a run's checks allocate nothing once they
    // have grown to its chains. Walked by an explicit stack, so that no
    // record however deep runs the process out of its stack.
    static std::vector<walked> stack;
    static std::vector<visit> visits;
    stack.clear();
    visits.clear();
    // The earliest stale step found so far.
    std::optional<t_chain_stale> earliest;
    int stale_depth = 0;
    stack.push_back({name, id, root, 0, 1, nullptr, {}});
    visits.push_back({name, id, 0});
    while (!stack.empty()) {
        walked& w = stack.back();
        if (w.next == w.block->sources.size()) {
            const walked ended = w;
            stack.pop_back();
            find_visit(visits, ended.name)->depth = ended.depth;
            // A gone file whose own sources are current is stale itself:
            // its writer is the step to run again.
            const bool gone = ended.stale == nullptr && !ended.gone_under.empty();
            if ((ended.stale != nullptr || gone) && (!earliest || ended.depth < stale_depth)) {
                if (gone)
                    earliest = t_chain_stale{std::string(ended.gone_under),
                                             stack.back().block->writer, std::string(ended.name),
                                             ended.block->writer, true};
                else
                    earliest = t_chain_stale{std::string(ended.name), ended.block->writer,
                                             ended.stale->name, ended.block->writer, false};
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
            // A file the suite wrote, removed since by a run that failed or
            // was refused (a run that ends well drops the blocks of the
            // files gone): what was made from it is stale. Its own block
            // may name an earlier step.
            if (const t_made_from_block* b = view.block_of(s.name)) {
                if (const visit* seen = find_visit(visits, s.name)) {
                    w.depth = std::max(w.depth, seen->depth + 1);
                    continue;
                }
                visits.push_back({s.name, b->own, 0});
                stack.push_back({s.name, b->own, b, 0, 1, nullptr, w.name});
                continue;
            }
            // A user's file tidied away: named for the file read alone;
            // deeper, passed over in silence.
            if (!read)
                continue;
            const std::string line = "  Note. " + std::string(w.name) + " was made by " +
                                     w.block->writer + " from " + s.name + ", which is gone: " +
                                     std::string(w.name) + " is taken as it is.\n";
            if (std::find(verdict.notes.begin(), verdict.notes.end(), line) == verdict.notes.end())
                verdict.notes.push_back(line);
            continue;
        }
        if (!(now == s.id) && w.stale == nullptr) {
            if (!read && rewritten_above(stack, view.block_of(s.name), now))
                continue;
            w.stale = &s;
        }
        if (view.own(s.name) || view.crossing(w.block->writer, s.name) ||
            (read && view.crossing(view.reader, w.name)))
            continue;
        int depth = 0;   // a user's file
        const auto current = known.find(s.name);
        if (const visit* seen = find_visit(visits, s.name)) {
            depth = seen->depth;   // 0: a cycle, cut here
        } else if (current != known.end() && current->second.id == now) {
            depth = current->second.depth;
        } else if (const t_made_from_block* b = view.block_of(s.name); b != nullptr && b->own == now) {
            visits.push_back({s.name, now, 0});
            stack.push_back({s.name, now, b, 0, 1, nullptr, {}});   // w is not used after this
            continue;
        }
        w.depth = std::max(w.depth, depth + 1);
    }
    if (earliest) {
        verdict.stale = std::move(earliest);
        return verdict;
    }
    // Only the file read is kept as found current (by the caller): the
    // chain behind it is walked again, from identities known, at the next
    // file read, which costs less than a string kept for each of its files.
    const visit* read = find_visit(visits, name);
    verdict.depth = read != nullptr ? read->depth : 1;
    return verdict;
}

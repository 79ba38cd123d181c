// The free-face table of one mesh property: the faces that belong to one
// element only, with their centres. Faces are first collected in a work
// table (shared faces counted as for edges), then the unshared ones are
// copied. A 2-D element is its own face and is never matched. A solid's
// face entry is chained under each of its nodes, where a later element's
// face finds it.
#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "entry_chains.hpp"
#include "mesh_shapes.hpp"
#include "node_lookup.hpp"
#include "view_model.hpp"

namespace {

constexpr int kErrDuplicationSurface = 21;
constexpr int kErrCheckCountSurface = 22;
constexpr FaceWorkEntry kFreshFace{0, 0, {-1, -1, -1, -1}};

bool same_face(const FaceWorkEntry& w, const MeshElement& e, const FaceSlots& f)
{
    int wn = w.nodes[3] == 0 ? 3 : 4;
    if (wn != f.count)
        return false;
    for (int a = 0; a < f.count; ++a) {
        bool hit = false;
        for (int b = 0; b < f.count && !hit; ++b)
            hit = w.nodes[b] == e.nodes[f.n[a]];
        if (!hit)
            return false;
    }
    return true;
}

bool is_planar(int type) { return type == 203 || type == 204; }

// The free-face entry of an element's face with its nodes' positions
// (-1 unknown, count 3 or 4): the positions and the centre.
FreeFaceEntry free_face_at(ViewModel& v, int element, const std::array<long, 4>& at, int count)
{
    FreeFaceEntry f{};
    f.element = element;
    for (int m = 0; m < 4; ++m) {
        f.nodes[m] = kNoMeshPos;
        if (m >= count)
            continue;
        f.nodes[m] = MeshPosOf(at[m]);
        if (at[m] < 0)
            continue;
        const MeshNode& node = v.m_MeshNodes.at(at[m]);
        f.centre[0] += node.x * 1000.0;
        f.centre[1] += node.y * 1000.0;
        f.centre[2] += node.z * 1000.0;
    }
    for (double& c : f.centre)
        c /= count;
    return f;
}

// The same for a work entry, whose nodes are numbers.
FreeFaceEntry free_face_of(ViewModel& v, NodeLookup& lookup, const FaceWorkEntry& w)
{
    int count = w.nodes[3] == 0 ? 3 : 4;
    std::array<long, 4> at{-1, -1, -1, -1};
    for (int m = 0; m < count; ++m)
        at[m] = lookup.find(w.nodes[m]);
    return free_face_at(v, w.element, at, count);
}

}  // namespace

static int CheckCountSurface(ViewModel& view, BlockTable<FaceWorkEntry>& work, long& write)
{
    long next = write + 1;
    if (next % kMeshBlock == 0 && next > 0) {
        if (!work.ensure(next, view.m_MeshAllocFault && view.m_MeshAllocFault())) {
            view.ShowGLError(kErrCheckCountSurface);
            return 1;
        }
        work.fill_block_rest(next, kFreshFace);
    }
    write = next;
    return 0;
}

static void FaceEntrySet(FaceWorkEntry& w, int element, const std::array<int, 4>& nodes, int count)
{
    w.element = element;
    w.share = 0;
    for (int k = 0; k < 4; ++k)
        w.nodes[k] = k < count ? nodes[k] : 0;
}

// Appends f at position out of the free-face table; false after error 21.
static bool FreeFaceAppend(ViewModel& view, PropertyTable<FreeFaceEntry>& t, long& out,
                           const FreeFaceEntry& f)
{
    if (out % kMeshBlock == 0 && out > 0) {
        if (!t.table.ensure(out, view.m_MeshAllocFault && view.m_MeshAllocFault())) {
            view.ShowGLError(kErrDuplicationSurface);
            return false;
        }
    }
    t.table.at(out++) = f;
    return true;
}

// A property of 2-D elements only: every element with known nodes is one
// free face, in element order, as the work table would give them.
static bool PlanarFreeFaces(ViewModel& view, int property, PropertyTable<FreeFaceEntry>& t,
                            long& out)
{
    NodeLookup lookup(view);
    std::array<long, 8> pos{};
    for (long n = 0; n < view.m_ElementCount; ++n) {
        const MeshElement& e = view.m_MeshElements.at(n);
        if (e.property != property)
            continue;
        bool known = true;
        for (int s = 0; s < MeshTypeSlots(e.type) && known; ++s)
            known = (pos[s] = lookup.find(e.nodes[s])) >= 0;
        if (!known)
            continue;
        // A quadrilateral whose fourth node number is 0 counts as a
        // triangle, as its work entry would.
        const FaceSlots& face = MeshTypeFaces(e.type)[0];
        int count = face.count == 4 && e.nodes[face.n[3]] == 0 ? 3 : face.count;
        std::array<long, 4> at{-1, -1, -1, -1};
        for (int m = 0; m < count; ++m)
            at[m] = pos[face.n[m]];
        if (!FreeFaceAppend(view, t, out, free_face_at(view, e.number, at, count)))
            return false;
    }
    return true;
}

int ViewModel::DuplicationSurface(int row)
{
    if (row < 0 || row >= kMeshProperties)
        return 1;
    const int property = m_PropertyList[row];
    bool solids = false;
    for (long n = 0; n < m_ElementCount && !solids; ++n) {
        const MeshElement& e = m_MeshElements.at(n);
        solids = e.property == property && !is_planar(e.type);
    }
    BlockTable<FaceWorkEntry> work;
    if (solids && !work.ensure(0, m_MeshAllocFault && m_MeshAllocFault())) {
        ShowGLError(kErrDuplicationSurface);
        return 1;
    }
    if (m_FreeFaces.size() < kMeshProperties)
        m_FreeFaces.resize(kMeshProperties);
    PropertyTable<FreeFaceEntry>& t = m_FreeFaces[row];
    if (!t.table.ensure(0, m_MeshAllocFault && m_MeshAllocFault())) {
        ShowGLError(kErrDuplicationSurface);
        return 1;
    }
    if (row >= m_FaceTableCount)
        m_FaceTableCount = row + 1;
    work.fill_block_rest(0, FaceWorkEntry{});
    t.table.fill_block_rest(0, FreeFaceEntry{});
    long out = 0;
    if (!solids) {
        bool done = PlanarFreeFaces(*this, property, t, out);
        t.table.fill_block_rest(out, FreeFaceEntry{});
        t.last = out - 1;
        t.high = std::max(t.high, out);
        return done ? 0 : 1;
    }

    long write = -1;
    bool failed = false;
    NodeLookup lookup(*this);
    std::array<long, 8> pos{};
    try {
        EntryChains chains(m_NodeCount);
        std::vector<long> candidates;
        for (long n = 0; n < m_ElementCount && !failed; ++n) {
            const MeshElement& e = m_MeshElements.at(n);
            if (e.property != property)
                continue;
            int slots = MeshTypeSlots(e.type);
            bool known = true;
            for (int s = 0; s < slots && known; ++s) {
                pos[s] = lookup.find(e.nodes[s]);
                known = pos[s] >= 0;
            }
            if (!known)
                continue;
            auto faces = MeshTypeFaces(e.type);
            std::array<bool, 6> found{};
            bool solid = !is_planar(e.type);
            if (solid && !faces.empty()) {
                // Every entry holding a face's first node, in table order;
                // each counts for the first face it equals, until every
                // face of the element is found.
                candidates.clear();
                for (const FaceSlots& f : faces)
                    chains.visit(pos[f.n[0]], [&](long entry, long) { candidates.push_back(entry); });
                std::sort(candidates.begin(), candidates.end());
                candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
                std::size_t left = faces.size();
                for (long p : candidates) {
                    FaceWorkEntry& w = work.at(p);
                    for (std::size_t k = 0; k < faces.size(); ++k) {
                        if (same_face(w, e, faces[k])) {
                            ++w.share;
                            if (!found[k]) {
                                found[k] = true;
                                --left;
                            }
                            break;
                        }
                    }
                    if (left == 0)
                        break;
                }
            }
            for (std::size_t k = 0; k < faces.size(); ++k) {
                if (found[k])
                    continue;
                if (CheckCountSurface(*this, work, write) != 0) {
                    failed = true;
                    break;
                }
                std::array<int, 4> nodes{};
                for (int m = 0; m < faces[k].count; ++m)
                    nodes[m] = e.nodes[faces[k].n[m]];
                FaceEntrySet(work.at(write), e.number, nodes, faces[k].count);
                if (!solid)
                    continue;
                std::array<long, 4> at{};
                for (int m = 0; m < faces[k].count; ++m) {
                    at[m] = pos[faces[k].n[m]];
                    if (std::find(at.begin(), at.begin() + m, at[m]) == at.begin() + m)
                        chains.add(at[m], write);
                }
            }
        }
    } catch (const std::bad_alloc&) {
        ShowGLError(kErrDuplicationSurface);
        failed = true;
    }

    // Copy of the unshared faces.
    for (long p = 0; p <= write && !failed; ++p) {
        const FaceWorkEntry& w = work.at(p);
        if (w.share == 0 && !FreeFaceAppend(*this, t, out, free_face_of(*this, lookup, w)))
            failed = true;
    }
    t.table.fill_block_rest(out, FreeFaceEntry{});
    t.last = out - 1;
    t.high = std::max(t.high, out);
    return failed ? 1 : 0;
}

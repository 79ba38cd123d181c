// The free-face table of one mesh property: the faces that belong to one
// element only, with their centres. Faces are first collected in a work
// table (shared faces counted as for edges), then the unshared ones are
// copied. A 2-D element is its own face and is never matched.
#include <algorithm>

#include "mesh_shapes.hpp"
#include "node_lookup.hpp"
#include "node_refs.hpp"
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

static void FaceEntrySet(ViewModel& view, BlockTable<FaceWorkEntry>& work, int element, int row,
                         long pos, const std::array<int, 4>& nodes, int count, long first_node)
{
    FaceWorkEntry& w = work.at(pos);
    w.element = element;
    w.share = 0;
    for (int k = 0; k < 4; ++k)
        w.nodes[k] = k < count ? nodes[k] : 0;
    MeshNode& node = view.m_MeshNodes.at(first_node);
    NodeRefAdd(node, node.face_stamp, row, pos);
}

int ViewModel::DuplicationSurface(int row)
{
    if (row < 0 || row >= kMeshProperties)
        return 1;
    BlockTable<FaceWorkEntry> work;
    if (!work.ensure(0, m_MeshAllocFault && m_MeshAllocFault())) {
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

    const int property = m_PropertyList[row];
    long write = -1;
    bool failed = false;
    RefCandidates cand;
    NodeLookup lookup(*this);
    std::array<long, 8> pos{};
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
        if (!is_planar(e.type) && !faces.empty()) {
            cand.clear();
            for (int s = 0; s < slots; ++s) {
                const MeshNode& node = m_MeshNodes.at(pos[s]);
                if (node.face_stamp == row + 1)
                    NodeRefCollect(node, s, cand);
            }
            NodeRefMerge(cand);
            std::size_t left = faces.size();
            auto test = [&](long p, bool sequential) {
                FaceWorkEntry& w = work.at(p);
                if (sequential && w.share > 0)
                    return;
                for (std::size_t k = 0; k < faces.size(); ++k) {
                    if (same_face(w, e, faces[k])) {
                        ++w.share;
                        if (!found[k]) {
                            found[k] = true;
                            --left;
                        }
                        return;
                    }
                }
            };
            for (long p : cand.merged) {
                test(p, false);
                if (left == 0)
                    break;
            }
            long from = cand.merged.empty() ? 0 : cand.merged.back() + 1;
            for (long p = from; left > 0 && p <= std::min(write, cand.limit); ++p)
                test(p, true);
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
            FaceEntrySet(*this, work, e.number, row, write, nodes, faces[k].count,
                         pos[faces[k].n[0]]);
        }
    }

    // Copy of the unshared faces.
    long out = 0;
    for (long p = 0; p <= write && !failed; ++p) {
        const FaceWorkEntry& w = work.at(p);
        if (w.share != 0)
            continue;
        if (out % kMeshBlock == 0 && out > 0) {
            if (!t.table.ensure(out, m_MeshAllocFault && m_MeshAllocFault())) {
                ShowGLError(kErrDuplicationSurface);
                failed = true;
                break;
            }
        }
        FreeFaceEntry f{};
        f.element = w.element;
        int count = w.nodes[3] == 0 ? 3 : 4;
        for (int m = 0; m < 4; ++m) {
            f.nodes[m] = kNoMeshPos;
            if (m >= count)
                continue;
            long at = lookup.find(w.nodes[m]);
            f.nodes[m] = MeshPosOf(at);
            if (at < 0)
                continue;
            const MeshNode& node = m_MeshNodes.at(at);
            f.centre[0] += node.x * 1000.0;
            f.centre[1] += node.y * 1000.0;
            f.centre[2] += node.z * 1000.0;
        }
        for (double& c : f.centre)
            c /= count;
        t.table.at(out++) = f;
    }
    t.table.fill_block_rest(out, FreeFaceEntry{});
    t.last = out - 1;
    t.high = std::max(t.high, out);
    return failed ? 1 : 0;
}

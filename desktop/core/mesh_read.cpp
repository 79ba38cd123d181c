// Reading the node and element sections of a geometry file into the mesh
// tables, the mesh extents, the property list and the per-property
// free-edge and free-face tables; finding a node by its number.
#include <algorithm>
#include <cstdio>
#include <string>
#include <memory>

#include "mesh_shapes.hpp"
#include "mesh_scan.hpp"
#include "view_model.hpp"

namespace {

constexpr int kErrMeshMalloc = 16;
constexpr int kErrMeshOpen = 17;
constexpr int kErrMeshRead = 18;
constexpr const char* kMismatch2D = "2D読込みで3D形状データが読込まれました";
constexpr const char* kMismatch3D = "3D読込みで2D形状データが読込まれました";

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// Skips tokens up to one equal to header; false at the end of the file.
bool find_header(MeshScan& scan, const char* header)
{
    // Tokens passed over are gone, so the sections must stand in the order in which they are
    // looked for: nodes before elements.
    std::string token;
    while (scan.token(token)) {
        if (token == header)
            return true;
    }
    return false;
}

// Extents times 1000, the centre and the half-size from the nodes.
void mesh_extents(ViewModel& v, long nodes)
{
    if (nodes == 0) {
        v.m_MeshMinX = v.m_MeshMaxX = v.m_MeshMinY = v.m_MeshMaxY = 0;
        v.m_MeshMinZ = v.m_MeshMaxZ = 0;
        v.m_MeshCentreX = v.m_MeshCentreY = v.m_MeshCentreZ = 0;
        // A radius of 1 instead of 0 gives LinkFileRead, which copies it to the model scale, a
        // usable value for an empty mesh.
        v.m_MeshRadius = 1;
        return;
    }
    const MeshNode& first = v.m_MeshNodes.at(0L);
    double lo[3] = {first.x, first.y, first.z}, hi[3] = {first.x, first.y, first.z};
    for (long n = 1; n < nodes; ++n) {
        const MeshNode& node = v.m_MeshNodes.at(n);
        const double c[3] = {node.x, node.y, node.z};
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], c[a]);
            hi[a] = std::max(hi[a], c[a]);
        }
    }
    v.m_MeshMinX = lo[0] * 1000;
    v.m_MeshMaxX = hi[0] * 1000;
    v.m_MeshMinY = lo[1] * 1000;
    v.m_MeshMaxY = hi[1] * 1000;
    v.m_MeshMinZ = lo[2] * 1000;
    v.m_MeshMaxZ = hi[2] * 1000;
    // The centre stays in the units of the file, while the extents and the radius are scaled. For
    // x from 0 to 0.2, the widest direction, the extents are 0 and 200, the centre 0.1 and the
    // radius 100.
    v.m_MeshCentreX = (lo[0] + hi[0]) / 2;
    v.m_MeshCentreY = (lo[1] + hi[1]) / 2;
    v.m_MeshCentreZ = (lo[2] + hi[2]) / 2;
    double half = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]}) / 2;
    v.m_MeshRadius = half * 1000;
}

// A stage of the read on the busy screen, drawn before the read goes on.
void show_progress(ViewModel& v, const std::string& text)
{
    GLTextSet(v, kTextProgress, text);
    v.ReDraw(0);
}

// Builds both tables of every property; false after a failure.
bool build_property_tables(ViewModel& v)
{
    for (int j = 0; j < v.m_PropertyCount; ++j) {
        // The trailing "2/2" is the second stage of the load; the file sections show "1/2" there.
        // The second of five properties reads "2/5 - 2/2".
        show_progress(v, std::to_string(j + 1) + "/" + std::to_string(v.m_PropertyCount) + " - 2/2");
        if (v.DuplicationLine(j) != 0 || v.DuplicationSurface(j) != 0)
            return false;
    }
    return true;
}

}  // namespace

// Mode 0 expects a 2-D mesh, mode 1 a 3-D one. The node section is read first, then the elements,
// then the tables of each property are built from both. Returns 0 on success; each failure returns
// 1 with m_PropertyCount at -1.
int ViewModel::ReadFilePM(int mode, const std::string& path)
{
    m_PropertyCount = 0;
    m_PropertyList.fill(-1);
    show_progress(*this, "1/2 - 1/2");
    auto fault = [this] { return m_MeshAllocFault && m_MeshAllocFault(); };
    try {
        m_FreeEdges.resize(kMeshProperties);
        m_FreeFaces.resize(kMeshProperties);
    } catch (const std::bad_alloc&) {
        ShowGLError(kErrMeshMalloc);
        m_PropertyCount = -1;
        return 1;
    }
    if (!m_MeshNodes.ensure(0, fault()) || !m_MeshElements.ensure(0, fault())) {
        ShowGLError(kErrMeshMalloc);
        m_PropertyCount = -1;
        return 1;
    }
    // Makes the first block exist and hold blank records even if a section turns out to be empty.
    m_MeshNodes.fill_block_rest(0, MeshNode{});
    m_MeshElements.fill_block_rest(0, MeshElement{});
    // A last index of -1 marks a table as empty, which clears what an earlier mesh left.
    for (auto& t : m_FreeEdges)
        t.last = -1;
    for (auto& t : m_FreeFaces)
        t.last = -1;

    std::unique_ptr<FILE, FileCloser> fp(std::fopen(path.c_str(), "rb"));
    if (!fp) {
        ShowGLError(kErrMeshOpen);
        m_PropertyCount = -1;
        return 1;
    }
    MeshScan scan(fp.get());
    // Once set, the later stages are skipped, while the common clean-up below still runs.
    bool error = false;     // message already shown
    int mismatch = 0;       // 1: 3-D element in a 2-D read, 2: the reverse
    long nodes = 0, elements = 0;

    auto read_error = [&] {
        ShowGLError(kErrMeshRead);
        error = true;
    };
    auto alloc_error = [&] {
        ShowGLError(kErrMeshMalloc);
        error = true;
    };

    if (!find_header(scan, "<t-node-data.txt>")) {
        read_error();
    } else {
        for (;;) {
            int number = 0, ignored = 0;
            double x, y, z;
            if (!scan.int_value(number)) {
                read_error();
                break;
            }
            // Number 0 closes the section. Reaching the end of the file without it counts as a
            // read error, so a truncated file is not taken for a short mesh.
            if (number == 0)
                break;
            // The second integer has no use here but must be consumed to reach the coordinates.
            if (!scan.int_value(ignored) || !scan.real_value(x) || !scan.real_value(y) ||
                !scan.real_value(z)) {
                read_error();
                break;
            }
            // The block for this position must exist before at() hands out a reference into it.
            if (!m_MeshNodes.ensure(nodes, fault())) {
                alloc_error();
                break;
            }
            MeshNode& node = m_MeshNodes.at(nodes++);
            node = MeshNode{};
            node.number = number;
            node.x = x;
            node.y = y;
            node.z = z;
        }
        // Blanks the remainder of the last block, where records of a longer earlier mesh could
        // still stand.
        m_MeshNodes.fill_block_rest(nodes, MeshNode{});
    }

    if (!error)
        show_progress(*this, "2/2 - 1/2");
    if (!error && !find_header(scan, "<t-felm-data.txt>"))
        read_error();
    if (!error) {
        for (;;) {
            int number = 0, type = 0, property = 0;
            if (!scan.int_value(number)) {
                read_error();
                break;
            }
            if (number == 0)
                break;
            if (!scan.int_value(type) || !scan.int_value(property)) {
                read_error();
                break;
            }
            // An unknown type has no node count, so its node line would be
            // read as the next element: the file is refused here.
            int count = MeshTypeNodes(type);
            // The property is stored in 16 bits; 40000, for instance, would not fit and is refused
            // instead of being turned into another number.
            if (count == 0 || property < INT16_MIN || property > INT16_MAX) {
                read_error();
                break;
            }
            MeshElement e{};
            e.type = static_cast<std::int16_t>(type);
            e.property = static_cast<std::int16_t>(property);
            e.number = number;
            bool ok = true;
            // The node numbers are stored as read; whether such nodes exist is not checked here.
            for (int s = 0; s < count && ok; ++s)
                ok = scan.int_value(e.nodes[s]);
            if (!ok) {
                read_error();
                break;
            }
            if (!m_MeshElements.ensure(elements, fault())) {
                alloc_error();
                break;
            }
            m_MeshElements.at(elements++) = e;
            // Properties are listed in order of first appearance: elements with 4, 4, 2 give the
            // list 4, 2. When the list is full, further elements are still stored but their
            // property is not listed.
            bool listed = std::find(m_PropertyList.begin(), m_PropertyList.begin() + m_PropertyCount,
                                    e.property) != m_PropertyList.begin() + m_PropertyCount;
            if (!listed && m_PropertyCount < kMeshProperties)
                m_PropertyList[m_PropertyCount++] = e.property;
            // Types 203 and 204 count as 2-D elements and every other accepted type as 3-D. A
            // mismatch does not stop the loop; it is reported once, after the whole section.
            bool planar = type == 203 || type == 204;
            if (mode == 0 && !planar)
                mismatch = 1;
            if (mode == 1 && planar)
                mismatch = 2;
        }
        m_MeshElements.fill_block_rest(elements, MeshElement{});
    }
    fp.reset();

    // Counts, last positions and extents are replaced only when both sections were read to their
    // closing 0.
    if (!error) {
        mesh_extents(*this, nodes);
        m_NodeCount = nodes;
        m_ElementCount = elements;
        m_NodeLast = MeshPosOf(nodes - 1);
        m_ElementLast = MeshPosOf(elements - 1);
    }
    // Emptied on the failure paths below as well; it is filled again only after the tables are
    // built.
    PropertyComboClear();
    if (error) {
        m_PropertyCount = -1;
        return 1;
    }
    if (mismatch != 0) {
        ShowMessage(mismatch == 1 ? kMismatch2D : kMismatch3D, kCaptionError, MessageIcon::none);
        m_PropertyCount = -1;
        return 1;
    }
    if (!build_property_tables(*this)) {
        m_PropertyCount = -1;
        return 1;
    }
    PropertyComboInit();
    // LinkFileRead raises this flag before the mesh read when results are to follow.
    bool results = m_Frame && m_Frame->m_MeshLoaded[1] != 0;
    m_MeshMode = results ? -2 : 3;
    m_MeshModeSaved = results ? 0 : 3;
    m_MeshKind = mode;
    return 0;
}

// Wraps ReadFilePM in the busy screen and returns its result. The redraw before the read is what
// brings the screen up, as the read does not return until it is done.
int ViewModel::SetupMeshRead(int mode, const std::string& path)
{
    // A new mesh is shown unrotated, unpanned and at the start zoom; the
    // projection follows these values at the next frame.
    TrackballInit(*this);
    m_PanX = m_PanY = 0;
    m_Zoom = kZoomStart;
    m_MeshMode = -3;
    m_Loading = 1;
    GLTextSet(*this, kTextBusyTitle, "読込中");
    GLTextSet(*this, kTextProgress, "0/2 - 1/2");
    m_EditBusy = 0;
    ReDraw(0);
    // Mode 2 is a 2-D read with results to come, so ReadFilePM gets 0 and checks for planar
    // elements.
    int result = ReadFilePM(mode == 2 ? 0 : mode, path);
    // Mode 2 leaves the busy screen to the result read, which only follows
    // a good mesh read.
    if (mode != 2 || result != 0)
        m_Loading = 0;
    // On success ReadFilePM has already set the mesh mode; after a failure the busy value -3 must
    // be taken away here.
    if (result != 0)
        m_MeshMode = -1;
    for (int slot : {30, 33, 36, 39})
        m_ListValid[slot] = 0;
    ReDraw(0);
    return result;
}

// A binary search that leaves the position in m_NodeFound, or kNoMeshPos if the number is absent
// or the mesh empty. It relies on ascending node numbers, and ReadFilePM stores nodes in file
// order without sorting.
void ViewModel::NodeNumberSearch(int number)
{
    m_NodeFound = kNoMeshPos;
    long lo = 0, hi = m_NodeCount - 1;
    while (lo <= hi) {
        // With numbers 10, 20, 30, 40, 50 and 40 wanted, the first middle is position 2 (30), the
        // lower bound moves to 3, and position 3 matches.
        long mid = lo + (hi - lo) / 2;
        int n = m_MeshNodes.at(mid).number;
        if (n == number) {
            m_NodeFound = MeshPosOf(mid);
            return;
        }
        if (n < number)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
}

// Derives the extents and property tables from the mesh already in memory, for use after an
// exchange with the backup. Returns 1 on success and 0 on failure, the reverse of ReadFilePM.
int ViewModel::MeshTableRebuild()
{
    try {
        m_FreeEdges.resize(kMeshProperties);
        m_FreeFaces.resize(kMeshProperties);
    } catch (const std::bad_alloc&) {
        ShowGLError(kErrMeshMalloc);
        m_PropertyCount = -1;
        return 0;
    }
    for (auto& t : m_FreeEdges)
        t.last = -1;
    for (auto& t : m_FreeFaces)
        t.last = -1;
    mesh_extents(*this, m_NodeCount);
    // With nodes but no listed property the count is raised to 1, so that the tables for index 0
    // are still built.
    if (m_NodeCount > 0 && m_PropertyCount == 0)
        m_PropertyCount = 1;
    if (m_NodeCount == 0)
        m_PropertyCount = 0;
    if (!build_property_tables(*this)) {
        m_PropertyCount = -1;
        return 0;
    }
    m_MeshKind = 0;
    return 1;
}

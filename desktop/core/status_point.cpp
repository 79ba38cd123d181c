/*
 * Finds the item under the cursor and turns it into the status pane's text. StatusPaneText passes
 * the frame's status members to StatusPointGet, which asks the mesh or the model side, and then
 * picks a format from the number returned and the view's picking state. The searches are callbacks
 * held by the view; what they return is a position, which is checked against the stores before a
 * record is read. The meaning of x depends on the item kind, so the lookup and the format have to
 * be changed together.
 */
#include "status_point.hpp"

#include <vector>

#include "printed_text.hpp"

namespace {

// Null stands for nothing picked: a negative block or index, or an index at or past the block's
// record count, ends here instead of reaching at().
template <class Rec>
const Rec* StoreRecord(const RecordStore<Rec>& store, PickEntry e)
{
    if (e.block < 0 || e.index < 0 || e.index >= store.records_in(e.block))
        return nullptr;
    return &store.at(e.block, e.index);
}

template <class T>
const T* TableEntry(const std::vector<PropertyTable<T>>& tables, int property, long position)
{
    if (property < 0 || property >= static_cast<int>(tables.size()))
        return nullptr;
    const PropertyTable<T>& t = tables[property];
    // last is itself a valid position, hence the > test, while allocated() is a count. The block
    // pointer is tested too, because a block within the allocated range can still be null.
    if (position < 0 || position > t.last || position >= t.table.allocated() ||
        !t.table.blocks[position / kMeshBlock])
        return nullptr;
    return &t.table.at(position);
}

const MeshNode* NodeAt(const ViewModel& v, MeshPos p)
{
    long n = MeshPosIndex(p);
    if (n < 0 || n >= v.m_MeshNodes.allocated() || !v.m_MeshNodes.blocks[n / kMeshBlock])
        return nullptr;
    return &v.m_MeshNodes.at(n);
}

bool SurfaceCreating(const ViewModel& v) { return v.m_SurfaceCreate || v.m_SurfaceCreateList.active; }

bool PointsPicked(const ViewModel& v)
{
    return v.m_PointCreateMode || v.m_LineCreate || v.m_ArcCreate.active || v.m_PointPickList.active;
}

// No item kind asked for: the cursor's model position, number -1.
void Cursor(const ViewModel& v, double& x, double& y, int& number)
{
    ModelPoint m = MouseToModel(v, v.m_MouseX, v.m_MouseY);
    x = m.x;
    y = m.y;
    number = -1;
}

// An active surface pick takes precedence, then surface creation and line picking, which both ask
// for lines, and then points. The label flags choose a kind when none of these modes is on.
void ModelItem(const ViewModel& v, double& x, double& y, int& number)
{
    bool line_pick = v.m_LinePickList.active, surface_pick = v.m_SurfacePickList.active;
    bool surface_create = SurfaceCreating(v);
    x = y = 0;
    number = 0;
    // Calling an empty std::function throws, so an unset search counts as no pick.
    auto found = [](const std::function<PickEntry()>& search) {
        return search ? search() : kNoPick;
    };
    if ((PointsPicked(v) || v.m_PointLabel) && !(surface_create || line_pick || surface_pick)) {
        if (const PointRecord* p = StoreRecord(v.m_Points, found(v.m_Searches.point))) {
            x = p->x;
            y = p->y;
            number = p->number;
        }
    } else if ((surface_create || line_pick || v.m_LineLabel) && !surface_pick) {
        if (const LineRecord* l = StoreRecord(v.m_Lines, found(v.m_Searches.line))) {
            // y stays 0 here; x carries the division count, which the pane prints as Divide.
            x = l->division;
            number = l->number;
        }
    } else if (surface_pick || v.m_SurfaceLabel) {
        if (const SurfaceRecord* s = StoreRecord(v.m_Surfaces, found(v.m_Searches.surface))) {
            x = s->density;
            number = s->number;
        }
    } else {
        Cursor(v, x, y, number);
    }
}

void MeshItem(const ViewModel& v, double& x, double& y, int& number)
{
    x = y = 0;
    number = 0;
    if (v.m_NodeResult) {
        MeshEdgeEnd e = v.m_Searches.node ? v.m_Searches.node() : MeshEdgeEnd{};
        if (const EdgeEntry* edge = TableEntry(v.m_FreeEdges, e.property, e.position)) {
            if (const MeshNode* n = NodeAt(v, e.end ? edge->second : edge->first)) {
                // Node coordinates are scaled by 1000, so a stored 0.025 is shown as 25; face
                // centres below are used as stored.
                x = n->x * 1000;
                y = n->y * 1000;
                number = n->number;
            }
        }
    } else if (v.m_ElementResult) {
        MeshFacePick f = v.m_Searches.element ? v.m_Searches.element() : MeshFacePick{};
        if (const FreeFaceEntry* face = TableEntry(v.m_FreeFaces, f.property, f.position)) {
            x = face->centre[0];
            y = face->centre[1];
            number = face->element;
        }
    } else {
        Cursor(v, x, y, number);
    }
}

}  // namespace

void StatusPointGet(const ViewModel& v, bool mesh, double& x, double& y, int& number)
{
    if (mesh)
        MeshItem(v, x, y, number);
    else
        ModelItem(v, x, y, number);
}

std::string StatusPaneText(const ViewModel& v, FrameData& frame)
{
    // Before the view is ready the pane shows zeros, and the frame's status members keep their old
    // values.
    if (frame.m_ViewReady != 1)
        return PrintedText("X=% .4lf Y=% .4lf Z=% .4lf", 0.0, 0.0, 0.0);
    bool mesh = frame.m_MeshLoaded[0] != 0;
    StatusPointGet(v, mesh, frame.m_StatusX, frame.m_StatusY, frame.m_StatusNumber);
    frame.m_StatusZ = 0;
    int n = frame.m_StatusNumber;
    double x = frame.m_StatusX, y = frame.m_StatusY, z = frame.m_StatusZ;
    // -1 is the mark left by Cursor: a bare position without an item number. A search that found
    // nothing gives 0 instead and is still printed with Num.
    if (n == -1)
        return PrintedText("X=% .4lf Y=% .4lf Z=% .4lf", x, y, z);
    if (SurfaceCreating(v) || v.m_LinePickList.active || v.m_SurfacePickList.active)
        return PrintedText("Num=%d Divide=% .1lf", n, x);
    if (PointsPicked(v))
        return PrintedText("Num=%d X=% .7lf Y=% .7lf Z=% .7lf", n, x, y, z);
    if ((v.m_LineLabel || v.m_SurfaceLabel) && !mesh)
        return PrintedText("Num=%d Divide=% .1lf", n, x);
    return PrintedText("Num=%d X=% .7lf Y=% .7lf Z=% .7lf", n, x, y, z);
}

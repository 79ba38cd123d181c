// The model half of the view CQuarloGUIView: its record stores, pick lists,
// extents and the state the frame and the dialogs read. It includes no GUI
// toolkit; the view derives from it and supplies message boxes and redraws.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "frame_data.hpp"
#include "mesh_records.hpp"
#include "model_records.hpp"
#include "record_store.hpp"
#include "view_display.hpp"
#include "view_draw_state.hpp"
#include "view_messages.hpp"
#include "view_nav_state.hpp"

class JournalFrame;

// Picks collected for one open dialog; capacity covers the record count of
// the store it names, in steps of 100 entries.
struct PickList {
    int count = 0;
    int active = 0;
    std::vector<PickEntry> entries;
    int capacity = 0;    // in hundreds of entries
};

// Points picked so far for a new arc.
struct ArcCreateState {
    int method = 0;      // 1 centre-start-end, 2 centre-start-angle, 3 start-end-radius
    int active = 0;
    int count = 0;
    std::array<PickEntry, 3> picks{kNoPick, kNoPick, kNoPick};
};

struct PreviewPoint {
    double x, y, z;
};
inline constexpr int kPreviewEntries = 10000;

class ViewModel : public ViewDrawState, public ViewNavState {
public:
    ViewModel() = default;
    virtual ~ViewModel() = default;
    ViewModel(const ViewModel&) = delete;
    ViewModel& operator=(const ViewModel&) = delete;

    // Window creation: counters, the four pick lists (100 entries each),
    // the preview table, tolerance and front-end value. False after an
    // allocation failure (message 28 shown); the caller ends the program.
    bool CreateModel();

    // Message box of the view; returns the answer (kAnswerOk, ...).
    virtual int ShowMessage(const std::string& text, const char* caption,
                            MessageIcon icon, MessageButtons buttons = MessageButtons::ok);
    // Marks one cached drawing stale and redraws.
    virtual void ReDraw(int kind);

    // Shows entry code of the view's message table (caption "エラー").
    void ShowGLError(int code);

    // Appenders: the new record's number, 0 when the store is full or
    // memory fails.
    int PointDataSet(double x, double y, double z, int number);
    int LineDataSet(int start, int end);
    int ArcDataSet(double cx, double cy, double cz, double radius, double start_angle,
                   double end_angle, int start, int end, int division);
    // 1 done, 0 failed (store full, no memory, bad count or unknown line).
    int SurfaceDataSet(const std::vector<std::string>& lines, int count, int density);

    // Position of the record with that number; {-1, -1} and false when
    // absent.
    bool PointNumberSearch(int number, int& block, int& index) const;
    bool LineNumberSearch(int number, int& block, int& index) const;
    bool SurfaceNumberSearch(int number, int& block, int& index) const;

    // Duplicate searches: number of the first equal record, else 0.
    int DuplicationPointCheck(double x, double y, double z) const;
    int DuplicationPointNext(double x, double y, double z, int block, int index) const;
    int DuplicationLineCheck(int start, int end) const;
    int DuplicationArcCheck(double cx, double cy, double cz, double radius,
                            double start_angle, double end_angle) const;
    int DuplicationLineNext(int a, int b, int block, int index) const;
    int DuplicationSurfaceCheck(const std::vector<std::string>& lines, int count) const;
    int DuplicationSurfaceNext(const std::vector<std::string>& lines, int count,
                               int block, int index) const;

    // Recomputes the extents, centre and scale from points and arcs.
    void SetModelRange();
    // 1 when a line touching the boundary in m_SurfaceCreateList lies
    // inside it, 0 when none does, -1 when memory fails.
    int OverLapCheck();

    // Boundary check of the loop in m_SurfaceCreateList: 0 acceptable, 1 no
    // closed chain, 2 the polygon touches itself, 3 no line shared with an
    // existing surface, -1 memory (message 52).
    int ConnectionCheck();

    // Model CSV: read (0 read or stopped by a reported error, 1 file or
    // header unreadable) and write back as the frame's flags say.
    int ExcelFileRead(const std::string& path, int noRedraw);
    void ExcelFileWriteExit();
    // Number of the point at the arc position, 0 after appending a temporary
    // point numbered highest + 1, -1 when memory fails (message 59).
    int ExcelWritePoint(double cx, double cy, double radius, double angle, int highest);

    // Mesh reading (mode 0 2-D, 1 3-D, 2 2-D before results): 0 success.
    int SetupMeshRead(int mode, const std::string& path);
    int ReadFilePM(int mode, const std::string& path);
    void NodeNumberSearch(int number);
    // 1 rebuilt, 0 failed.
    int MeshTableRebuild();
    int DuplicationLine(int row);
    int DuplicationSurface(int row);
    // Result file onto the mesh: 0 success, 1 failure (reported).
    int ReadFileResult(const std::string& path);

    // The frame's property box.
    virtual void PropertyComboClear() {}
    virtual void PropertyComboInit() {}
    // Save dialog of the model writer: the chosen path, false on Cancel.
    virtual bool AskSavePath(std::string& path);

    // Delete operations: records left in the store, -1 when memory fails
    // (store unchanged, nothing recorded). Records still used are kept.
    int DeletePointEdit(const std::vector<std::string>& list, int count);
    int DeleteLineEdit(const std::vector<std::string>& list, int count);
    int DeleteSurfaceEdit(const std::vector<std::string>& list, int count);
    // Merges coincident points, duplicate lines and surfaces and fills the
    // journal's pending merge entry, which the caller records: 1 done, 0
    // when memory fails or a surface uses a degenerate line (nothing
    // changed then).
    int MargeAll();
    // Load backup: the model, mesh and display state into the backup
    // before a load; exchanged when the journal undoes (1) or redoes it.
    void ClearWithBackUp();
    void ExchangeBackUp(int undo);

    void LineCreateSet(int on);
    void SurfaceCreateSet(int on);
    void ArcCreateSet(int on, int method);

    // Line break and copies; records are named by decimal number strings.
    // 1 split, 0 an append failed, -1 the merge failed, -2 nothing to split
    // at, -3 a point, line or boundary limit (nothing split).
    int BreakLineEdit(const std::vector<std::string>& numbers, int first_only);
    // Pick state of the line-break dialog: mode 0 sets the flags to value
    // (0 also empties the list), 2 empties the list, others remove entry
    // value. Returns 1.
    int BreakLineSet(int value, int mode);
    // Copies of the listed records, moved by (a, b) (mode 1) or turned
    // about (a, b) by d degrees, clockwise when c < 0 (mode 2), per copy.
    // Records appended (points, lines, surfaces), -1 when nothing could be
    // recorded.
    int CopyPointEdit(const std::vector<std::string>& list, int count, double a, double b,
                      double c, double d, int copies, int mode);
    int CopyLineEdit(const std::vector<std::string>& list, int count, double a, double b,
                     double c, double d, int copies, int mode);
    int CopySurfaceEdit(const std::vector<std::string>& list, int count, double a, double b,
                        double c, double d, int copies, int mode);
    int m_LineBreakMode = 0;    // 1 while the line-break dialog is open
    // Repair, division and automatic surfaces (repair_edit, division_edit, auto_surface).
    // Point moves keep attached arc lines whole and are taken back when a
    // surface would break: 1 done, 0 taken back, -1 memory or merge failure.
    // Modes: 1 set (x = a, y = b), 2 move by (a, b), 3 rotate about (a, b)
    // by d degrees, clockwise when c < 0.
    int RepairPointEdit(const std::vector<std::string>& list, int count, double a, double b,
                        double c, double d, int mode);
    // Arc-line steps of a point move (modes 1, 2) and of a rotation: 1, or
    // 0 (nothing left changed) when a detaching point cannot be appended.
    struct RepairArcStep;
    int RepairPointArcMove(RepairArcStep& step);
    int RepairPointArcRotate(RepairArcStep& step);
    // Mode 1 move, 2 rotate, through the points of the listed records.
    int RepairLineEdit(const std::vector<std::string>& list, int count, double a, double b,
                       double c, double d, int mode);
    int RepairSurfaceEdit(const std::vector<std::string>& list, int count, double a, double b,
                          double c, double d, int mode);
    // Surfaces renumbered 1 to n in list order: 1, or 0 when memory fails.
    int RepairSurfaceLinkEdit(const std::vector<std::string>& list, int count);
    // Pick state of the repair dialogs: mode 0 switches the list and the
    // dialog's flag to value (0 also empties), 2 empties, others remove
    // entry value. Return 1.
    int RepairPointSet(int value, int mode);
    int RepairLineSet(int value, int mode);
    int RepairSurfaceSet(int value, int mode);
    int RepairSurfaceLinkSet(int value, int mode);
    // Select-all: every record into the pick list and the dialog's list.
    void RepairPointAll();
    void RepairLineAll();
    void RepairSurfaceAll();
    // The frame's feeders of the editing dialogs: a record number into the
    // open dialog's list box at a position, a point into the creation
    // dialogs' boxes. None while the view has no frame.
    virtual void PointRepairListAdd(int, int) {}
    virtual void LineRepairListAdd(int, int) {}
    virtual void SurfaceRepairListAdd(int, int) {}
    virtual void PointCopyListAdd(int, int) {}
    virtual void LineCopyListAdd(int, int) {}
    virtual void SurfaceCopyListAdd(int, int) {}
    virtual void PointDelListAdd(int, int) {}
    virtual void LineDelListAdd(int, int) {}
    virtual void SurfaceDelListAdd(int, int) {}
    virtual void ArcDivideListAdd(int, int) {}
    virtual void SurfaceDivideListAdd(int, int) {}
    virtual void SurfaceLinkRepairListAdd(int, int) {}
    virtual void SurfaceSetListAdd(int, int) {}
    virtual void LineBreakListAdd(int, int) {}
    // which 1 the start box, else the end box.
    virtual void LineSetPointAdd(int, int) {}
    // The coordinate pair written (1 to 3), 4 when none was.
    virtual int ArcSetPointAdd(double, double, int) { return 4; }
    // Pick state of the copy, delete and division dialogs, as the repair
    // dialogs' above; select-all through the dialog's feeder
    // (pick_state.cpp).
    int CopyPointSet(int value, int mode);
    int CopyLineSet(int value, int mode);
    int CopySurfaceSet(int value, int mode);
    int DeletePointSet(int value, int mode);
    int DeleteLineSet(int value, int mode);
    int DeleteSurfaceSet(int value, int mode);
    int DividedArcSet(int value, int mode);
    int DividedSurfaceSet(int value, int mode);
    // Boundary list of surface creation: flag 0 removes entry index, else
    // empties it. Returns 1.
    int DeleteSurfaceList(int index, int flag);
    void CopyPointAll();
    void DeletePointAll();
    void CopyLineAll();
    void DeleteLineAll();
    void DividedArcAll();    // arc lines only
    void CopySurfaceAll();
    void DeleteSurfaceAll();
    void DividedSurfaceAll();
    // Picking (pick_search.cpp, pick_click.cpp). The nearest item to the
    // cursor (m_MouseX, m_MouseY) in model units, by store position; -1/-1
    // when every item is excluded. Excluded are the picks already taken by
    // the creation or dialog picking in force; the records' picked marks
    // serve as scratch and are 0 again when a search returns.
    void NearestPoint(int& block, int& index);
    void NearestLine(int& block, int& index);
    void NearestSurface(int& block, int& index);
    // Over the property rows first to last: the end of a free edge whose
    // node is nearest, and the free face whose centre is nearest (none in
    // mesh mode 0 unless a property is isolated).
    void NearestMeshNode(int first, int last, int& property, long& position, int& end);
    void NearestMeshElement(int first, int last, int& property, long& position);
    // The searches above at the cursor, as the hover layers and the status
    // pane look them up, over the properties the mesh display shows.
    void PickSearchesSet();
    // Node and element table index under the cursor for the mesh hover
    // layers, -1 for none.
    long HoverMeshNode();
    long HoverMeshElement();
    // Left button down at (x, y): the nearest item into the creation picks
    // or the open dialog's pick list and its feeder, then a redraw.
    void LButtonPick(int x, int y);
    // Band from (x0, y0) to (x1, y1) released in pick mode: every item
    // inside into the open dialog's pick list and its feeder.
    void BoxPick(int x0, int y0, int x1, int y1);
    // OperationMode flags of arc and surface division.
    int m_ArcDivideMode = 0;
    int m_SurfaceDivideMode = 0;
    // Every surface boundary through ConnectionCheck: 0 when all pass,
    // else the first failing code; -1 (message error shown) when the
    // boundary list cannot grow.
    int SurfaceBoundaryCheckAll(int error);
    // Arc division counts (2 to 240): 1, 0 withdrawn (a surface broke or
    // the count is out of range), -1 memory. Density ratios (1 to 10000):
    // 1, or 0 on failure. Nothing stays changed unless 1 is returned.
    int DividedArcEdit(const std::vector<std::string>& list, int count, int division);
    int DividedSurfaceEdit(const std::vector<std::string>& list, int count, int ratio);
    // Surfaces for the faces the drawn lines close: 1 ran, 0 when memory
    // or the journal failed before the search.
    int AutoSurfaceEdit();
    // One step of a face trace at point current; 0 after a memory failure.
    // found is 101 on entry and the face's line count once one is accepted.
    int AutoSurfaceEditFunc(int current, int previous, int start, int target, int depth,
                            std::vector<int>& numbers, int& found,
                            std::vector<std::string>& strings, int sense, int previous_count);
    // OperationMode flags of the point, line and surface repair and the
    // surface order dialogs.
    int m_PointRepairMode = 0;
    int m_LineRepairMode = 0;
    int m_SurfaceRepairMode = 0;
    int m_SurfaceOrderMode = 0;

    // Stores.
    RecordStore<PointRecord> m_Points;
    RecordStore<LineRecord> m_Lines;
    RecordStore<SurfaceRecord> m_Surfaces;

    // Pick lists.
    PickList m_SurfaceCreateList;
    PickList m_PointPickList;
    PickList m_LinePickList;
    PickList m_SurfacePickList;

    // Line and surface creation picking.
    int m_LineCreate = 0;
    int m_LinePickCount = 0;
    std::array<PickEntry, 2> m_LinePick{kNoPick, kNoPick};
    int m_SurfaceCreate = 0;
    ArcCreateState m_ArcCreate;

    double m_Tolerance = 1e-7;
    int m_FrontEndValue = 1000;
    int m_EditBusy = 0;
    // Copy dialogs' OperationMode flags; while one is set the appenders
    // leave the extents to the copy's caller.
    int m_PointCopyMode = 0;
    int m_LineCopyMode = 0;
    int m_SurfaceCopyMode = 0;
    std::vector<PreviewPoint> m_Preview;

    // Extents (model units) and the half-size the drawing scales by.
    double m_ModelMinX = -1, m_ModelMaxX = 1, m_ModelMinY = -1, m_ModelMaxY = 1;
    double m_ModelCentreX = 0, m_ModelCentreY = 0;
    double m_ModelScale = 1;
    // Half-size the label cache was built for; -1 forces a rebuild.
    double m_LabelScale = -1;

    // Display state that the frame reads and writes.
    double m_MeshRadius = 0;    // mesh half-size left by a mesh read
    int m_Plane = 0;            // plane-sign index 0 to 3
    int m_ResultIndex = 0;      // result quantity 0 to 5
    int m_ZoomBoxMode = 0;
    int m_PickMode = 0;         // 0 click, 1 rectangle
    int m_PointCreateMode = 0;
    int m_MeshMode = -1;        // -1 none, 0 free edges, 1 all, 2 free faces, 3 polygons, -2 results
    int m_PointLabel = 0, m_LineLabel = 0, m_SurfaceLabel = 0;
    int m_NodeResult = 0, m_ElementResult = 0;
    std::array<int, 3> AspectFactor{1, 1, 1};
    std::array<int, 2> m_ModelFlag{1, 0};    // load kind, model flag
    std::string m_LinkPath;      // the front end's model CSV, empty when none
    std::string m_ModelPath;     // file last read or written
    FrameData* m_Frame = nullptr;    // the main frame's flags and counters
    double m_DxfScale = 1.0;

    // Mesh tables and the state mesh and result reads leave.
    BlockTable<MeshNode> m_MeshNodes;
    BlockTable<MeshElement> m_MeshElements;
    long m_NodeCount = 0, m_ElementCount = 0;
    MeshPos m_NodeLast = kNoMeshPos, m_ElementLast = kNoMeshPos;
    MeshPos m_NodeFound = kNoMeshPos;
    std::array<int, kMeshProperties> m_PropertyList{};
    int m_PropertyCount = 0;    // -1 after a failed read
    int m_MeshKind = 0;
    int m_MeshModeSaved = 0;
    int m_Loading = 0;          // busy screen of a mesh read
    double m_MeshMinX = 0, m_MeshMaxX = 0, m_MeshMinY = 0, m_MeshMaxY = 0;
    double m_MeshMinZ = 0, m_MeshMaxZ = 0;    // times 1000
    double m_MeshCentreX = 0, m_MeshCentreY = 0, m_MeshCentreZ = 0;    // file units
    std::vector<PropertyTable<EdgeEntry>> m_FreeEdges;
    std::vector<PropertyTable<FreeFaceEntry>> m_FreeFaces;
    int m_EdgeTableCount = 0, m_FaceTableCount = 0;
    std::array<double, 6> m_ResultMin{}, m_ResultMax{};
    // Test hook: fails the n-th mesh-table allocation from now when set.
    AllocFault m_MeshAllocFault;

    // Test hook for allocation failures; empty in the program.
    AllocFault m_AllocFault;

    // The frame's journal; edits record nothing while it is unset.
    JournalFrame* m_Journal = nullptr;
    ViewCamera m_Camera;

    // Raises the list's capacity in hundreds until it covers `records`;
    // false (list unchanged) when memory fails.
    bool GrowPickList(PickList& list, int records);
    bool AllocFails() const { return m_AllocFault && m_AllocFault(); }
};

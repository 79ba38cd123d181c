// The frame's side of the edit journal: recording, undo and redo. The
// main frame derives from it and supplies the bar updates; the journal
// itself works on the view's stores and the frame's counters only.
#pragma once

#include "edit_history.hpp"
#include "frame_data.hpp"

class ViewModel;

class JournalFrame : public FrameData {
public:
    EditHistory m_History;
    ViewModel* m_JournalView = nullptr;

    virtual ~JournalFrame() = default;

    // Adds 10 entries to the stack of code (its capacity already raised):
    // 1 done, 0 after the frame's message when memory fails.
    int MemCountSet(int code);
    // Makes room for one entry of code's stack as a recording operation
    // must before it changes anything; nullptr (nothing changed) when the
    // stack cannot grow. The entry is emptied for the operation to fill.
    template <class T>
    T* OpenEntry(int code, HistoryStack<T>& stack)
    {
        if (stack.count == stack.capacity * 10) {
            ++stack.capacity;
            if (MemCountSet(code) == 0) {
                --stack.capacity;
                return nullptr;
            }
        }
        return &PendingEntry(stack);
    }
    void HistoryPush(int code) { m_History.Push(code); }
    void HistoryShift() { m_History.HistoryShift(); }
    // The load entry, after ClearWithBackUp.
    void HistoryLoadPush() { m_History.PushLoad(); }

    // The mesh-delete command's journal part: the mesh display mode set
    // aside, no mesh shown, the extents recomputed, code 10 recorded.
    void MeshDeleteRecord();

    void OnEditUndo();
    void OnEditRedo();

    virtual int FrameErrorShow(int) { return 0; }
    virtual void ControlStateExchange(int direction) { ExchangeControlData(direction); }
    // The drawing-control bar after a load was exchanged: aspect boxes,
    // zoom trackbar and plane combo from the view.
    virtual void BarFollowView() {}
    // The bar's controls when a mesh is shown again (true) or deleted.
    virtual void MeshControlsSet(bool) {}

private:
    bool UndoEntry(int code);    // true when the extents follow
    bool RedoEntry(int code);
    bool NestedUndo();
    bool NestedRedo();
    void UndoLoad();
    void RedoLoad();
    void UndoMove();
    void RedoMove();
    void UndoMerge();
    void RedoMerge();
    void UndoSplit();
    void RedoSplit();
    void SwapMergeNumbers(MergePayload& e);
    void MeshShown(bool shown);
};

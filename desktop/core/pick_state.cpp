// Pick state and select-all of the copy, delete and division dialogs: the
// pick list each one fills, the dialog's flag and the feeder of its list box.
#include "dialog_lists.hpp"

// Connects the copy, delete and division dialogs to the pick lists of the view. The Set methods
// pass value and mode on to PickStateSet with the list, the layer slot and, for copy and division,
// the flag by which a click or band chooses its feeder. The delete dialogs have no flag: theirs is
// the feeder used when no other flag applies. The All methods hand a whole store to PickListAll
// with the dialog's feeder named directly, so they do not look at the flags themselves.
int ViewModel::CopyPointSet(int value, int mode)
{
    return PickStateSet(*this, m_PointPickList, m_PointCopyMode, value, mode, kPointLayerSlot);
}

int ViewModel::CopyLineSet(int value, int mode)
{
    return PickStateSet(*this, m_LinePickList, m_LineCopyMode, value, mode, kLineLayerSlot);
}

int ViewModel::CopySurfaceSet(int value, int mode)
{
    return PickStateSet(*this, m_SurfacePickList, m_SurfaceCopyMode, value, mode,
                        kSurfaceLayerSlot);
}

int ViewModel::DeletePointSet(int value, int mode)
{
    return PickStateSet(*this, m_PointPickList, value, mode, kPointLayerSlot);
}

int ViewModel::DeleteLineSet(int value, int mode)
{
    return PickStateSet(*this, m_LinePickList, value, mode, kLineLayerSlot);
}

int ViewModel::DeleteSurfaceSet(int value, int mode)
{
    return PickStateSet(*this, m_SurfacePickList, value, mode, kSurfaceLayerSlot);
}

// Arcs are held in the line store, so this dialog shares m_LinePickList with the line dialogs, and
// m_ArcDivideMode is what limits clicks and bands to arcs.
int ViewModel::DividedArcSet(int value, int mode)
{
    return PickStateSet(*this, m_LinePickList, m_ArcDivideMode, value, mode, kLineLayerSlot);
}

int ViewModel::DividedSurfaceSet(int value, int mode)
{
    return PickStateSet(*this, m_SurfacePickList, m_SurfaceDivideMode, value, mode,
                        kSurfaceLayerSlot);
}

int ViewModel::DeleteSurfaceList(int index, int flag)
{
    // The entries are boundary lines of a surface being created, hence the line layer. A nonzero
    // flag sends 0 with mode 2 and ignores the index; with flag 0, an index of 4 goes on as 4 with
    // mode 1. The caller gets 1 whatever PickStateSet returns.
    PickStateSet(*this, m_SurfaceCreateList, flag ? 0 : index, flag ? 2 : 1, kLineLayerSlot);
    return 1;
}

void ViewModel::CopyPointAll()
{
    PickListAll(*this, m_Points, m_PointPickList, kPointLayerSlot,
                [this](int number, int at) { PointCopyListAdd(number, at); });
}

void ViewModel::DeletePointAll()
{
    PickListAll(*this, m_Points, m_PointPickList, kPointLayerSlot,
                [this](int number, int at) { PointDelListAdd(number, at); });
}

void ViewModel::CopyLineAll()
{
    PickListAll(*this, m_Lines, m_LinePickList, kLineLayerSlot,
                [this](int number, int at) { LineCopyListAdd(number, at); });
}

void ViewModel::DeleteLineAll()
{
    PickListAll(*this, m_Lines, m_LinePickList, kLineLayerSlot,
                [this](int number, int at) { LineDelListAdd(number, at); });
}

void ViewModel::DividedArcAll()
{
    // The last argument lets only arcs through, the same limit a band applies in this mode.
    PickListAll(
        *this, m_Lines, m_LinePickList, kLineLayerSlot,
        [this](int number, int at) { ArcDivideListAdd(number, at); },
        [](const LineRecord& line) { return line.kind == kLineArc; });
}

void ViewModel::CopySurfaceAll()
{
    PickListAll(*this, m_Surfaces, m_SurfacePickList, kSurfaceLayerSlot,
                [this](int number, int at) { SurfaceCopyListAdd(number, at); });
}

void ViewModel::DeleteSurfaceAll()
{
    PickListAll(*this, m_Surfaces, m_SurfacePickList, kSurfaceLayerSlot,
                [this](int number, int at) { SurfaceDelListAdd(number, at); });
}

void ViewModel::DividedSurfaceAll()
{
    PickListAll(*this, m_Surfaces, m_SurfacePickList, kSurfaceLayerSlot,
                [this](int number, int at) { SurfaceDivideListAdd(number, at); });
}

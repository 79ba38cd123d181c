// The frame's commands that replace or save what the view holds, export
// the drawing, print it, delete the mesh display, build surfaces and
// toggle the bar and the zoom box, and the save question on closing.
#include <filesystem>

#include <QDockWidget>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "dxf_read.hpp"
#include "gui_file_dialog.hpp"
#include "gui_message.hpp"
#include "main_frame.hpp"
#include "marge_dialog.hpp"
#include "quarlo_view.hpp"
#include "view_messages.hpp"

namespace {

constexpr const char* kNoPath = "ファイル取得に失敗しました";
constexpr const char* kAskNew = "新規作成しますか？";
constexpr const char* kAskAutoSurface = "自動でサーフェイスを作成しますか？";
constexpr const char* kCaptionOverwrite = "上書き確認";
constexpr const char* kNoPrinter =
    "プリンタがインストールされていません\nPDFファイルへの印刷だけができます";

constexpr const char* kModelTitle = "形状ファイルの読込";
// A filter is a list of description and pattern pairs separated by a bar, closed by two bars. The
// image filter below holds two such pairs, this one holds one.
constexpr const char* kModelFilter = "Csv Data File(*.csv)| *.csv||";
constexpr const char* kDxfFilter = "DXF Data File(*.dxf)| *.dxf||";
constexpr const char* kMesh2DTitle = "２次元メッシュファイルの読込";
constexpr const char* kMesh3DTitle = "３次元メッシュファイルの読込";
constexpr const char* kMeshFilter = "Geo Data File(*.geo)| *.geo||";
constexpr const char* kResultTitle = "結果ファイルの読込";
constexpr const char* kResultFilter = "Post Data File(*.pst)| *.pst||";
constexpr const char* kImageTitle = "描画領域の画像保存";
constexpr const char* kImageFilter = "画像ﾌｧｲﾙ(*.jpg)|*.jpg|画像ﾌｧｲﾙ(*.bmp)|*.bmp||";

// The open dialog of a load; nothing when cancelled or the path is empty.
std::optional<std::string> AskOpen(const char* title, const char* ext, const char* filter)
{
    // Two kinds of nothing come back from here: a cancelled dialog ends the load silently, while
    // an accepted but empty path is reported first. Callers treat both alike and return.
    std::optional<std::string> path = gui_file_dialog(nullptr, true, filter, {}, ext, title);
    if (path && path->empty()) {
        gui_message_box(nullptr, kNoPath, kCaptionError, GuiIcon::stop);
        return std::nullopt;
    }
    return path;
}

// The overwrite question, the path cut to 255 bytes at a character start.
std::string OverwriteText(const std::string& path)
{
    std::string text = path + "は既に存在しています。\n上書きしますか？";
    if (text.size() > 255) {
        std::size_t cut = 255;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back until it
        // stands on a first byte. If a three-byte character starts at 253, text[255] is its last
        // byte, cut goes 255, 254, 253, and the character is dropped whole.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    return text;
}

}  // namespace

void CMainFrame::SetFileHandlers()
{
    m_Handlers[57600] = [this] { OnFileNew(); };
    m_Handlers[178] = [this] { OnModelRead(); };
    m_Handlers[154] = [this] { OnDxfImport(); };
    m_Handlers[179] = [this] { OnMeshRead2D(); };
    m_Handlers[180] = [this] { OnMeshRead3D(); };
    m_Handlers[181] = [this] { OnResultRead(); };
    m_Handlers[183] = [this] { OnModelSaveAs(); };
    m_Handlers[172] = [this] { OnImageSave(); };
    m_Handlers[141] = [this] { OnMeshDelete(); };
    m_Handlers[182] = [this] { OnAutoSurface(); };
    m_Handlers[142] = [this] { OnDrawBarToggle(); };
    m_Handlers[144] = [this] { OnZoomBoxToggle(); };
    m_Handlers[57607] = [this] { OnFilePrint(); };
    m_Handlers[57609] = [this] { OnFilePrintPreview(); };
    m_Handlers[57606] = [this] { OnFilePrintSetup(); };
    m_Handlers[57634] = [this] { m_View->OnEditCopy(); };
}

// Empties the view and resets the frame before a load. Callers ask for all their paths first, so
// that a cancelled dialog leaves the current model alone. m_Modified becomes 0 here, so a command
// that wants the new model to count as changed must set it afterwards, as OnModelRead does.
void CMainFrame::LoadPrepare()
{
    m_View->ClearWithBackUp();
    ControlStateReset();
    m_Modified = 0;
    HistoryLoadPush();
}

void CMainFrame::OnFileNew()
{
    if (gui_message_box(this, kAskNew, kCaptionConfirm, GuiIcon::question, GuiButtons::yes_no) ==
        kGuiYes)
        LoadPrepare();
}

void CMainFrame::OnModelRead()
{
    std::optional<std::string> path = AskOpen(kModelTitle, "csv", kModelFilter);
    if (!path)
        return;
    LoadPrepare();
    m_View->m_ModelFlag = {1, 1};
    // The model now differs from what the linked file holds.
    if (m_View->ExcelFileRead(*path, 0) == 0)
        m_Modified = 1;
}

void CMainFrame::OnDxfImport()
{
    std::optional<std::string> path = AskOpen(kModelTitle, "dxf", kDxfFilter);
    if (!path)
        return;
    // The path is already chosen, so closing the settings does not cancel the import. Only
    // m_MargeDone decides: 1 takes the entered tolerance and scale, any other value falls back to
    // 1e-7 and 1.0. ReadFileDXF is given just the view and the path, hence the values are stored
    // on the view before it runs.
    Marge settings(this);
    settings.exec();
    if (settings.m_MargeDone == 1) {
        m_View->m_Tolerance = settings.m_MargeTolerance;
        m_View->m_DxfScale = settings.m_MargeScale;
    } else {
        m_View->m_Tolerance = 1e-7;
        m_View->m_DxfScale = 1.0;
    }
    LoadPrepare();
    ReadFileDXF(*m_View, *path);
}

void CMainFrame::OnMeshRead2D()
{
    std::optional<std::string> path = AskOpen(kMesh2DTitle, "geo", kMeshFilter);
    if (!path)
        return;
    LoadPrepare();
    m_MeshLoaded[0] = 1;
    // The first argument tells the kinds of read apart: 0 for the 2D mesh, 1 for the 3D mesh, 2
    // for the mesh that belongs to a result file.
    m_View->SetupMeshRead(0, *path);
    // Copied after the read has returned, whatever its return value was.
    m_View->m_ModelScale = m_View->m_MeshRadius;
}

void CMainFrame::OnMeshRead3D()
{
    std::optional<std::string> path = AskOpen(kMesh3DTitle, "geo", kMeshFilter);
    if (!path)
        return;
    LoadPrepare();
    m_MeshLoaded[0] = 1;
    m_View->SetupMeshRead(1, *path);
    m_View->m_ModelScale = m_View->m_MeshRadius;
}

void CMainFrame::OnResultRead()
{
    std::optional<std::string> mesh = AskOpen(kMesh2DTitle, "geo", kMeshFilter);
    if (!mesh)
        return;
    // Both files are asked for before LoadPrepare, so cancelling this second dialog also keeps the
    // current model.
    std::optional<std::string> result = AskOpen(kResultTitle, "pst", kResultFilter);
    if (!result)
        return;
    LoadPrepare();
    m_MeshLoaded[1] = 1;
    // The result is read only on top of a mesh whose read returned 0.
    if (m_View->SetupMeshRead(2, *mesh) == 0)
        m_View->ReadFileResult(*result);
    m_View->m_ModelScale = m_View->m_MeshRadius;
}

void CMainFrame::OnModelSaveAs()
{
    // ExcelFileWriteExit also serves OnClose, which leaves the link mode as it is. Mode 2 is
    // therefore set for this one call and the earlier mode put back afterwards.
    int kept = m_LinkMode;
    m_LinkMode = 2;
    m_View->ExcelFileWriteExit();
    m_LinkMode = kept;
}

void CMainFrame::OnImageSave()
{
    // Refusing to overwrite opens the file dialog again, so the loop ends only by cancelling that
    // dialog or by writing the image.
    for (;;) {
        std::optional<std::string> path =
            gui_file_dialog(this, false, kImageFilter, "Picture", "jpg", kImageTitle);
        if (!path)
            return;
        // The error_code form does not throw when the path cannot be examined; it then counts as
        // not existing and no question is asked.
        std::error_code ec;
        if (std::filesystem::exists(*path, ec) &&
            gui_message_box(this, OverwriteText(*path), kCaptionOverwrite, GuiIcon::question,
                            GuiButtons::yes_no) != kGuiYes)
            continue;
        m_View->WriteImageFile(*path);
        return;
    }
}

void CMainFrame::OnMeshDelete()
{
    // Mode -1, the model flag, the extents and code 10; the records stay.
    MeshDeleteRecord();
    for (int id : {1007, 1008, 1009, 1010, 1015, 1037, 1038})
        EnableControl(id, false);
    for (int id : {1017, 1018, 1021})
        EnableControl(id, true);
}

void CMainFrame::OnAutoSurface()
{
    if (gui_message_box(this, kAskAutoSurface, kCaptionConfirm, GuiIcon::question,
                        GuiButtons::yes_no) != kGuiYes)
        return;
    // A function stored in m_AutoSurfaceEdit takes the place of the view's own operation.
    if (m_AutoSurfaceEdit)
        m_AutoSurfaceEdit();
    else
        m_View->AutoSurfaceEdit();
    // The counts are read after the edit, so they describe its outcome. With no surfaces
    // m_Modified keeps its earlier value, while the edit state below is set either way.
    if (ModelCounts[kKindSurfaces] > 0)
        m_Modified = 1;
    EditState[kKindSurfaces] = ModelCounts[kKindSurfaces] != 0 ? 1 : 0;
    m_View->ReDraw(3);
}

// isHidden tells whether the bar itself was hidden. isVisible would also be false while the frame
// is not shown, and the toggle would then go the wrong way.
void CMainFrame::OnDrawBarToggle() { m_wndDrawBar->setVisible(m_wndDrawBar->isHidden()); }

void CMainFrame::OnZoomBoxToggle() { m_View->m_ZoomBoxMode = m_View->m_ZoomBoxMode ? 0 : 1; }

// Created on first use and then shared by print, preview and page setup, so a page chosen in one
// command holds for the others as long as the frame keeps the printer.
QPrinter& CMainFrame::Printer()
{
    if (!m_Printer)
        m_Printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    return *m_Printer;
}

void CMainFrame::OnFilePrint()
{
    // Print mode 1 must be matched by mode 2 on each way out, including the cancelled dialog
    // below.
    PrintModeSet(1);
    QPrinter& printer = Printer();
    // The dialog then offers the PDF file alone.
    if (QPrinterInfo::availablePrinters().isEmpty())
        gui_message_box(this, kNoPrinter, kCaptionConfirm, GuiIcon::information);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, 1);
    if (dialog.exec() != QDialog::Accepted) {
        PrintModeSet(2);
        return;
    }
    m_View->PrintView(printer, false);
    PrintModeSet(2);
}

void CMainFrame::OnFilePrintPreview()
{
    PrintModeSet(1);
    QPrintPreviewDialog preview(&Printer(), this);
    // The preview asks for painting whenever its page must be drawn anew, which may happen several
    // times while exec runs. Print mode 1 therefore lasts until exec returns.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { m_View->PrintView(*printer, true); });
    // Large enough that the page shows what the view does.
    preview.resize(size() * 4 / 5);
    preview.exec();
    PrintModeSet(2);
}

void CMainFrame::OnFilePrintSetup()
{
    QPageSetupDialog setup(&Printer(), this);
    setup.exec();
}

// Returns whether the frame may close. ExcelFileWriteExit gives its answer through m_Modified: it
// starts at 3, and only a 1 found afterwards keeps the frame open. A value left at 3 lets it
// close.
bool CMainFrame::OnClose()
{
    if (m_Modified == 0)
        return true;
    m_Modified = 3;
    m_View->ExcelFileWriteExit();
    return m_Modified != 1;
}

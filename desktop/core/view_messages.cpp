// The view's 64 message texts. Tabs pad the lines as the message box of the
// original layout expects; they are part of the texts.
#include "view_messages.hpp"

#include <array>

namespace {

// One entry with its full text; when code is null, ViewErrorText returns kind alone, without a
// line break.
struct TextPair {
    const char* kind;
    const char* code;   // nullptr: one-line entry
};

// Shared by the fixed entries and by the texts built for codes 28 and up, so an edit here changes
// both.
constexpr const char* kMalloc = "メモリ確保エラー\t\t\t\t\t\t";

// An entry's position is its message code: kGLErrCreateContext, 4, picks "wglCreateContext
// failed". Inserting or reordering entries would make existing codes show another text.
constexpr std::array<TextPair, 28> kFixed{{
    {"No Error", nullptr},
    {"Unable to get a CD", nullptr},
    {"ChoosePixelFormat failed", nullptr},
    {"SelectPixelFormat failed", nullptr},
    {"wglCreateContext failed", nullptr},
    {"wglMakeCurrect failed", nullptr},
    {"wglDeleteContext failed", nullptr},
    {"SwapBuffer failed", nullptr},
    {kMalloc, "MallocErr ---CQuarloGUIView<ExcelFileRead>\t\t---"},
    {"モデルデータ読込エラー\t\t\t\t", " fopenErr ---CQuarloGUIView<ExcelFileRead>\t\t---"},
    {"モデルデータ読込エラー\t\t\t\t", " fgetsErr ---CQuarloGUIView<ExcelFileRead>\t\t---"},
    {"モデルデータ読込エラー\t\t\t\t", "fscanfErr ---CQuarloGUIView<ExcelFileRead>\t\t---"},
    {"ポイント数限界エラー\t\t\t\t\t", " PointErr ---CQuarloGUIView<ExcelFileRead>\t\t---"},
    {"ライン数限界エラー\t\t\t\t\t", "  LineErr ---CQuarloGUIView<ExcelFileRead>\t\t---"},
    {"サーフェイス数限界エラー\t\t\t\t", "SurfaceErr---CQuarloGUIView<ExcelFileRead>\t\t---"},
    {"サーフェイス(重複／形状不備)エラー\t", "SurfaceErr---CQuarloGUIView<ExcelFileRead>\t\t---"},
    {kMalloc, "MallocErr ---CQuarloGUIView<ReadFilePM>\t\t\t---"},
    {"メッシュデータ読込エラー\t\t\t\t", " fopenErr ---CQuarloGUIView<ReadFilePM>\t\t\t---"},
    {"メッシュデータ読込エラー\t\t\t\t", "fscanfErr ---CQuarloGUIView<ReadFilePM>\t\t\t---"},
    {kMalloc, "MallocErr ---CQuarloGUIView<DuplicationLine>\t\t---"},
    {kMalloc, "MallocErr ---CQuarloGUIView<CheckCount>\t\t\t---"},
    {kMalloc, "MallocErr ---CQuarloGUIView<DuplicationSurface>\t---"},
    {kMalloc, "MallocErr ---CQuarloGUIView<CheckCountSurface>\t---"},
    {"結果データ読込エラー\t\t\t\t\t", " fopenErr ---CQuarloGUIView<ReadFileResult>\t\t---"},
    {"結果データ読込エラー\t\t\t\t\t", "fscanfErr ---CQuarloGUIView<ReadFileResult>\t\t---"},
    {"メッシュNodeと一致しません(エラー)\t", "fscanfErr ---CQuarloGUIView<ReadFileResult>\t\t---"},
    {"メッシュElementと一致しません(エラー)", "fscanfErr ---CQuarloGUIView<ReadFileResult>\t\t---"},
    {kMalloc, "MallocErr ---CQuarloGUIView<ReadFileResult>\t\t---"},
}};

// An entry whose text differs from its neighbours' only in the operation's name and the padding,
// so the rest is assembled on demand.
struct MallocName {
    const char* name;
    // Tabs put between the closing '>' and the final dashes; the longest name,
    // RepairSurfaceLinkEdit, takes none.
    int tabs;
};

// Codes 28 to 63: allocation failures of these operations.
constexpr std::array<MallocName, 36> kMallocNames{{
    {"OnCreate", 3}, {"DeleteSurfaceEdit", 1}, {"DeleteSurfaceSet", 1},
    {"DeleteLineEdit", 2}, {"DeleteLineSet", 2}, {"DeletePointEdit", 2},
    {"DeletePointSet", 2}, {"RepairSurfaceLinkEdit", 0}, {"RepairSurfaceEdit", 1},
    {"RepairSurfaceSet", 1}, {"BreakLineSet", 2}, {"RepairLineEdit", 2},
    {"RepairLineSet", 2}, {"RepairPointEdit", 2}, {"RepairPointSet", 2},
    {"MargeAll", 3}, {"DividedSurfaceEdit", 1}, {"DividedSurfaceSet", 1},
    {"DividedArcEdit", 2}, {"DividedArcSet", 2}, {"CopySurfaceEdit", 2},
    {"CopySurfaceSet", 2}, {"CopyLineSet", 3}, {"CopyPointSet", 2},
    {"ConnectionCheck", 2}, {"DeleteSurfaceList", 1}, {"SurfaceDataSet", 2},
    {"ArcDataSet", 3}, {"LineDataSet", 3}, {"PointDataSet", 2},
    {"OnLButtonDown", 2}, {"ExcelWritePoint", 2}, {"ExcelFileWriteExit", 1},
    {"AutoSurfaceEdit", 2}, {"AutoSurfaceEditFunc", 1}, {"OverLapCheck", 2},
}};

// 28 + 36 = 64. This compares declared sizes, not initialisers: an entry removed without lowering
// its array's size still passes and leaves null pointers in the last element, from which no text
// can be built.
static_assert(kFixed.size() + kMallocNames.size() == kViewErrorCount);

}  // namespace

// Looks the code up in kFixed first and builds the text from kMallocNames for the rest. Code 57
// gives index 57 - 28 = 29, PointDataSet with two tabs.
std::string ViewErrorText(int code)
{
    // Both ends are checked before any indexing, since a negative code would turn into a huge
    // unsigned index.
    if (code < 0 || code >= kViewErrorCount)
        return {};
    // The cast keeps the comparison signed, like code itself.
    if (code < static_cast<int>(kFixed.size())) {
        const TextPair& t = kFixed[code];
        std::string text = t.kind;
        if (t.code) {
            text += '\n';
            text += t.code;
        }
        return text;
    }
    // Code 28 lands on index 0, so the names must stay in code order without gaps.
    const MallocName& m = kMallocNames[code - kFixed.size()];
    // Starts as a std::string so that the literals below can be appended to it.
    std::string text = kMalloc;
    text += "\nMallocErr ---CQuarloGUIView<";
    text += m.name;
    text += '>';
    text.append(m.tabs, '\t');
    text += "---";
    return text;
}

// The view's numbered message table and the texts its stores show.
#pragma once

#include <string>

inline constexpr int kViewErrorCount = 64;

// Text of entry code (0 to 63): the kind line, a line break and the code
// line; entries 0 to 7 are one line. Empty for a code outside the table.
std::string ViewErrorText(int code);

// Icons and buttons of the view's message boxes; the GUI maps them.
enum class MessageIcon { none, stop, exclamation, information, question };
enum class MessageButtons { ok, yes_no, ok_cancel, yes_no_cancel };

inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

inline constexpr const char* kCaptionError = "エラー";
inline constexpr const char* kCaptionConfirm = "確認";
inline constexpr const char* kCaptionWarning = "警告";

inline constexpr const char* kPointStoreFull = "ポイント最大数を超えています";
inline constexpr const char* kLineStoreFull = "ライン最大数を超えています";
inline constexpr const char* kSurfaceStoreFull = "サーフェイス最大数を超えています";

// A model read that leaves nothing to draw: the model flag of line 2 is
// not 1, or the file holds no point.
inline constexpr const char* kCsvFlagOff =
    "描画するモデルがありません(2行目のモデルフラグが1ではありません)\n"
    "NoDataErr ---CQuarloGUIView<ExcelFileRead>\t\t---";
inline constexpr const char* kCsvNoPoint =
    "描画するモデルがありません(ポイントが一つもありません)\t\n"
    "NoDataErr ---CQuarloGUIView<ExcelFileRead>\t\t---";

// The GL set-up's entries for a context that cannot be made or made current.
inline constexpr int kGLErrCreateContext = 4;
inline constexpr int kGLErrMakeCurrent = 5;

// Codes of the table used by the stores.
inline constexpr int kErrOnCreate = 28;
inline constexpr int kErrSurfaceDataSet = 54;
inline constexpr int kErrArcDataSet = 55;
inline constexpr int kErrLineDataSet = 56;
inline constexpr int kErrPointDataSet = 57;
inline constexpr int kErrOverLapCheck = 63;

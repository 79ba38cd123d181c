// What the view keeps in its GL context: the 100 display-list names, the
// two bitmap fonts, the outline lists of the eight GL texts and the
// tessellator of filled surfaces. All of it belongs to one context: a new
// context starts from ViewGLCreate again.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <GL/glu.h>

#include "view_draw_state.hpp"

struct OutlineText {
    GLuint base = 0;
    int count = 0;
};

inline constexpr int kTessVertices = 10000;    // vertices of one filled polygon
inline constexpr int kBitmapPixels = 18;       // height of the bitmap fonts in a window
inline constexpr const char* kFaceTimes = "Times New Roman";
inline constexpr const char* kFaceGothic = "ＭＳ ゴシック";

using TessVertex = std::array<double, 3>;

// Primitives a tessellation produced, replayed into GL only when it ended
// without an error.
struct TessOutput {
    struct Run {
        GLenum kind;
        int first, count;
    };
    std::vector<Run> runs;
    std::vector<TessVertex> vertices;
    void clear()
    {
        runs.clear();
        vertices.clear();
    }
};

// The GLU tessellator with a combine callback (touching or crossing edges
// get a new vertex instead of failing) and an error callback that marks
// the polygon failed.
class ViewTess {
public:
    ViewTess();
    ~ViewTess();
    ViewTess(const ViewTess&) = delete;
    ViewTess& operator=(const ViewTess&) = delete;

    // Tessellates the contours into out; false, out empty, after an error.
    bool Fill(const std::vector<std::vector<TessVertex>>& contours, TessOutput& out,
              GLenum winding = GLU_TESS_WINDING_ODD);
    // Runs once, at the first error of this tessellator's life.
    std::function<void()> on_first_error;
    int errors() const { return errors_; }

    // Callback state, public for the C callbacks only.
    TessOutput* out_ = nullptr;
    std::deque<TessVertex> combined_;
    bool failed_ = false;
    void failed(GLenum code);

private:
    GLUtesselator* tess_ = nullptr;
    int errors_ = 0;
};

// glBegin/glVertex/glEnd of a tessellation's primitives.
void TessEmit(const TessOutput& out);

// Face actually used for a requested face name: itself when installed,
// the CJK face for "ＭＳ ゴシック", a serif face for "Times New Roman".
std::string FontFaceResolve(const std::string& face);
// 256 lists of the glyphs 0 to 255 (Latin-1) as glBitmap images of the
// given height; 0 when the lists or the font cannot be made.
GLuint MakeBitmapFont(const std::string& face, int pixels = kBitmapPixels);
// Deletes the 256 lists of a bitmap font and forgets the base.
void DeleteBitmapFont(GLuint& base);
// Width in pixels of text drawn with MakeBitmapFont(face, pixels).
int BitmapTextWidth(const std::string& face, int pixels, const std::string& text);
// Moves the raster position by (dx, dy) pixels. glBitmap with no image
// would do, but Mesa drops such a move from a display list.
void RasterMove(double dx, double dy);
// One list per character of utf8_text (so a double-byte character is one
// list): the glyph's outline filled through the tessellator, one em high,
// extruded to -extrusion when extrusion > 0, ending with a move by the
// glyph's advance. {0, 0} on any failure.
OutlineText MakeOutlineText(const std::string& face, double extrusion, const std::string& utf8_text);
void DrawOutlineText(const OutlineText& text);
// The text's bytes as offsets into the bitmap font at the raster position.
void DrawBitmapText(GLuint base, const std::string& text);
void DeleteOutlineText(OutlineText& text);

struct ViewGL {
    bool ready = false;
    std::array<GLuint, kListSlots> list_id{};
    GLuint bitmap_font = 0, bitmap_font_gothic = 0;
    // Height of both bitmap fonts: kBitmapPixels in the window, more in a
    // print image larger than the window, so that texts keep their share
    // of the picture.
    int font_pixels = kBitmapPixels;
    // Pixel offsets beside the texts scale with them.
    double text_scale() const { return static_cast<double>(font_pixels) / kBitmapPixels; }
    // The result legend's font, smaller where the view is too narrow for
    // the other's, and the legend's move left in pixels.
    GLuint legend_font = 0;
    int legend_pixels = 0;
    double legend_shift = 0;
    std::array<OutlineText, kGLTexts> texts{};
    ViewTess tess;
    std::array<double, 4> axis_quat{2, 2, 2, 2};    // orientation slot 3 was built with
    std::array<int, 3> label_aspect{1, 1, 1};
};

// Lists, fonts and texts in the current context; false when the lists
// cannot be had.
bool ViewGLCreate(ViewGL& gl);
// Deletes them (context current) and forgets the names.
void ViewGLRelease(ViewGL& gl);

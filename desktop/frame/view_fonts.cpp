// The view's GL fonts from the toolkit's font engine: bitmap fonts as
// glBitmap lists of rendered glyphs, outline texts as tessellated glyph
// paths, one list per character.
#include <cmath>

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include "view_gl.hpp"

namespace {

constexpr int kOutlinePixels = 64;    // glyph paths are flattened at this size

// The names are tried in order. Only when none is installed does the first family whose name
// contains part win; the result is empty when that fails too.
std::string first_installed(std::initializer_list<const char*> names, const char* part)
{
    for (const char* n : names)
        if (QFontDatabase::hasFamily(QString::fromUtf8(n)))
            return n;
    for (const QString& f : QFontDatabase::families())
        if (f.contains(QString::fromUtf8(part)))
            return f.toStdString();
    return {};
}

std::string cjk_face()
{
    return first_installed({"Noto Sans CJK JP", "Noto Serif CJK JP", "IPAGothic", "VL Gothic"},
                           "CJK");
}

QFont font_of(const std::string& face, int pixels)
{
    QFont f(QString::fromStdString(FontFaceResolve(face)));
    f.setPixelSize(pixels);
    f.setWeight(QFont::Normal);
    return f;
}

// Both the glyph lists and BitmapTextWidth take their font from here, so measured widths agree
// with the advances stored in the lists.
QFont bitmap_font_of(const std::string& face, int pixels)
{
    QFont font = font_of(face, pixels);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// What a glyph's list moves the raster position by.
int glyph_advance(const QFontMetrics& fm, int c)
{
    // The code is taken as one UTF-16 unit, so 128 to 255 mean Latin-1 characters and not bytes of
    // UTF-8. Characters that don't print move nothing.
    QChar ch(static_cast<char16_t>(c));
    return ch.isPrint() ? fm.horizontalAdvance(ch) : 0;
}

// Glyph c as glBitmap rows, bottom row first, leftmost pixel in the high bit.
void bitmap_glyph(const QFont& font, const QFontMetrics& fm, int c)
{
    static const GLubyte none = 0;
    QChar ch(static_cast<char16_t>(c));
    if (!ch.isPrint()) {
        glBitmap(0, 0, 0, 0, 0, 0, &none);
        return;
    }
    int advance = glyph_advance(fm, c);
    // A printable character may have no advance, and an image of width 0 could not be painted. The
    // raster move below still uses the true advance.
    int w = std::max(1, advance), h = fm.ascent() + fm.descent();
    QImage image(w, h, QImage::Format_Grayscale8);
    image.fill(0);
    {
        // The inner block ends the painter before the image's rows are read.
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(0, fm.ascent(), QString(ch));
    }
    // Rows fill whole bytes, so a width of 10 takes 2. This relies on the unpack alignment of 1
    // set by MakeBitmapFont.
    int row_bytes = (w + 7) / 8;
    std::vector<GLubyte> bits(static_cast<std::size_t>(row_bytes) * h, 0);
    for (int y = 0; y < h; ++y) {
        const uchar* line = image.constScanLine(h - 1 - y);
        // Column 10 lands in byte 1 of its row with the mask 0x80 >> 2, which is 0x20; grey above
        // 127 counts as set.
        for (int x = 0; x < w; ++x)
            if (line[x] > 127)
                bits[y * row_bytes + x / 8] |= static_cast<GLubyte>(0x80 >> (x % 8));
    }
    // With the descent as vertical origin, the raster position lies on the baseline and descenders
    // hang below it.
    glBitmap(w, h, 0, static_cast<GLfloat>(fm.descent()), static_cast<GLfloat>(advance), 0,
             bits.data());
}

// Contours of a glyph path in em units, y up.
std::vector<std::vector<TessVertex>> glyph_contours(const QPainterPath& path, double z)
{
    std::vector<std::vector<TessVertex>> out;
    // Dividing by the pixel size gives em units, and the minus sign turns Qt's downward y upward:
    // (32, -48) becomes (0.5, 0.75).
    QTransform to_em = QTransform::fromScale(1.0 / kOutlinePixels, -1.0 / kOutlinePixels);
    for (const QPolygonF& poly : path.toSubpathPolygons(to_em)) {
        std::vector<TessVertex> c;
        for (const QPointF& p : poly)
            c.push_back({p.x(), p.y(), z});
        // A contour closed by repeating its first point loses the duplicate; what then has fewer
        // than three points encloses no area and is dropped.
        if (c.size() > 1 && c.front() == c.back())
            c.pop_back();
        if (c.size() >= 3)
            out.push_back(std::move(c));
    }
    return out;
}

// Draws the front face at z 0 and, with an extrusion, the back face and the side walls, all into
// the list the caller has open. An empty outline, such as a space, draws nothing but still
// advances. On false the caller discards the whole text.
bool outline_glyph(ViewTess& tess, const QRawFont& font, char32_t code, double extrusion)
{
    QString one = QString::fromUcs4(&code, 1);
    QList<quint32> glyphs = font.glyphIndexesForString(one);
    if (glyphs.isEmpty())
        return false;
    QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    QPainterPath path = font.pathForGlyph(glyphs[0]);
    auto front = glyph_contours(path, 0);
    TessOutput out;
    if (!front.empty()) {
        if (!tess.Fill(front, out, GLU_TESS_WINDING_NONZERO))
            return false;
        glNormal3d(0, 0, 1);
        TessEmit(out);
    }
    if (extrusion > 0 && !front.empty()) {
        auto back = glyph_contours(path, -extrusion);
        if (!tess.Fill(back, out, GLU_TESS_WINDING_NONZERO))
            return false;
        glNormal3d(0, 0, -1);
        TessEmit(out);
        for (const auto& c : front) {
            glBegin(GL_QUAD_STRIP);
            // The index runs one past the end and wraps, which repeats the first pair and closes
            // the wall: 4 points give 5 pairs, hence 4 quads.
            for (std::size_t i = 0; i <= c.size(); ++i) {
                const TessVertex& v = c[i % c.size()];
                glVertex3d(v[0], v[1], 0);
                glVertex3d(v[0], v[1], -extrusion);
            }
            glEnd();
        }
    }
    double advance = advances.isEmpty() ? 0 : advances[0].x() / kOutlinePixels;
    // The shift is recorded in the list and stays in force after it, so lists called in order set
    // the characters side by side. A caller that needs its matrix back must save it.
    glTranslated(advance, 0, 0);
    return true;
}

}  // namespace

// An installed face is kept. Only the Gothic and Times faces have substitutes; another name, or a
// search that finds nothing, returns the name as given.
std::string FontFaceResolve(const std::string& face)
{
    if (QFontDatabase::hasFamily(QString::fromStdString(face)))
        return face;
    std::string found;
    if (face == kFaceGothic || face == "MS Gothic")
        found = cjk_face();
    else if (face == kFaceTimes)
        found = first_installed({"Liberation Serif", "DejaVu Serif", "Noto Serif"}, "Serif");
    return found.empty() ? face : found;
}

// Errors left by earlier calls would count against the lists made here.
static void clear_gl_errors()
{
    // The limit ends the loop even if glGetError keeps reporting an error, as it can without a
    // current context.
    for (int k = 0; k < 16 && glGetError() != GL_NO_ERROR; ++k) {
    }
}

int BitmapTextWidth(const std::string& face, int pixels, const std::string& text)
{
    QFontMetrics fm(bitmap_font_of(face, pixels));
    int width = 0;
    for (unsigned char c : text)
        width += glyph_advance(fm, c);
    return width;
}

void DeleteBitmapFont(GLuint& base)
{
    // The count must match the 256 lists MakeBitmapFont reserves. Zero stands for no font, so a
    // second call does nothing.
    if (base != 0)
        glDeleteLists(base, 256);
    base = 0;
}

void RasterMove(double dx, double dy)
{
    static const GLubyte none = 0;
    // An empty bitmap draws nothing but still moves the raster position, in window pixels. Unlike
    // glRasterPos it applies no clipping test, so text can start outside the viewport.
    glBitmap(0, 0, 0, 0, static_cast<GLfloat>(dx), static_cast<GLfloat>(dy), &none);
}

GLuint MakeBitmapFont(const std::string& face, int pixels)
{
    clear_gl_errors();
    GLuint base = glGenLists(256);
    if (base == 0)
        return 0;
    QFont font = bitmap_font_of(face, pixels);
    QFontMetrics fm(font);
    if (fm.height() <= 0) {
        glDeleteLists(base, 256);
        return 0;
    }
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // The default alignment of 4 would misread the tightly packed glyph rows. Bitmaps are unpacked
    // while a list is compiled, so the old value can return right after the loop.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int c = 0; c < 256; ++c) {
        glNewList(base + c, GL_COMPILE);
        bitmap_glyph(font, fm, c);
        glEndList();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    // An error from any of the 256 lists voids the whole font, and the caller gets 0.
    if (glGetError() != GL_NO_ERROR) {
        glDeleteLists(base, 256);
        return 0;
    }
    return base;
}

OutlineText MakeOutlineText(const std::string& face, double extrusion, const std::string& utf8_text)
{
    // One code per character, even for those that take two UTF-16 units, so the number of lists
    // equals the number of characters.
    QList<uint> codes = QString::fromUtf8(utf8_text).toUcs4();
    if (codes.isEmpty())
        return {};
    int count = static_cast<int>(codes.size());
    clear_gl_errors();
    GLuint base = glGenLists(count);
    if (base == 0)
        return {};
    QRawFont primary = QRawFont::fromFont(font_of(face, kOutlinePixels));
    QRawFont cjk = QRawFont::fromFont(font_of(kFaceGothic, kOutlinePixels));
    ViewTess tess;
    bool ok = primary.isValid();
    for (int i = 0; i < count && ok; ++i) {
        char32_t code = codes[i];
        // The Gothic face steps in only for characters the requested face lacks, and only if it
        // could be loaded.
        const QRawFont& font = primary.supportsCharacter(code) || !cjk.isValid() ? primary : cjk;
        glNewList(base + i, GL_COMPILE);
        ok = outline_glyph(tess, font, code, extrusion);
        // This must run after a failed glyph too: a list left open would go on recording later GL
        // calls.
        glEndList();
    }
    if (!ok || glGetError() != GL_NO_ERROR) {
        glDeleteLists(base, count);
        return {};
    }
    return {base, count};
}

void DrawOutlineText(const OutlineText& text)
{
    for (int i = 0; i < text.count; ++i)
        glCallList(text.base + i);
}

void DrawBitmapText(GLuint base, const std::string& text)
{
    if (base == 0 || text.empty())
        return;
    // The base is added to each byte of the text, so 'A', code 65, calls list base + 65. It goes
    // back to 0 afterwards so that other glCallLists calls are not shifted.
    glListBase(base);
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
    glListBase(0);
}

void DeleteOutlineText(OutlineText& text)
{
    if (text.base != 0)
        glDeleteLists(text.base, text.count);
    // Clearing the base and the count makes a second delete, or a draw after it, do nothing.
    text = {};
}

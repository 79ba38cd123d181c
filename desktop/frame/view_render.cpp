/*
 * Draws one frame of the view in fixed-function GL and makes or frees the GL names it needs.
 * SceneProjection loads the projection and the panned eye first, since RenderScene draws under the
 * matrices it finds. RenderScene then remakes stale texts, draws the corner texts, turns the scene
 * by the view's quaternion and draws the cube, ruler, axis symbol and one main content. Most parts
 * go through RenderLayer, so a change to what a layer shows appears only after its m_ListValid
 * entry is cleared. Parts fixed to the screen replace the modelview matrix through ScreenFixedPush
 * and pop it themselves.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "scale_labels.hpp"
#include "view_navigation.hpp"
#include "view_render_layers.hpp"

namespace {

constexpr double kEyeDistance = 22;

void aspect_of(const ViewModel& v, int width, int height, double& ax, double& ay)
{
    // Stored factors count only when both are positive. Otherwise the shorter side gets 1: 800 by
    // 600 gives 1.33 and 1, 600 by 800 gives 1 and 1.33. The lower limit of 1 pixel avoids a
    // division by zero.
    if (v.m_AspectX > 0 && v.m_AspectY > 0) {
        ax = v.m_AspectX;
        ay = v.m_AspectY;
        return;
    }
    double w = std::max(1, width), h = std::max(1, height);
    ax = w > h ? w / h : 1.0;
    ay = w > h ? 1.0 : h / w;
}

// Outline texts whose string changed since their lists were made.
void texts_refresh(ViewModel& v, ViewGL& gl)
{
    for (int k = 0; k < kGLTexts; ++k) {
        // Runs before any layer opens a list, because glNewList cannot be nested. The flag is
        // cleared even when MakeOutlineText fails, so a failed text stays empty instead of being
        // tried at every frame.
        if (!v.m_TextStale[k])
            continue;
        DeleteOutlineText(gl.texts[k]);
        gl.texts[k] = MakeOutlineText(kFaceGothic, 0, v.m_TextStrings[k]);
        v.m_TextStale[k] = 0;
    }
}

// In perspective the plane at eye distance 22 shows 22 / 20 = 1.1 times the extent of the near
// plane, so the orthographic factors are smaller: 0.1 / 1.1 is about 0.091.
double corner_factor(const ViewModel& v, bool y) { return v.m_Ortho ? (y ? 0.093 : 0.091) : 0.1; }

void corner_texts(ViewModel& v, ViewGL& gl, int print)
{
    if (v.m_WhiteBack)
        glColor3d(0.3, 0.3, 0.3);
    else
        glColor3d(0.7, 0.7, 0.7);
    double px = v.m_PixelScaleX, py = v.m_PixelScaleY;
    ScreenFixedPush(v, corner_factor(v, false), corner_factor(v, true));
    // Every character's list moves the matrix by its advance, so the first text gets a matrix of
    // its own and the second starts from the corner frame again.
    glPushMatrix();
    glTranslated(-32.5, (v.m_Ortho ? 30.8 : 31.5) - (py - 1), 0);
    glScaled(1.25 * px, 1.25 * py, 1);
    DrawOutlineText(gl.texts[0]);
    glPopMatrix();
    glTranslated(17.5 - 15 * (px - 1), (py - 1) - (v.m_Ortho ? 31.3 : 32.0), 0);
    glScaled(1.25 * px, 1.25 * py, 1);
    DrawOutlineText(gl.texts[1]);
    glPopMatrix();
    (void)print;
}

void frame_cube(ViewModel& v, ViewGL& gl, int print)
{
    double a = 0.55 * v.m_ViewSize;
    RenderLayer(v, gl, 0, [&] {
        if (SceneDark(v, print))
            glColor3d(1, 1, 1);
        else
            glColor3d(0, 0, 0);
        glLineWidth(1);
        // Two squares at z = a and z = -a, then four lines joining their corners, make the cube's
        // 12 edges.
        for (double z : {a, -a}) {
            glBegin(GL_LINE_LOOP);
            glVertex3d(-a, -a, z);
            glVertex3d(a, -a, z);
            glVertex3d(a, a, z);
            glVertex3d(-a, a, z);
            glEnd();
        }
        glBegin(GL_LINES);
        for (double x : {-a, a})
            for (double y : {-a, a}) {
                glVertex3d(x, y, a);
                glVertex3d(x, y, -a);
            }
        glEnd();
    });
}

void ruler_colour(const ViewModel& v, int print)
{
    if (SceneDark(v, print))
        glColor3d(0, 1, 1);
    else
        glColor3d(1, 0, 0);
}

// The 12 labels of each axis at every second tick, offsets in pixels: an x
// label centred under its tick by its integer digits, a y label ending left
// of its tick. Where neighbouring x labels would run into each other they
// go on two or more rows, every label still under its own tick.
void scale_labels(const ViewModel& v, ViewGL& gl, double a, double b)
{
    constexpr int kRowsAtMost = 4;
    const double s = gl.text_scale(), gap = 6 * s, line = (kBitmapPixels + 3) * s;
    std::array<double, 12> lead{}, left{}, right{};
    for (int j = 0; j < 12; ++j) {
        const std::string& xl = v.m_ScaleLabelX[j];
        // Without a point, find gives npos and the whole length counts. "12.5" has 2 integer
        // digits and starts 9 pixels left of its tick at scale 1.
        std::size_t digits = std::min(xl.find('.'), xl.size());
        lead[j] = -4.5 * s * static_cast<double>(digits);
        // j runs over every second tick: 0 gives -a, 1 gives -9a/11 and 11 gives a. WindowPoint
        // reads the matrices at once, even while the list is being compiled, so the rows fit the
        // view of that moment.
        left[j] = WindowPoint((2 * j - 11) * a / 11, -b, 0)[0] + lead[j];
        right[j] = left[j] + BitmapTextWidth(kFaceTimes, gl.font_pixels, xl);
    }
    auto apart = [&](int rows) {
        // With rows in use, labels j and j + rows are neighbours on the same row, so only such
        // pairs are compared.
        for (int j = 0; j + rows < 12; ++j) {
            int k = j + rows;
            // Holds whichever label is further left, as a turned view may reverse them. Spans 100
            // to 140 and 143 to 183 collide, since 143 < 140 + 6.
            if (std::max(left[j], left[k]) < std::min(right[j], right[k]) + gap)
                return false;
        }
        return true;
    };
    int rows = 1;
    // Stops at four rows even if labels still collide there.
    while (rows < kRowsAtMost && !apart(rows))
        ++rows;
    for (int j = 0; j < 12; ++j) {
        double t = (2 * j - 11) * a / 11;
        glRasterPos3d(t, -b, 0);
        // At scale 1 a row is 21 pixels high: with two rows, even labels sit 16 pixels below the
        // tick end and odd ones 37.
        RasterMove(lead[j], -16 * s - line * (j % rows));
        DrawBitmapText(gl.bitmap_font, v.m_ScaleLabelX[j]);
        const std::string& yl = v.m_ScaleLabelY[j];
        glRasterPos3d(-b, t, 0);
        RasterMove(-BitmapTextWidth(kFaceTimes, gl.font_pixels, yl) - 4 * s, -5 * s);
        DrawBitmapText(gl.bitmap_font, yl);
    }
}

void ruler(ViewModel& v, ViewGL& gl, int print)
{
    double a = 0.55 * v.m_ViewSize, b = 0.58 * v.m_ViewSize;
    RenderLayer(v, gl, 1, [&] {
        ruler_colour(v, print);
        glLineWidth(1);
        glBegin(GL_LINES);
        for (int i = 0; i <= 22; ++i) {
            double t = (i - 11) * a / 11;
            glVertex3d(t, -a, 0);
            glVertex3d(t, -b, 0);
            glVertex3d(-a, t, 0);
            glVertex3d(-b, t, 0);
        }
        glEnd();
        glBegin(GL_LINE_LOOP);
        glVertex3d(-a, -a, 0);
        glVertex3d(a, -a, 0);
        glVertex3d(a, a, 0);
        glVertex3d(-a, a, 0);
        glEnd();
    });
    // Has to come before slot 2 is drawn, or changed label strings would show only at a later
    // frame.
    if (ScaleLabelsUpdate(v))
        v.m_ListValid[2] = 0;
    RenderLayer(v, gl, 2, [&] {
        ruler_colour(v, print);
        scale_labels(v, gl, a, b);
    });
}

void axis_symbol(ViewModel& v, ViewGL& gl)
{
    if (gl.axis_quat != v.m_Quat) {
        v.m_ListValid[3] = 0;
        gl.axis_quat = v.m_Quat;
    }
    std::array<double, 16> m = QuatToMatrix(v.m_Quat);
    double px = v.m_PixelScaleX, py = v.m_PixelScaleY;
    ScreenFixedPush(v, 1, 1);
    glTranslated(v.m_Ortho ? -2.55 : -2.8, v.m_Ortho ? -2.35 : -2.6, 0);
    RenderLayer(v, gl, 3, [&] {
        glColor3d(0.7, 0, 0.7);
        glLineWidth(1);
        std::array<std::array<double, 3>, 3> ends;
        // The matrix is column-major, so elements 4 * axis onwards are the turned direction of
        // that axis. The ends are turned here because the screen-fixed frame has no orientation,
        // which also keeps the letters upright.
        for (int axis = 0; axis < 3; ++axis)
            ends[axis] = {0.2 * m[4 * axis] * px, 0.2 * m[4 * axis + 1] * py, 0.2 * m[4 * axis + 2]};
        glBegin(GL_LINES);
        for (const auto& e : ends) {
            glVertex3d(0, 0, 0);
            glVertex3d(e[0], e[1], e[2]);
        }
        glEnd();
        for (int axis = 0; axis < 2; ++axis) {
            glPushMatrix();
            glTranslated(ends[axis][0], ends[axis][1], ends[axis][2]);
            glScaled(0.1 * px, 0.1 * py, 0.1);
            DrawOutlineText(gl.texts[2 + axis]);
            glPopMatrix();
        }
    });
    glPopMatrix();
}

void busy_screen(ViewModel& v, ViewGL& gl)
{
    if (v.m_WhiteBack)
        glColor3d(0, 0, 0);
    else
        glColor3d(1, 1, 1);
    double f = v.m_Ortho ? 0.182 : 0.2, g = v.m_Ortho ? 0.186 : 0.2;
    ScreenFixedPush(v, f, g);
    // Scaling before the texts are placed makes their offsets grow with their size.
    glScaled(v.m_PixelScaleX, v.m_PixelScaleY, 1);
    const struct {
        int text;
        double x, y;
    } placed[] = {{6, -5, 10}, {5, -11.5, 11.2}, {7, -15.2, 8.9}};
    for (const auto& p : placed) {
        glPushMatrix();
        glTranslated(p.x, p.y, 0);
        DrawOutlineText(gl.texts[p.text]);
        glPopMatrix();
    }
    glPopMatrix();
}

}  // namespace

double SceneHalf(const ViewModel& v) { return HalfExtent(v.m_ViewSize, v.m_Zoom); }

std::array<double, 2> WindowPoint(double x, double y, double z, std::array<GLint, 4>* viewport)
{
    GLdouble mv[16], pr[16];
    std::array<GLint, 4> vp{};
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp.data());
    // The zeros are what the caller gets if gluProject fails. Window y counts from the bottom.
    GLdouble wx = 0, wy = 0, wz = 0;
    gluProject(x, y, z, mv, pr, vp.data(), &wx, &wy, &wz);
    if (viewport)
        *viewport = vp;
    return {wx, wy};
}

void ScreenFixedPush(const ViewModel& v, double fx, double fy)
{
    double h = SceneHalf(v);
    double ax = v.m_AspectX > 0 ? v.m_AspectX : 1, ay = v.m_AspectY > 0 ? v.m_AspectY : 1;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslated(0, 0, -kEyeDistance);
    // With fx = 1 an orthographic view reaches from -3 to 3 units, a perspective one from -3.3 to
    // 3.3 at this depth; positions given to this frame differ between the two for that reason.
    glScaled(2 * h * ax / 6 * fx, 2 * h * ay / 6 * fy, 1);
}

void SceneProjection(const ViewModel& v, int width, int height)
{
    double ax, ay;
    aspect_of(v, width, height, ax, ay);
    double h = SceneHalf(v);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (v.m_Ortho)
        glOrtho(-h * ax, h * ax, -h * ay, h * ay, 20, 1000);
    else
        glFrustum(-h * ax, h * ax, -h * ay, h * ay, 20, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The pan comes before the orientation is multiplied in, so it moves the scene along the
    // screen's axes however the model is turned.
    glTranslated(v.m_PanX, v.m_PanY, -kEyeDistance);
}

int RenderScene(ViewModel& v, ViewGL& gl, int print)
{
    if (v.m_MeshMode == -1) {
        v.m_DrawCentreX = v.m_ModelCentreX;
        v.m_DrawCentreY = v.m_ModelCentreY;
    } else {
        // Mesh coordinates are in metres and the drawing centre is 1000 times that: 0.25 becomes
        // 250.
        v.m_DrawCentreX = v.m_MeshCentreX * 1000;
        v.m_DrawCentreY = v.m_MeshCentreY * 1000;
    }
    texts_refresh(v, gl);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glShadeModel(GL_FLAT);
    corner_texts(v, gl, print);

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    std::array<double, 16> orientation = QuatToMatrix(v.m_Quat);
    glMultMatrixd(orientation.data());
    if (print) {
        // The printing context has no pan: the scene is moved as the
        // orientation in force flips its axes.
        double sx = v.m_PlaneApplied == 1 || v.m_PlaneApplied == 3 ? -1 : 1;
        // The shift is applied after the orientation, in turned axes: with m_PlaneApplied 2, a pan
        // of (3, 4) becomes (3, -4).
        double sy = v.m_PlaneApplied == 2 || v.m_PlaneApplied == 3 ? -1 : 1;
        glTranslated(sx * v.m_PanX, sy * v.m_PanY, 0);
    }
    frame_cube(v, gl, print);
    if (v.m_Ortho)
        ruler(v, gl, print);
    axis_symbol(v, gl);
    // Loading hides every content. Otherwise -1 is the model, 0 and above the mesh and -2 the
    // result; other negative modes add nothing.
    if (v.m_Loading == 1)
        busy_screen(v, gl);
    else if (v.m_MeshMode == -1)
        RenderModel(v, gl, print);
    else if (v.m_MeshMode >= 0)
        RenderMesh(v, gl, print);
    else if (v.m_MeshMode == -2)
        RenderResult(v, gl, print);
    glPopMatrix();
    glDisable(GL_BLEND);
    glShadeModel(GL_FLAT);
    return 1;
}

bool ViewGLCreate(ViewGL& gl)
{
    // Frees the names held so far, so a repeated call in the same context leaks no lists.
    ViewGLRelease(gl);
    bool ok = true;
    for (GLuint& id : gl.list_id) {
        id = glGenLists(1);
        // Only the lists decide the result: a font that fails leaves its base at 0. Outline texts
        // are not made here but by texts_refresh, once their m_TextStale is set.
        ok = ok && id != 0;
    }
    gl.bitmap_font = MakeBitmapFont(kFaceTimes, gl.font_pixels);
    gl.bitmap_font_gothic = MakeBitmapFont(kFaceGothic, gl.font_pixels);
    // No unit quaternion has these components, so the next axis_symbol call finds a difference and
    // compiles slot 3 anew. The other slots depend on their m_ListValid entries, which are not
    // touched here.
    gl.axis_quat = {2, 2, 2, 2};
    gl.ready = ok;
    return ok;
}

void ViewGLRelease(ViewGL& gl)
{
    for (GLuint& id : gl.list_id) {
        if (id != 0)
            glDeleteLists(id, 1);
        // A zero name makes a second release harmless and lets RenderLayer draw directly.
        id = 0;
    }
    for (GLuint* font : {&gl.bitmap_font, &gl.bitmap_font_gothic, &gl.legend_font})
        DeleteBitmapFont(*font);
    gl.legend_pixels = 0;
    for (OutlineText& t : gl.texts)
        DeleteOutlineText(t);
    gl.ready = false;
}

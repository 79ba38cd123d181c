// The geometric model's layers: surface numbers, creation picks and picked
// points, the point, line and surface under the cursor, all points, lines
// and arc lines, and the filled surfaces. With the depth test and all at
// z = 0 the layer drawn first stays on top, so highlights come first.
#include <cmath>
#include <cstdio>

#include "surface_outline.hpp"
#include "view_render_layers.hpp"

namespace {

// Takes model coordinates to view coordinates: the centre is subtracted first, then each axis is
// divided by its own scale. With cx = 10 and sx = 5, x = 12.5 lands at 0.5. Both scales must be
// nonzero.
struct ModelMap {
    double cx, cy, sx, sy;
    void vertex(double x, double y) const { glVertex3d((x - cx) / sx, (y - cy) / sy, 0); }
};

ModelMap model_map(const ViewModel& v)
{
    return {v.m_ModelCentreX, v.m_ModelCentreY, v.m_ModelScale * v.AspectFactor[0],
            v.m_ModelScale * v.AspectFactor[1]};
}

// Turns a pick into a record, or null when it names none. The signs are tested before the flat
// position is formed, and that position is held against the store's size because the last block
// may be partly filled: an index can fit the block and still lie past the last record.
template <class Rec>
const Rec* record_at(const RecordStore<Rec>& store, PickEntry e)
{
    if (e.block < 0 || e.index < 0 || e.index >= kStoreBlockSize ||
        e.block * kStoreBlockSize + e.index >= store.size())
        return nullptr;
    return &store.at(e.block, e.index);
}

bool creating(const ViewModel& v)
{
    return v.m_PointCreateMode || v.m_LineCreate || v.m_SurfaceCreate || v.m_ArcCreate.active;
}

bool dialog_picking(const ViewModel& v)
{
    return v.m_PointPickList.active || v.m_LinePickList.active || v.m_SurfacePickList.active;
}

void point_colour(const ViewModel& v, int print)
{
    if (SceneDark(v, print))
        glColor3d(0, 1, 0);
    else
        glColor3d(0, 0, 0);
}

void line_colour(const ViewModel& v, int print)
{
    if (SceneDark(v, print))
        glColor3d(1, 1, 0);
    else
        glColor3d(1, 0, 0);
}

// Size and colour are the caller's to set beforehand; glPointSize is not allowed between glBegin
// and glEnd. A pick without a record draws nothing.
void draw_point(const ViewModel& v, const ModelMap& map, PickEntry e)
{
    if (const PointRecord* p = record_at(v.m_Points, e)) {
        glBegin(GL_POINTS);
        map.vertex(p->x, p->y);
        glEnd();
    }
}

// Draws an arc as a strip of chords and every other kind as one straight segment. Width and colour
// come from the caller.
void draw_line(const ViewModel& v, const ModelMap& map, const LineRecord& l)
{
    if (l.kind == kLineArc) {
        double s, e;
        ArcSpan(l, s, e);
        // At least one chord, which also keeps the division by n below defined. The loop runs to n
        // inclusive because n chords have n + 1 ends: a span from 0 to 2 with n = 4 gives 0, 0.5,
        // 1, 1.5 and 2.
        int n = std::max(1, l.division);
        glBegin(GL_LINE_STRIP);
        for (int k = 0; k <= n; ++k) {
            OutlinePoint p = ArcPointAt(l, s + k * (e - s) / n);
            map.vertex(p.x, p.y);
        }
        glEnd();
        return;
    }
    int b0, i0, b1, i1;
    // A line holds the numbers of its end points, not their places in the store, so both are
    // looked up at each drawing. If either number is not found the line is left out.
    if (!v.PointNumberSearch(l.start, b0, i0) || !v.PointNumberSearch(l.end, b1, i1))
        return;
    const PointRecord& a = v.m_Points.at(b0, i0);
    const PointRecord& b = v.m_Points.at(b1, i1);
    glBegin(GL_LINES);
    map.vertex(a.x, a.y);
    map.vertex(b.x, b.y);
    glEnd();
}

// Takes the outline through the view mapping before tessellating, so the triangles can be emitted
// without a further transform. The colour is the caller's; a surface without an outline is
// skipped.
void fill_surface(ViewModel& v, ViewGL& gl, const ModelMap& map, int block, int index)
{
    std::vector<OutlinePoint> outline;
    if (!SurfaceOutline(v, block, index, outline))
        return;
    // A longer outline is handed over as an empty contour: not filled.
    std::vector<std::vector<TessVertex>> contours(1);
    if (outline.size() <= static_cast<std::size_t>(kTessVertices)) {
        contours[0].reserve(outline.size());
        for (const OutlinePoint& p : outline)
            contours[0].push_back({(p.x - map.cx) / map.sx, (p.y - map.cy) / map.sy, 0});
    }
    TessOutput out;
    // Fill empties its output and returns false on an error, so a surface is drawn whole or not at
    // all.
    if (gl.tess.Fill(contours, out))
        TessEmit(out);
}

// Blending is global GL state: each layer that turns it on must turn it off again, or what is
// drawn later would blend too.
void blended(bool on)
{
    if (on) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

// Writes each surface's number at its label point, as scaled outlines in print and as bitmap
// characters on screen. One builder serves both, so the two stay placed alike.
void surface_numbers(ViewModel& v, ViewGL& gl, int print)
{
    auto build = [&] {
        ModelMap map = model_map(v);
        // Falls linearly with the zoom: 1 at 0.6, 0.5 at 1.05 and 0 at 1.5. It scales both the
        // shift of the label and the size of printed digits.
        double e = 1 - (v.m_Zoom - 0.6) / 0.9;
        glColor4d(0.9, 0, 0, 1);
        for (int pos = 0; pos < v.m_Surfaces.size(); ++pos) {
            int block = pos / kStoreBlockSize, index = pos % kStoreBlockSize;
            double x, y;
            if (!SurfaceLabelPoint(v, block, index, x, y))
                continue;
            int number = v.m_Surfaces.at(block, index).number;
            char text[20];
            std::snprintf(text, sizeof text, "%d", number);
            // Sets how far the text moves left of the label point. Number 42 counts two digits, so
            // at zoom 0.6 it moves 0.024 left and 0.028 down. Numbers above 99 all count as three.
            int digits = number > 99 ? 3 : number > 9 ? 2 : 1;
            double vx = (x - map.cx) / map.sx - 0.012 * digits * e;
            double vy = (y - map.cy) / map.sy - 0.028 * e;
            if (print) {
                OutlineText label = MakeOutlineText(kFaceGothic, 0, text);
                // The matrix is saved for each label, otherwise the shift and scale of one number
                // would add to those of the next.
                glPushMatrix();
                glTranslated(vx, vy, 0);
                glScaled(0.08 * e, 0.08 * e, 1);
                DrawOutlineText(label);
                glPopMatrix();
                DeleteOutlineText(label);
            } else {
                // GL takes the bitmap's colour from the current colour at this call, so glColor4d
                // has to come earlier.
                glRasterPos3d(vx, vy, 0);
                DrawBitmapText(gl.bitmap_font_gothic, text);
            }
        }
    };
    // Printed numbers make lists of their own: never inside another list.
    if (print)
        build();
    else
        RenderLayer(v, gl, 13, build);
}

}  // namespace

// Each kind goes through the same steps: decide whether the cursor looks for it, search, then draw
// picks, hovered item and the full set. The order of the RenderLayer calls decides what covers
// what, so moving one changes the picture.
void RenderModel(ViewModel& v, ViewGL& gl, int print)
{
    ModelMap map = model_map(v);
    bool create = creating(v), picking = dialog_picking(v);
    bool identify = v.m_PointLabel || v.m_LineLabel || v.m_SurfaceLabel;
    glShadeModel(GL_FLAT);

    if (v.m_SurfaceLabel && !create && !picking)
        surface_numbers(v, gl, print);

    // Hover layers follow the cursor: rebuilt at every frame that looks.
    bool point_look = v.m_PointCreateMode || v.m_LineCreate || v.m_PointPickList.active ||
                      (v.m_PointLabel && !v.m_SurfaceCreate && !v.m_LinePickList.active &&
                       !v.m_SurfacePickList.active);
    // Creating points or lines, or a dialog picking points, needs the search in any case. The
    // point label alone gives way when the cursor is wanted for a line or a surface.
    if (point_look) {
        v.m_ListValid[5] = 0;
        // While panning with the middle button the last hovered point is kept. Without a search
        // function the hover is cleared to kNoPick.
        if (!v.m_MiddlePan)
            v.m_HoverPoint = v.m_Searches.point ? v.m_Searches.point() : kNoPick;
    }
    RenderLayer(v, gl, 6, [&] {
        glPointSize(6);
        glColor3d(1, 0, 0);
        for (int k = 0; k < std::min(v.m_LinePickCount, 2); ++k)
            draw_point(v, map, v.m_LinePick[k]);
        for (int k = 0; k < std::min(v.m_ArcCreate.count, 3); ++k) {
            // The first arc pick is yellow to stand apart from the others, except with method 3,
            // where all three are red.
            if (k == 0 && v.m_ArcCreate.method != 3)
                glColor3d(1, 1, 0);
            else
                glColor3d(1, 0, 0);
            draw_point(v, map, v.m_ArcCreate.picks[k]);
        }
        glColor3d(1, 0, 0);
        const PickList& list = v.m_PointPickList;
        // The count may exceed the entries held, so the smaller one bounds the loop.
        for (int k = 0; k < std::min(list.count, static_cast<int>(list.entries.size())); ++k)
            draw_point(v, map, list.entries[k]);
    });
    if (point_look)
        RenderLayer(v, gl, 5, [&] {
        glPointSize(6);
        point_colour(v, print);
        draw_point(v, map, v.m_HoverPoint);
    });
    RenderLayer(v, gl, 4, [&] {
        glPointSize(3);
        point_colour(v, print);
        glBegin(GL_POINTS);
        for (int pos = 0; pos < v.m_Points.size(); ++pos) {
            const PointRecord& p = v.m_Points.at_pos(pos);
            map.vertex(p.x, p.y);
        }
        glEnd();
    });

    bool line_look = v.m_SurfaceCreate || v.m_LinePickList.active ||
                     (v.m_LineLabel && !v.m_PointCreateMode && !v.m_LineCreate &&
                      !v.m_PointPickList.active && !v.m_SurfacePickList.active);
    if (line_look) {
        v.m_ListValid[8] = 0;
        v.m_HoverLine = v.m_Searches.line ? v.m_Searches.line() : kNoPick;
    }
    RenderLayer(v, gl, 9, [&] {
        glLineWidth(3);
        glColor3d(1, 0, 0);
        // Both lists hold lines. The surface under creation comes first as soon as it has one
        // line, and the dialog's picks show only while it has none.
        const PickList& list =
            v.m_SurfaceCreateList.count > 0 ? v.m_SurfaceCreateList : v.m_LinePickList;
        for (int k = 0; k < std::min(list.count, static_cast<int>(list.entries.size())); ++k)
            if (const LineRecord* l = record_at(v.m_Lines, list.entries[k]))
                draw_line(v, map, *l);
    });
    if (line_look)
        RenderLayer(v, gl, 8, [&] {
        // Wider than the 3 of the picked lines drawn before it, so a line both picked and hovered
        // shows red with a border in the hover colour.
        glLineWidth(5);
        line_colour(v, print);
        if (const LineRecord* l = record_at(v.m_Lines, v.m_HoverLine))
            draw_line(v, map, *l);
    });
    RenderLayer(v, gl, 7, [&] {
        glLineWidth(1);
        line_colour(v, print);
        for (int pos = 0; pos < v.m_Lines.size(); ++pos)
            draw_line(v, map, v.m_Lines.at_pos(pos));
    });
    glLineWidth(1);

    bool surface_look = v.m_SurfacePickList.active ||
                        (v.m_SurfaceLabel && !create && !v.m_PointPickList.active &&
                         !v.m_LinePickList.active);
    if (surface_look) {
        v.m_ListValid[11] = 0;
        v.m_HoverSurface = v.m_Searches.surface ? v.m_Searches.surface() : kNoPick;
    }
    RenderLayer(v, gl, 12, [&] {
        blended(true);
        glColor4d(0, 1, 0, 1);
        const PickList& list = v.m_SurfacePickList;
        // The record is checked here because fill_surface takes a bare block and index and does no
        // range check of its own.
        for (int k = 0; k < std::min(list.count, static_cast<int>(list.entries.size())); ++k)
            if (record_at(v.m_Surfaces, list.entries[k]))
                fill_surface(v, gl, map, list.entries[k].block, list.entries[k].index);
        blended(false);
    });
    if (surface_look)
        RenderLayer(v, gl, 11, [&] {
        if (!record_at(v.m_Surfaces, v.m_HoverSurface))
            return;
        blended(true);
        // Red marks a surface about to be picked in a dialog, blue one that is only being
        // identified.
        if (v.m_SurfacePickList.active || !v.m_SurfaceLabel)
            glColor4d(1, 0, 0, 1);
        else
            glColor4d(0, 0, 1, 1);
        fill_surface(v, gl, map, v.m_HoverSurface.block, v.m_HoverSurface.index);
        blended(false);
    });
    RenderLayer(v, gl, 10, [&] {
        blended(true);
        // Fills are faint on a light scene, or when labels are shown without creating or picking.
        // At 0.3 over white, blue comes out as (0.7, 0.7, 1); at 1 it covers what is behind it.
        bool faint = !SceneDark(v, print) || (identify && !create && !picking);
        glColor4d(0, 0, 1, faint ? 0.3 : 1);
        for (int pos = 0; pos < v.m_Surfaces.size(); ++pos)
            fill_surface(v, gl, map, pos / kStoreBlockSize, pos % kStoreBlockSize);
        blended(false);
    });
}

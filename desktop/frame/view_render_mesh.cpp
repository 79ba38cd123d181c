// The mesh layers (free edges, whole mesh, free faces, polygons, the node
// and element under the cursor) and the result contour with its colour
// bar and legend.
#include <algorithm>
#include <array>

#include "colour_scale.hpp"
#include "mesh_shapes.hpp"
#include "view_render_layers.hpp"

namespace {

constexpr int kPropertyColours = 11;
constexpr double kBarDepth = 1.95;
// The colour bar's sides, its steps and bottom, and where its texts start
// (screen-fixed units of 3.3h * aspect / 6).
constexpr double kBarLeft = 1.33, kBarRight = 1.43, kLegendX = 1.45;
constexpr double kBarStep = 0.006, kBarBottom = 1.5;
constexpr double kPropertyColour[kPropertyColours][3] = {
    {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {0.5, 0, 0},
    {0, 0.5, 0}, {0, 0, 0.5}, {0.5, 0.5, 0}, {0, 0.5, 0.5}, {0.5, 0, 0.5}};

// Mesh coordinates (metres) to view coordinates.
struct MeshMap {
    double cx, cy, cz, sx, sy, sz;
    void vertex(const MeshNode& n) const
    {
        glVertex3d((1000 * n.x - cx) / sx, (1000 * n.y - cy) / sy, (1000 * n.z - cz) / sz);
    }
};

MeshMap mesh_map(const ViewModel& v)
{
    double r = v.m_MeshRadius > 0 ? v.m_MeshRadius : 1;
    return {1000 * v.m_MeshCentreX, 1000 * v.m_MeshCentreY, 1000 * v.m_MeshCentreZ,
            r * v.AspectFactor[0], r * v.AspectFactor[1], r};
}

bool shown(const ViewModel& v, int row) { return v.m_PropertySelect == 0 || row == v.m_PropertySelect - 1; }

bool isolated(const ViewModel& v, int row) { return v.m_PropertySelect != 0 && row == v.m_PropertySelect - 1; }

const MeshNode* node_at(const ViewModel& v, MeshPos p)
{
    long n = MeshPosIndex(p);
    return n >= 0 && n < v.m_NodeCount ? &v.m_MeshNodes.at(n) : nullptr;
}

// Edges of one property's edge table; mark 0 free (share 0), 1 inner.
template <class Pick>
void edges_of(const ViewModel& v, const MeshMap& map, int row, Pick pick)
{
    if (row >= static_cast<int>(v.m_FreeEdges.size()))
        return;
    const PropertyTable<EdgeEntry>& t = v.m_FreeEdges[row];
    glBegin(GL_LINES);
    for (long p = 0; p <= t.last; ++p) {
        const EdgeEntry& e = t.table.at(p);
        const MeshNode* a = node_at(v, e.first);
        const MeshNode* b = node_at(v, e.second);
        if (!a || !b || !pick(e.share == 0 ? 0 : 1))
            continue;
        map.vertex(*a);
        map.vertex(*b);
    }
    glEnd();
}

int face_corners(const FreeFaceEntry& f) { return MeshPosIndex(f.nodes[3]) < 0 ? 3 : 4; }

void face_outlines(const ViewModel& v, const MeshMap& map, int row)
{
    if (row >= static_cast<int>(v.m_FreeFaces.size()))
        return;
    const PropertyTable<FreeFaceEntry>& t = v.m_FreeFaces[row];
    for (long p = 0; p <= t.last; ++p) {
        const FreeFaceEntry& f = t.table.at(p);
        glBegin(GL_LINE_LOOP);
        for (int k = 0; k < face_corners(f); ++k)
            if (const MeshNode* n = node_at(v, f.nodes[k]))
                map.vertex(*n);
        glEnd();
    }
}

// Faces as triangles (a quadrilateral as two); colour sets each vertex's
// colour from its node.
template <class Colour>
void face_fill(const ViewModel& v, const MeshMap& map, int row, Colour colour)
{
    if (row >= static_cast<int>(v.m_FreeFaces.size()))
        return;
    const PropertyTable<FreeFaceEntry>& t = v.m_FreeFaces[row];
    glBegin(GL_TRIANGLES);
    for (long p = 0; p <= t.last; ++p) {
        const FreeFaceEntry& f = t.table.at(p);
        const MeshNode* n[4] = {};
        int corners = face_corners(f);
        bool ok = true;
        for (int k = 0; k < corners; ++k)
            ok = (n[k] = node_at(v, f.nodes[k])) != nullptr && ok;
        if (!ok)
            continue;
        static constexpr int kTris[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (int tri = 0; tri < corners - 2; ++tri)
            for (int k : kTris[tri]) {
                colour(*n[k]);
                map.vertex(*n[k]);
            }
    }
    glEnd();
}

void mesh_edge_colour(const ViewModel& v, int print)
{
    if (SceneDark(v, print))
        glColor3d(0, 1, 0);
    else
        glColor3d(0, 0, 1);
}

// The node and element under the cursor (slots 31 and 32).
void mesh_hover(ViewModel& v, const MeshMap& map, int print)
{
    bool dark = SceneDark(v, print) != (v.m_MeshMode == 3);
    if (v.m_NodeResult) {
        v.m_HoverNode = v.HoverMeshNode();
        RenderHoverLayer(v, 31, [&] {
            long n = v.m_HoverNode;
            if (n < 0 || n >= v.m_NodeCount)
                return;
            glPointSize(6);
            glColor3d(dark, dark, dark);
            glBegin(GL_POINTS);
            map.vertex(v.m_MeshNodes.at(n));
            glEnd();
        });
    }
    if (v.m_ElementResult) {
        v.m_HoverElement = v.HoverMeshElement();
        RenderHoverLayer(v, 32, [&] {
            long n = v.m_HoverElement;
            if (n < 0 || n >= v.m_ElementCount)
                return;
            const MeshElement& e = v.m_MeshElements.at(n);
            auto faces = MeshTypeFaces(e.type);
            if (faces.empty())
                return;
            const FaceSlots& f = faces[0];
            const MeshNode* c[4] = {};
            for (int k = 0; k < f.count; ++k) {
                v.NodeNumberSearch(e.nodes[f.n[k]]);
                if (!(c[k] = node_at(v, v.m_NodeFound)))
                    return;
            }
            glColor3d(dark, dark, dark);
            glBegin(GL_TRIANGLES);
            static constexpr int kTris[2][3] = {{0, 1, 2}, {0, 2, 3}};
            for (int tri = 0; tri < f.count - 2; ++tri)
                for (int k : kTris[tri])
                    map.vertex(*c[k]);
            glEnd();
        });
    }
}

int property_rows(const ViewModel& v) { return std::max(0, v.m_PropertyCount); }

// Where the legend stands: the texts' font height and their move from the
// start right of the bar, in pixels.
struct LegendPlace {
    int pixels;
    double shift;
};

// The legend stands right of the colour bar as far as the view's right
// edge; where its widest text would be cut there, a smaller font is taken
// (down to two thirds of the window's), and only then are the texts moved
// left, over the bar if need be. Under the screen-fixed matrices.
LegendPlace legend_place(const ViewGL& gl, const std::array<std::string, 11>& labels, const char* name)
{
    const double margin = 4 * gl.text_scale();
    auto widest = [&](int pixels) {
        int w = BitmapTextWidth(kFaceTimes, pixels, name);
        for (const std::string& l : labels)
            w = std::max(w, BitmapTextWidth(kFaceTimes, pixels, l));
        return w;
    };
    std::array<GLint, 4> vp{};
    double start = WindowPoint(kLegendX, 0, kBarDepth, &vp)[0];
    double room = vp[0] + vp[2] - margin - start;
    int smallest = std::max(1, gl.font_pixels * 2 / 3);
    LegendPlace place{gl.font_pixels, 0};
    while (place.pixels > smallest && widest(place.pixels) > room)
        --place.pixels;
    int width = widest(place.pixels);
    if (width > room)
        place.shift = room - width;
    return place;
}

// The legend's texts bottom up, one per tenth of the bar's height, and the
// quantity's name above them (screen-fixed units of the bar).
void legend_texts(const ViewGL& gl, const LegendPlace& place, const std::array<std::string, 11>& labels,
                  const char* name)
{
    const double s = place.pixels / static_cast<double>(kBitmapPixels);
    for (int i = 0; i <= 10; ++i) {
        glRasterPos3d(kLegendX, kBarStep * 511 * i / 10 - kBarBottom, kBarDepth);
        RasterMove(place.shift, -5 * s);
        DrawBitmapText(gl.legend_font, labels[i]);
    }
    glRasterPos3d(kLegendX, kBarStep * 511 - kBarBottom, kBarDepth);
    RasterMove(place.shift, (kBitmapPixels + 8) * s);
    DrawBitmapText(gl.legend_font, name);
}

}  // namespace

void RenderMesh(ViewModel& v, ViewGL& gl, int print)
{
    MeshMap map = mesh_map(v);
    glShadeModel(GL_FLAT);
    mesh_hover(v, map, print);
    int rows = property_rows(v);
    bool solid = v.m_MeshKind == 1;
    switch (v.m_MeshMode) {
    case 0:
        RenderLayer(v, gl, 30, [&] {
            glLineWidth(1);
            // A gesture's quick redraw shows only what is isolated.
            bool gesture = v.m_MeshModeSaved != 0;
            for (int row = 0; row < rows; ++row) {
                if (gesture && !shown(v, row))
                    continue;
                if (isolated(v, row) && solid) {
                    glColor3d(1, 0, 0);
                    face_outlines(v, map, row);
                    continue;
                }
                mesh_edge_colour(v, print);
                edges_of(v, map, row, [](int mark) { return mark == 0; });
                if (isolated(v, row)) {
                    glColor3d(1, 0, 0);
                    edges_of(v, map, row, [](int mark) { return mark == 1; });
                }
            }
        });
        break;
    case 1:
        RenderLayer(v, gl, 33, [&] {
            glLineWidth(1);
            mesh_edge_colour(v, print);
            for (int row = 0; row < rows; ++row)
                if (shown(v, row))
                    edges_of(v, map, row, [](int) { return true; });
        });
        break;
    case 2:
        RenderLayer(v, gl, 36, [&] {
            glLineWidth(1);
            mesh_edge_colour(v, print);
            for (int row = 0; row < rows; ++row)
                if (shown(v, row))
                    face_outlines(v, map, row);
        });
        break;
    case 3:
        RenderLayer(v, gl, 39, [&] {
            glLineWidth(solid ? 1.5f : 1.0f);
            if (SceneDark(v, print))
                glColor3d(1, 1, 1);
            else
                glColor3d(0, 0, 0);
            for (int row = 0; row < rows; ++row)
                if (shown(v, row))
                    face_outlines(v, map, row);
            glLineWidth(1);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            for (int row = 0; row < rows; ++row) {
                if (!shown(v, row))
                    continue;
                const double* c = kPropertyColour[row % kPropertyColours];
                glColor4d(c[0], c[1], c[2], print ? 0.5 : 1);
                face_fill(v, map, row, [](const MeshNode&) {});
            }
            glDisable(GL_BLEND);
        });
        break;
    default:
        break;
    }
}

void RenderResult(ViewModel& v, ViewGL& gl, int print)
{
    MeshMap map = mesh_map(v);
    int quantity = std::clamp(v.m_ResultIndex, 0, 5);
    bool dark = SceneDark(v, print);
    mesh_hover(v, map, print);
    glShadeModel(GL_SMOOTH);
    // Legend and colour bar: screen-fixed, in units of 3.3h * aspect / 6,
    // in front of the scene but inside the near plane (20 from the eye at 22).
    ScreenFixedPush(v, 1.65, 1.65);
    std::array<std::string, 11> labels = LegendLabels(v.m_ResultMin[quantity], v.m_ResultMax[quantity]);
    const char* name = kResultQuantities[quantity];
    if (!v.m_ListValid[60]) {
        // The font is made before the list, which cannot hold new lists.
        LegendPlace place = legend_place(gl, labels, name);
        if (gl.legend_font == 0 || gl.legend_pixels != place.pixels) {
            DeleteBitmapFont(gl.legend_font);
            gl.legend_font = MakeBitmapFont(kFaceTimes, place.pixels);
            gl.legend_pixels = place.pixels;
        }
        gl.legend_shift = place.shift;
    }
    RenderLayer(v, gl, 60, [&] {
        if (dark)
            glColor3d(0, 1, 1);
        else
            glColor3d(1, 0, 0);
        legend_texts(gl, {gl.legend_pixels, gl.legend_shift}, labels, name);
    });
    RenderLayer(v, gl, 61, [&] {
        glBegin(GL_QUAD_STRIP);
        for (int j = 0; j <= 511; ++j) {
            double r = 0, g = 0, b = 0;
            ColourMap(j, r, g, b);
            glColor3d(r, g, b);
            glVertex3d(kBarRight, kBarStep * j - kBarBottom, kBarDepth);
            glVertex3d(kBarLeft, kBarStep * j - kBarBottom, kBarDepth);
        }
        glEnd();
    });
    glPopMatrix();

    RenderLayer(v, gl, 62, [&] {
        int rows = property_rows(v);
        glLineWidth(1);
        if (dark)
            glColor3d(0, 1, 0);
        else
            glColor3d(1, 0, 0);
        for (int row = 0; row < rows; ++row)
            if (shown(v, row))
                edges_of(v, map, row, [](int mark) { return mark == 0; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        double alpha = print ? 0.5 : 1;
        for (int row = 0; row < rows; ++row) {
            if (!shown(v, row))
                continue;
            face_fill(v, map, row, [&](const MeshNode& n) {
                double r = 0, g = 0, b = 0;
                ColourMap(std::clamp<int>(n.result_counts[quantity], 0, 511), r, g, b);
                glColor4d(r, g, b, alpha);
            });
        }
        glDisable(GL_BLEND);
    });
    glShadeModel(GL_FLAT);
}

// Frame time of the desktop view's result display: a strip of triangles
// with a linear node value, drawn by RenderScene into an offscreen frame
// buffer. Rows: the first frame (lists compiled), a replay of the cached
// lists, a hover frame (mouse moves: only the node and element layers are
// rebuilt), and the same triangles with their colours from one vertex
// buffer (glDrawArrays) on the same context; then the ratios and peak RSS.
// Needs a GL-capable display (bench/view.sh runs it under Xvfb).
// Usage: selka_bench_view [triangles ...] (default 100000 1000000).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>

#include "colour_scale.hpp"
#include "gui_app.hpp"
#include "view_render.hpp"

namespace {

// The frame buffer, the viewport and each projection share this one size.
constexpr int kWidth = 1024, kHeight = 768;

// Stands in for the window. Messages are answered with 1 at once, so a run never waits for a
// dialog, and redraw requests go on to ReDrawStale.
struct BenchView : ViewModel {
    int ShowMessage(const std::string&, const char*, MessageIcon, MessageButtons) override { return 1; }
    void ReDraw(int kind) override { ReDrawStale(*this, kind); }
};

double ms_since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Linux gives ru_maxrss in kilobytes, hence the 1024. It is a high-water mark that never falls, so
// a difference of two calls shows only growth beyond the earlier peak.
double peak_mb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

// nx by ny unit squares of 1 mm, two triangles each, node value x; the
// tables a mesh and result read would leave (one property).
void strip(BenchView& v, int nx, int ny)
{
    // Nodes are numbered row by row along x: n % (nx + 1) is the column and n / (nx + 1) the row.
    // With nx = 2, node 4 is in column 1 of row 1.
    long nodes = long(nx + 1) * (ny + 1);
    for (long n = 0; n < nodes; ++n) {
        v.m_MeshNodes.ensure(n);
        MeshNode& node = v.m_MeshNodes.at(n);
        node.number = static_cast<int>(n + 1);
        node.x = (n % (nx + 1)) * 1e-3;
        node.y = (n / (nx + 1)) * 1e-3;
        // The value goes in as a level from 0 to 511, first cut to 128 steps along x. Halfway
        // along, 64 * 511 / 128 = 255.5 gives 255; the last column gives 511.
        double level = std::trunc(std::trunc(128.0 * (n % (nx + 1)) / nx) * 511 / 128);
        node.result_counts[5] = static_cast<std::int16_t>(std::min(511.0, level));
    }
    v.m_NodeCount = nodes;
    v.m_FreeFaces.resize(1);
    v.m_FreeEdges.resize(1);
    PropertyTable<FreeFaceEntry>& faces = v.m_FreeFaces[0];
    long f = 0, e = 0;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            // Corners run counter-clockwise from the lower left, and both triangles share the
            // diagonal a-c. With nx = 2 the first square has a = 0, b = 1, c = 4, d = 3, giving
            // triangles 0 1 4 and 0 4 3.
            long a = long(j) * (nx + 1) + i, b = a + 1, c = b + nx + 1, d = a + nx + 1;
            for (auto t : {std::array<long, 3>{a, b, c}, std::array<long, 3>{a, c, d}}) {
                v.m_MeshElements.ensure(f);
                MeshElement& el = v.m_MeshElements.at(f);
                el = MeshElement{203, 1, static_cast<int>(f + 1), {}};
                faces.table.ensure(f);
                FreeFaceEntry& face = faces.table.at(f);
                face.element = static_cast<int>(f + 1);
                for (int k = 0; k < 3; ++k) {
                    // Faces refer to nodes by position, counted from 0, while elements hold node
                    // numbers, counted from 1.
                    face.nodes[k] = MeshPosOf(t[k]);
                    el.nodes[k] = static_cast<int>(t[k] + 1);
                }
                // The face entry has room for four corners; a triangle marks the fourth as absent.
                face.nodes[3] = kNoMeshPos;
                ++f;
            }
        }
    // The index of the last entry, not a count: loops over the table run to p <= last.
    faces.last = f - 1;
    v.m_ElementCount = f;
    auto edge = [&](long a, long b) {
        v.m_FreeEdges[0].table.ensure(e);
        v.m_FreeEdges[0].table.at(e++) = EdgeEntry{0, MeshPosOf(a), MeshPosOf(b)};
    };
    // Only the outline has free edges: bottom and top here, left and right below, 2 * (nx + ny) in
    // all.
    for (int i = 0; i < nx; ++i) {
        edge(i, i + 1);
        edge(long(ny) * (nx + 1) + i, long(ny) * (nx + 1) + i + 1);
    }
    for (int j = 0; j < ny; ++j) {
        edge(long(j) * (nx + 1), long(j + 1) * (nx + 1));
        edge(long(j) * (nx + 1) + nx, long(j + 1) * (nx + 1) + nx);
    }
    v.m_FreeEdges[0].last = e - 1;
    v.m_PropertyCount = 1;
    v.m_PropertyList[0] = 1;
    v.m_FaceTableCount = v.m_EdgeTableCount = 1;
    // The centre is in metres like the nodes, but the radius is in millimetres: nx = 316 gives
    // 0.158 and 158. Code that combines them has to scale by 1000 first.
    v.m_MeshCentreX = nx * 1e-3 / 2;
    v.m_MeshCentreY = ny * 1e-3 / 2;
    v.m_MeshRadius = std::max(nx, ny) / 2.0;
    v.m_ModelScale = v.m_MeshRadius;
    v.m_MeshMode = -2;
    // Selects the slot that the node loop filled; the limits below are the range of x in metres.
    v.m_ResultIndex = 5;
    v.m_ResultMin[5] = 0;
    v.m_ResultMax[5] = nx * 1e-3;
}

// Times one whole frame. glFinish lies inside the timed span because GL calls may return before
// the drawing is done; without it only the submission would be measured.
double frame_ms(BenchView& v, ViewGL& gl)
{
    auto t0 = std::chrono::steady_clock::now();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SceneProjection(v, kWidth, kHeight);
    RenderScene(v, gl, 0);
    glFinish();
    return ms_since(t0);
}

// Median of n frames of fn, after two frames that are not counted.
template <class Fn>
double median_ms(int n, Fn fn)
{
    // These two results are dropped, but the calls still advance any state that fn keeps, such as
    // the hover step.
    fn();
    fn();
    std::vector<double> t;
    for (int k = 0; k < n; ++k)
        t.push_back(fn());
    std::sort(t.begin(), t.end());
    // The middle value for odd n, the upper of the two middle ones for even n; n must be at least
    // 1.
    return t[t.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> sizes;
    for (int a = 1; a < argc; ++a)
        sizes.push_back(std::atol(argv[a]));
    if (sizes.empty())
        sizes = {100000, 1000000};
    // Set before the application object exists, as Qt requires on some platforms.
    QSurfaceFormat::setDefaultFormat(gui_view_format());
    QGuiApplication app(argc, argv);
    QOpenGLContext context;
    context.setFormat(gui_view_format());
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    // The surface must exist before the context can be made current on it.
    surface.create();
    if (!context.create() || !context.makeCurrent(&surface)) {
        std::fprintf(stderr, "selka_bench_view: no GL context\n");
        return 1;
    }
    QOpenGLFramebufferObjectFormat fbo_format;
    // A Qt frame buffer object has no depth attachment by default, and the depth test enabled
    // below needs one.
    fbo_format.setAttachment(QOpenGLFramebufferObject::Depth);
    QOpenGLFramebufferObject fbo(kWidth, kHeight, fbo_format);
    // Stays bound for the whole run, so all the timed drawing lands here and nothing waits for a
    // screen refresh.
    fbo.bind();
    glViewport(0, 0, kWidth, kHeight);
    glEnable(GL_DEPTH_TEST);
    QOpenGLExtraFunctions* f = context.extraFunctions();
    std::printf("# renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("# %d x %d frame buffer; ms: median of the frames. replay: the whole frame from its lists;\n"
                "# hover: a frame whose node and element layers are rebuilt; contour: the contour's list\n"
                "# alone; vbo: the same triangles and colours from one vertex buffer (glDrawArrays)\n",
                kWidth, kHeight);
    std::printf("%10s %9s %9s %10s %9s %10s %9s %11s %12s %9s %8s\n", "triangles", "nodes",
                "first_ms", "replay_ms", "hover_ms", "contour_ms", "vbo_ms", "contour/vbo",
                "hover/replay", "lists_MB", "peak_MB");
    for (long wanted : sizes) {
        // The strip is about twice as long as high, and rounding down makes it slightly smaller
        // than asked: 100000 gives nx = 316, ny = 158 and 99856 triangles. The table prints the
        // real count. A count of 0 still gives one square.
        int nx = std::max(1, static_cast<int>(std::sqrt(wanted)));
        int ny = std::max(1, static_cast<int>(wanted / 2 / nx));
        double before = peak_mb();
        BenchView v;
        v.CreateModel();
        strip(v, nx, ny);
        ViewSizeSet(v, kWidth, kHeight);
        // Taken before the first frame, so that the growth during that frame can be put down to
        // the lists. After a larger size in the same run the peak may not move, and both figures
        // then read low.
        double mesh_mb = peak_mb() - before;
        ViewGL gl;
        // A fresh ViewGL for each size means that the first frame has to compile its lists again.
        // This needs the current context.
        ViewGLCreate(gl);
        double first = frame_ms(v, gl);
        double after_lists = peak_mb();
        // Both counts are odd, so the median is a measured frame.
        int reps = wanted > 300000 ? 5 : 15;
        double replay = median_ms(reps, [&] { return frame_ms(v, gl); });
        v.m_NodeResult = v.m_ElementResult = 1;
        long step = 0;
        double hover = median_ms(reps, [&] {
            // Large strides move the mouse far across the mesh between frames. With 50403 nodes,
            // step 1 gives node 7919 and step 7 gives 55433 - 50403 = 5030.
            v.m_HoverNode = (step * 7919) % v.m_NodeCount;
            // The step advances here, after the node has used it, so node and element belong to
            // the same step.
            v.m_HoverElement = (step++ * 104729) % v.m_ElementCount;
            return frame_ms(v, gl);
        });
        v.m_NodeResult = v.m_ElementResult = 0;
        // The contour's list alone, as the vertex buffer draws it.
        double contour = median_ms(reps, [&] {
            auto t0 = std::chrono::steady_clock::now();
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            SceneProjection(v, kWidth, kHeight);
            glShadeModel(GL_SMOOTH);
            // Relies on the list compiled by the frames above, so this measurement can't come
            // before them. Clearing, projection and glFinish are timed as in frame_ms.
            glCallList(gl.list_id[62]);
            glFinish();
            return ms_since(t0);
        });

        // The same triangles from one vertex buffer: positions and colours.
        std::vector<float> data;
        const PropertyTable<FreeFaceEntry>& faces = v.m_FreeFaces[0];
        // Seven floats a corner, three for position and four for colour, with no corners shared
        // between triangles: 99856 triangles take 2096976 floats.
        data.reserve(static_cast<std::size_t>(faces.last + 1) * 3 * 7);
        double r0 = v.m_MeshRadius;
        for (long p = 0; p <= faces.last; ++p)
            for (int k = 0; k < 3; ++k) {
                const MeshNode& n = v.m_MeshNodes.at(faces.table.at(p).nodes[k]);
                double r = 0, g = 0, b = 0;
                ColourMap(n.result_counts[5], r, g, b);
                // Millimetres from the centre, divided by the radius: at nx = 316 the right end is
                // (316 - 158) / 158 = 1, so the longer side spans -1 to 1.
                data.insert(data.end(), {float((1000 * n.x - 1000 * v.m_MeshCentreX) / r0),
                                         float((1000 * n.y - 1000 * v.m_MeshCentreY) / r0), 0.0f,
                                         float(r), float(g), float(b), 1.0f});
            }
        GLuint buffer = 0;
        f->glGenBuffers(1, &buffer);
        f->glBindBuffer(GL_ARRAY_BUFFER, buffer);
        f->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                        data.data(), GL_STATIC_DRAW);
        // Must be taken before the swap below empties the vector.
        GLsizei count = static_cast<GLsizei>(data.size() / 7);
        // glBufferData has made its own copy, so the vector's memory is released; clear() would
        // keep the capacity.
        std::vector<float>().swap(data);
        double vbo = median_ms(reps, [&] {
            auto t0 = std::chrono::steady_clock::now();
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            SceneProjection(v, kWidth, kHeight);
            glShadeModel(GL_SMOOTH);
            glEnable(GL_BLEND);
            // With an alpha of 1 the result is the plain source colour.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_COLOR_ARRAY);
            // While a buffer is bound, the pointers are byte offsets into it: positions start at
            // 0, colours at 12, and a vertex takes 28 bytes.
            glVertexPointer(3, GL_FLOAT, 7 * sizeof(float), nullptr);
            glColorPointer(4, GL_FLOAT, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
            glDrawArrays(GL_TRIANGLES, 0, count);
            glDisableClientState(GL_VERTEX_ARRAY);
            glDisableClientState(GL_COLOR_ARRAY);
            glDisable(GL_BLEND);
            glFinish();
            return ms_since(t0);
        });
        f->glBindBuffer(GL_ARRAY_BUFFER, 0);
        f->glDeleteBuffers(1, &buffer);
        std::printf("%10ld %9ld %9.1f %10.1f %9.1f %10.1f %9.1f %11.2f %12.2f %9.0f %8.0f\n",
                    v.m_ElementCount, v.m_NodeCount, first, replay, hover, contour, vbo,
                    contour / vbo, hover / replay, after_lists - before - mesh_mb, peak_mb());
        // Shows each finished row at once, even when the output goes to a file or a pipe.
        std::fflush(stdout);
        // Released while the context is still current, before the next size creates its own.
        ViewGLRelease(gl);
    }
    context.doneCurrent();
    return 0;
}

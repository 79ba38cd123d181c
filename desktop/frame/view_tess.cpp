// The tessellator of filled surfaces and glyph outlines. Its output goes
// into a buffer first, so that a polygon the tessellator gives up on is
// left unfilled instead of half drawn.
#include "view_gl.hpp"

namespace {

using Callback = void(GLAPIENTRY*)();

void GLAPIENTRY tess_begin(GLenum kind, void* data)
{
    auto* t = static_cast<ViewTess*>(data);
    int first = static_cast<int>(t->out_->vertices.size());
    t->out_->runs.push_back({kind, first, 0});
}

void GLAPIENTRY tess_vertex(void* vertex, void* data)
{
    auto* t = static_cast<ViewTess*>(data);
    if (t->out_->runs.empty())
        return;
    t->out_->vertices.push_back(*static_cast<const TessVertex*>(vertex));
    ++t->out_->runs.back().count;
}

void GLAPIENTRY tess_end(void*) {}

void GLAPIENTRY tess_error(GLenum code, void* data) { static_cast<ViewTess*>(data)->failed(code); }

// A new vertex where edges cross or touch, kept until the polygon ends.
void GLAPIENTRY tess_combine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data)
{
    auto* t = static_cast<ViewTess*>(data);
    t->combined_.push_back({coords[0], coords[1], coords[2]});
    *out = &t->combined_.back();
}

}  // namespace

ViewTess::ViewTess()
{
    tess_ = gluNewTess();
    if (!tess_)
        return;
    gluTessCallback(tess_, GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(tess_begin));
    gluTessCallback(tess_, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(tess_vertex));
    gluTessCallback(tess_, GLU_TESS_END_DATA, reinterpret_cast<Callback>(tess_end));
    gluTessCallback(tess_, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(tess_error));
    gluTessCallback(tess_, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(tess_combine));
    gluTessNormal(tess_, 0, 0, 1);
}

ViewTess::~ViewTess()
{
    if (tess_)
        gluDeleteTess(tess_);
}

void ViewTess::failed(GLenum)
{
    failed_ = true;
    if (errors_++ == 0 && on_first_error)
        on_first_error();
}

bool ViewTess::Fill(const std::vector<std::vector<TessVertex>>& contours, TessOutput& out,
                    GLenum winding)
{
    out.clear();
    if (!tess_)
        return false;
    out_ = &out;
    failed_ = false;
    combined_.clear();
    gluTessProperty(tess_, GLU_TESS_WINDING_RULE, winding);
    // The tessellator keeps pointers to the coordinates until the polygon
    // ends; the contours outlive the call.
    gluTessBeginPolygon(tess_, this);
    for (const auto& contour : contours) {
        gluTessBeginContour(tess_);
        for (const TessVertex& v : contour)
            gluTessVertex(tess_, const_cast<GLdouble*>(v.data()),
                          const_cast<TessVertex*>(&v));
        gluTessEndContour(tess_);
    }
    gluTessEndPolygon(tess_);
    out_ = nullptr;
    combined_.clear();
    if (failed_)
        out.clear();
    return !failed_;
}

void TessEmit(const TessOutput& out)
{
    for (const TessOutput::Run& run : out.runs) {
        glBegin(run.kind);
        for (int i = run.first; i < run.first + run.count; ++i)
            glVertex3dv(out.vertices[i].data());
        glEnd();
    }
}

// Helpers the scene's layer files share.
#pragma once

#include <array>

#include "view_render.hpp"

// Compiles build into the slot's list while the slot is stale, then
// replays the list (draws directly when the context gave no lists).
template <class Build>
void RenderLayer(ViewModel& v, ViewGL& gl, int slot, Build build)
{
    GLuint id = gl.list_id[slot];
    if (id == 0) {
        build();
        return;
    }
    if (!v.m_ListValid[slot]) {
        glNewList(id, GL_COMPILE);
        build();
        glEndList();
        v.m_ListValid[slot] = 1;
    }
    glCallList(id);
}

// A hover layer rebuilt at every frame that looks it up: drawn directly,
// since compiling a new list per frame costs more than the drawing (the
// GL may move every list's vertex store to make room).
template <class Build>
void RenderHoverLayer(ViewModel& v, int slot, Build build)
{
    build();
    v.m_ListValid[slot] = 1;
}

// The window's black background (the dark colour column of the layers).
inline bool SceneDark(const ViewModel& v, int print) { return !v.m_WhiteBack && !print; }

// Visible half-extent.
double SceneHalf(const ViewModel& v);
// Window position in pixels of (x, y, z) under the matrices in force, and
// the viewport where asked.
std::array<double, 2> WindowPoint(double x, double y, double z, std::array<GLint, 4>* viewport = nullptr);
// Screen-fixed frame: the eye without pan or orientation, scaled so that
// one unit is 2h * aspect / 6 times fx (x) and fy (y). Pops with glPopMatrix.
void ScreenFixedPush(const ViewModel& v, double fx, double fy);

// Model layers (points, lines, surfaces, numbers) and the mesh and result
// layers.
void RenderModel(ViewModel& v, ViewGL& gl, int print);
void RenderMesh(ViewModel& v, ViewGL& gl, int print);
void RenderResult(ViewModel& v, ViewGL& gl, int print);

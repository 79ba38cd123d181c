// One frame of the view into the current GL context: the projection, the
// corner texts, frame cube, ruler, axis symbol, and the busy screen, the
// model, the mesh or the results, each layer cached in its display list.
#pragma once

#include "view_gl.hpp"
#include "view_model.hpp"

// Projection and the panned eye of a window of width by height pixels.
void SceneProjection(const ViewModel& v, int width, int height);
// Draws the scene (print 1: printing colours on white); 1.
int RenderScene(ViewModel& v, ViewGL& gl, int print);

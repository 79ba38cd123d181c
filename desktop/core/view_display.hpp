// The view's camera and display choices, and the display state a load
// sets aside so that undoing it brings the old view back.
#pragma once

#include <array>

#include "mesh_records.hpp"
#include "record_store.hpp"

// Camera and display choices of the view.
struct ViewCamera {
    std::array<double, 4> rotation{0, 0, 0, 1};    // trackball quaternion
    std::array<double, 16> rotation_matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<double, 3> offset{};                // view offsets x, y, z
    double zoom_distance = 2.0;
    double perspective = 0.59999996f;              // the single-precision 0.6
    int orthographic = 1;                          // 1 orthographic, 0 perspective
    int background = 0;                            // 0 black, 1 white
    std::array<int, 2> mesh_options{};
    int property_selection = 0;                    // 0 all, p: list position p - 1
    int single_property = 0;
    std::array<int, 2> plane_index{};              // plane sign, plane combo entry
    // Projection half-width before the window's aspect: zoom distance times
    // (1.5 - perspective) in single precision, 1.80000008 after a reset.
    float view_half = 1.80000008f;
    std::array<double, 3> eye{0, 0, 22};
    std::array<float, 4> clear_colour{0, 0, 0, 0};
};

// What a load backs up of the view besides the records.
struct ViewDisplayState {
    ViewCamera camera;
    int mesh_mode = -1;
    std::array<int, 3> aspect{1, 1, 1};
    StoreMark points, lines, surfaces;
    double half_size = 1, centre_x = 0, centre_y = 0;
    double min_x = -1, max_x = 1, min_y = -1, max_y = 1;
    long node_count = 0, element_count = 0;
    MeshPos node_last = kNoMeshPos, element_last = kNoMeshPos;
    std::array<double, 10> mesh_extents{};    // min, max x y z, centre x y z, half-size
    int mesh_kind = 0;
    int mesh_mode_saved = 0;
    std::array<int, kMeshProperties> property_list{};
    int property_count = 0;
};

/*
 * Computes the centre of each finite element as a weighted sum of its nodes' coordinates. The node
 * table is loaded whole, then the element records are read one at a time, checked, averaged and
 * written in the same order, until a record numbered 0 is passed on as the output's end marker.
 * The weights depend on the element type alone and can be asked for without any file.
 */
#include "model/felm_cntr.hpp"

#include <vector>

#include "elemlib/gauss_rules.hpp"
#include "elemlib/shape_2d.hpp"
#include "elemlib/shape_3d.hpp"
#include "log_lines.hpp"
#include "model/felm_cntr_record.hpp"
#include "model/felms_record.hpp"
#include "model/node_coords.hpp"
#include "struct_io.hpp"

namespace {

// Fills the first n weights with the same value, the rest with 0.
void uniform(double weight[20], int n, double value)
{
    for (int i = 0; i < t_felm_max_nodes; ++i)
        weight[i] = i < n ? value : 0.0;
}

} // namespace

int t_felm_cntr_weights(int type, double weight[20])
{
    // One row each, for the one-point rules; the point's coordinates are taken from index 1 on.
    double plane[1][3];
    double solid[1][4];
    switch (type) {
    case 203:
        t_gauss_tria(plane, 1);
        t_shape_tria3(plane[0][1], plane[0][2], weight);
        return 3;
    case 204:
        t_gauss_quad(plane, 1);
        t_shape_quad4(plane[0][1], plane[0][2], weight);
        return 4;
    case 206:
        // The quadratic triangle at its centroid, as exact fractions.
        uniform(weight, 6, 4.0 / 9.0);
        // Corners come first and follow L(2L - 1) at L = 1/3, which is -1/9; the midside nodes
        // keep 4/9. The sum is 3 * 4/9 - 3 * 1/9 = 1.
        for (int i = 0; i < 3; ++i)
            weight[i] = -1.0 / 9.0;
        return 6;
    case 208:
        t_gauss_quad(plane, 1);
        t_shape_quad8(plane[0][1], plane[0][2], weight);
        return 8;
    case 304:
        t_gauss_tetra(solid, 1);
        t_shape_tetra4(solid[0][1], solid[0][2], solid[0][3], weight);
        return 4;
    case 305:
        // Halfway up the axis: each base corner 1/8, the apex 1/2.
        uniform(weight, 4, 0.125);
        // Set after the fill, which clears this entry; 4 * 1/8 + 1/2 = 1.
        weight[4] = 0.5;
        return 5;
    case 306:
        uniform(weight, 6, 1.0 / 6.0);
        return 6;
    case 308:
        t_gauss_hexa(solid, 1);
        t_shape_hexa8(solid[0][1], solid[0][2], solid[0][3], weight);
        return 8;
    case 310:
        t_gauss_tetra(solid, 1);
        t_shape_tetra10(solid[0][1], solid[0][2], solid[0][3], weight);
        return 10;
    case 315:
        t_gauss_wedge(solid, 1);
        t_shape_wedge15(solid[0][1], solid[0][2], solid[0][3], weight);
        return 15;
    case 320:
        t_gauss_hexa(solid, 1);
        t_shape_hexa20(solid[0][1], solid[0][2], solid[0][3], weight);
        return 20;
    default:
        uniform(weight, 0, 0.0);
        return 0;
    }
}

void t_set_felm_cntr(cntl c, FILE* nodes_struct, FILE* felms_struct, FILE* felm_cntr,
                     FILE* log, t_felm_type_set set)
{
    t_log_in_func(log, "t_set_felm_cntr");
    t_table<t_xyz> ggg;
    t_alloc_node_coords(ggg, c, log);
    t_rd_node_coords(ggg, c, nodes_struct, log);

    // The end marker uses up one of the maxfelm reads: a list without it among them falls out of
    // the loop into the failure below.
    for (int count = 0; count < c.maxfelm; ++count) {
        t_felms elm{};
        if (!t_read_felms(felms_struct, elm))
            t_fail_struct_io(log, "t-felms-struct.tmp", "r");
        if (elm.noe == 0) {
            if (!t_write_i32(felm_cntr, 0))
                t_fail_struct_io(log, "t-felm-cntr.tmp", "w3");
            return;
        }
        if (elm.noe < 0 || elm.noe > c.maxfelm)
            t_fail(log, "      Error. finite element no. over the limit.\n");
        // The run's set decides here: a type it gives no nodes is refused even if
        // t_felm_cntr_weights knows it.
        if (t_felm_node_count(elm.type, set) == 0)
            t_fail(log,
                   "      Error. finite element type no. is illegal.\n"
                   "             noe = %d \n",
                   elm.noe);

        double weight[t_felm_max_nodes];
        int n = t_felm_cntr_weights(elm.type, weight);
        double xyz[3] = {0.0, 0.0, 0.0};
        for (int i = 0; i < n; ++i) {
            // The list may come from an earlier run: every number is checked
            // before it indexes the coordinate table.
            const t_xyz& node = t_node_coords_of(ggg, elm.node[i], log);
            for (int k = 0; k < 3; ++k)
                xyz[k] += weight[i] * node[k];
        }
        // Integer division, so every type from 200 to 299 is plane and its nodes' z is dropped.
        if (elm.type / 100 == 2)
            xyz[2] = 0.0;

        t_felm_cntr rec{elm.noe, xyz[0], xyz[1], xyz[2]};
        t_felm_cntr_io io = t_write_felm_cntr(felm_cntr, rec);
        if (io == t_felm_cntr_io::noe)
            t_fail_struct_io(log, "t-felm-cntr.tmp", "w1");
        if (io == t_felm_cntr_io::coords)
            t_fail_struct_io(log, "t-felm-cntr.tmp", "w2");
    }
    t_fail_no_end_data(log, "t-felms-struct.tmp", "noe", "maxfelm");
}

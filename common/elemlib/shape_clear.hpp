// Clearing of the fixed-size shape arrays, so that slots beyond an
// element's node count read 0 and one buffer serves every element type.
#pragma once

inline constexpr int t_elem_max_nodes = 20;

// shape: output, 20 values set to 0.
inline void t_clear_shape(double shape[20])
{
    for (int i = 0; i < t_elem_max_nodes; ++i)
        shape[i] = 0.0;
}

// dshape: output, 20 x 3 values set to 0.
inline void t_clear_dshape(double dshape[20][3])
{
    for (int i = 0; i < t_elem_max_nodes; ++i)
        for (int k = 0; k < 3; ++k)
            dshape[i][k] = 0.0;
}

// Writes small models as the pre-processor's text inputs, for end-to-end
// tests of the solver roads.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "work_folder.hpp"

namespace selka_test {

struct ModelNode {
    int nog;
    double x, y;
};

struct ModelElem {
    int noe, type, nop;
    std::vector<int> nodes;
};

// One material of the property text: mu' (mu'' 0), sigma and a source
// current density J0 (amplitude, phase in degrees) along z.
struct ModelProp {
    int nop;
    int iswtv = 0;   // B-H table number, 0 for a linear material
    double mu = 4.0e-7 * 3.1415926;
    double sigma = 0.0;
    double j0 = 0.0;
    double j0_phase = 0.0;
    // Scalar analysis: the material coefficient is `tcoef`; `q` and `cap`
    // are the second and third values of its line 2.
    double tcoef = 1.0;
    double q = 0.0;
    double cap = 0.0;
};

// A fixed node value (amplitude, phase); with noi > 0 a dependency.
struct ModelFix {
    int nog;
    double amp, phase;
    int noi = 0;
    double acoef = 1.0;
};

struct Model {
    std::vector<ModelNode> nodes;
    std::vector<ModelElem> elems;
    std::vector<ModelProp> props;
    std::vector<ModelFix> fixes;
};

// A structured strip of nx by ny four-node quadrilaterals over
// [x0, x0 + lx] x [0, ly], nodes numbered row by row from 1, all of property 1.
Model strip_model(int nx, int ny, double x0, double lx, double ly);

// A structured mesh of elements of type 203, 204, 206 or 208 over
// [x0, x0 + lx] x [0, ly], nx by ny cells, all of property 1. Each cell is one
// quadrilateral or two triangles; quadratic elements put their mid-side
// nodes on a grid twice as fine (numbered row by row from 1, the unused
// cell centres of 208 left out). With distort > 0 the interior cell corners
// move by up to distort times the cell size; edges stay straight, the
// mid-side nodes at their midpoints.
Model grid_model(int type, int nx, int ny, double x0, double lx, double ly, double distort = 0.0);

// Node numbers of a grid_model on its boundary.
std::vector<int> boundary_nodes(const Model& m, double x0, double lx, double ly);

// "sc-belm-struct.tmp": one convection line (type 102 or 103) per entry of
// lines, with heat-transfer coefficient h and ambient value t_inf, then the
// end record.
void write_sc_belm(const WorkFolder& wf, const std::vector<std::vector<int>>& lines, double h,
                   double t_inf);

// "at-npresl-struct.tmp" or "sc-npresl-struct.tmp": the previous value of
// every node of m from value(x, y), then the end record.
void write_npresl(const WorkFolder& wf, const std::string& name, const Model& m,
                  const std::function<double(double, double)>& value);

// "t-lcs-data.txt", "t-node-data.txt", "t-felm-data.txt".
void write_mesh(const WorkFolder& wf, const Model& m);
// The property and fixed-condition texts of one analysis kind, prefix "as",
// "at" or "sc", each in its own line forms.
void write_props_and_fixc(const WorkFolder& wf, const Model& m, const std::string& prefix);

// Limits large enough for the model: maxnog, maxfelm, maxprp.
int model_maxnog(const Model& m);
int model_maxfelm(const Model& m);

} // namespace selka_test

// What modelprep holds in memory: the analysis table of "Ana.csv", the
// material tables of "Prop.csv", the mesh of "Model.msh" (lengths in
// millimetres as read) and every value the outputs take, all computed
// before the first output is written.
#pragma once

#include <string>
#include <vector>

#include "cntl.hpp"

// Bounds of the tables; input beyond them ends the run.
constexpr int mp_max_regions = 100;
constexpr int mp_max_materials = 100;
constexpr int mp_max_columns = 100;
constexpr int mp_max_bh_rows = 100;
constexpr int mp_max_segments = 1000;
constexpr std::size_t mp_max_name = 4;
// A net coil current up to this part of the coils' currents summed in size
// is the rounding of typed values (five digits of J0), not a missing return.
constexpr double mp_net_current_rounding = 1e-4;
// Absolute zero in degrees Celsius: no temperature lies below it.
constexpr double mp_absolute_zero = -273.15;
// The solvers take a time step up to their zero tolerance for none (the
// steady state in its place); "t-cntl-data.txt" asks for its default.
constexpr double mp_least_time_step = t_cntl_eps_zero_default;
// A mesh that spans less than this (mm) was most likely written in metres.
constexpr double mp_tiny_span = 0.1;
// Sizes beyond any material's that a slip of unit or digits gives (a note):
// silver conducts 6.3e7 S/m; no boundary layer passes 1e6 W/(m2 K).
constexpr double mp_sigma_note = 1e9;
constexpr double mp_htc_note = 1e6;
// A B-H table ending below this relative permeability was typed in T and A/m.
constexpr double mp_bh_units_error = 1e-2;

struct mp_region {
    std::string name;
    int mat = 0;          // material of its elements
    int mat2 = 0;         // listed, otherwise unused
    int volt = 0;         // 1: in the circuit list
    int thermal = 0;      // 1: part of the thermal model
    int coil = 0;         // coil ordinal 1, 2, ... of a region named "COIL", else 0
    int mat_idx = 0;      // index of `mat` in the material list
    int number = 0;       // as written (not used: the position is the region)
    long line = 0;        // its line of "Ana.csv"
    std::string mat_text, mat2_text;   // the material fields as typed, for the messages
    bool has_elems = false;   // an element of "Model.msh" carries it
};

struct mp_coil {
    double current = 0.0;
    double freq = 0.0;
};

struct mp_segment {
    int nstep = 0;
    double dt = 0.0;
    int heat = 0;         // 0: no heat generated in the segment
};

struct mp_analysis {
    std::string kind;     // first four characters of line 2
    std::vector<mp_region> regions;   // region index r = position + 1
    std::vector<mp_coil> coils;
    double freq = 0.0;
    std::vector<mp_segment> segments;
    double t_init = 0.0;
    double t_amb = 0.0;
    int bkind = 0;        // 1: bvalue is the heat-transfer coefficient, else emissivity
    double bvalue = 0.0;
    double ind_scale = 0.0;
    double ind_current = 0.0;
};

// A temperature column of a material.
struct mp_column {
    double temp = 0.0;
    double sigma = 0.0;   // electrical conductivity
    double kappa = 0.0;   // thermal conductivity
    double cap = 0.0;     // heat capacity
};

struct mp_material {
    int number = 0;
    long line = 0;                 // its header line of "Prop.csv" (0: none)
    std::vector<mp_column> cols;   // empty: not in "Prop.csv"
    std::vector<double> h;         // per B-H row
    std::vector<double> b;         // row-major, cols.size() per row
};

struct mp_node {
    double x = 0.0, y = 0.0;
    bool thermal = false;
    double temp = 0.0;
};

struct mp_elem {
    int type = 0;         // 203 triangle, 204 quadrilateral
    int region = 0;       // 1-based region index
    int nodes[4] = {};    // 1-based node numbers
    int nnode = 0;
    double temp = 0.0;
    int col = 0;          // temperature column of its material
    int nop = 0;          // property number written to "t-felm-data.txt"
    double heat = 0.0;    // heat source of a thermal run
};

// A heat-transfer boundary edge of the thermal model.
struct mp_bedge {
    int a = 0, b = 0;     // node numbers in the order first met
    double h = 0.0;       // heat-transfer coefficient
};

struct mp_model {
    int step = 0;
    int mode = 0;         // -1 thermal, 0 all coils, k coil k
    mp_analysis ana;
    std::vector<mp_material> mats;    // in order of first appearance
    int nmat_file = 0;                // entry count of "Prop.csv"
    long nmat_line = 0;               // the line of that count
    int maxprp_tables = 0;            // largest B-H table number
    int maxprp_cntl = 0;              // maxprp of "t-cntl-data.txt"
    int maxprp = 0;                   // raised by the property numbers
    int nelem = 0, nnode = 0;
    std::vector<mp_node> nodes;
    std::vector<mp_elem> elems;
    int far_node = 0;
    int held_node = 0;                // held at potential 0 (0: none)
    // Net coil current (A) of a run that holds a node and whose coils do not
    // sum to 0, which the held node takes back; 0 otherwise. The sum of the
    // sizes of the coil elements' currents (A) it is measured against.
    double held_net_current = 0.0;
    double held_gross_current = 0.0;
    // Electromagnetic run: per region the property numbers of its elements
    // in order of first use. Thermal run: the boundary edges.
    std::vector<std::vector<int>> props;
    std::vector<mp_bedge> edges;
    // The step's time segment (thermal mode).
    double seg_dt = 0.0, seg_time = 0.0;
    int seg_heat = 0;
    // Notes of the readers (a legal value that is likely a slip), said once
    // the outputs are written: a failed run says its error alone.
    std::vector<std::string> notes;

    bool thermal_mode() const { return mode == -1; }
    bool planar() const { return ana.kind == "2DIM"; }
    const mp_region& region_of(const mp_elem& e) const { return ana.regions[e.region - 1]; }
    const mp_material& material_of(const mp_elem& e) const { return mats[region_of(e).mat_idx]; }
    // Frequency of an electromagnetic run: the global one, or coil k's.
    double run_freq() const { return mode >= 1 ? ana.coils[mode - 1].freq : ana.freq; }
    // Current of a region in this run: a coil's own when all coils or it
    // alone carry current, else 0.
    double region_current(const mp_region& r) const
    {
        return r.coil >= 1 && (mode == 0 || mode == r.coil) ? ana.coils[r.coil - 1].current : 0.0;
    }
};

// The power-control record of one losscalc run: filled by the driver from
// "pw-cntl-data.txt" and "t-dimension-data.txt", handed by value to every
// step.
#pragma once

#include "cntl.hpp"

struct pw_cntl {
    int kind = 0;          // 0 scalar, 1 transient, 2 harmonic, 3 scalar read as current flow
    int mode = 0;          // 0 element powers, 1 totals, 2 both
    int iswtxt = 0;        // 1: convert the text inputs first
    int isw_e0vect = 0;    // 1: "pw-e0vect-struct.tmp" may replace impressed fields
    int maxfelm = 0;       // limit on element numbers and element records
    int maxprp = 0;        // limit on property and local-system numbers
    double eps_zero = t_cntl_eps_zero_default;
    int isw_prev = 0;      // 1: previous-step results (kinds 0 and 1)
    double delta_t = 0.0;  // time step (kinds 0 and 1)
    char delta_t_text[32] = {};   // the time step as it stood on line 4
    int isw_phase = 0;     // kind 2: 0 time-averaged, 1 instantaneous at `phase`
    double omega = 0.0;    // rad/s: frequency times 6.2831852
    double phase = 0.0;    // rad: degrees times `deg`
    double pi = t_cntl_pi;
    double deg = t_cntl_rad;
    int dimension = 2;     // 0 planar, 1 axisymmetric, 2 three-dimensional
    bool dimension_missing = false;   // no "t-dimension-data.txt": 2 was taken
};

// The files of an analysis kind: element, result and previous-step records,
// and the element file's name as its read errors give it.
struct pw_kind_files {
    const char* felm;
    const char* eresl;
    const char* epresl;    // nullptr: the kind has no previous step
    const char* felm_tag;
};

inline pw_kind_files pw_kind_file_names(int kind)
{
    switch (kind) {
    case 1:
        return {"at-felm-struct.tmp", "at-eresl-struct.tmp", "at-epresl-struct.tmp",
                "at-felm-struct"};
    case 2:
        return {"as-felm-struct.tmp", "as-eresl-struct.tmp", nullptr, "as-felm-struct"};
    case 0:
        return {"sc-felm-struct.tmp", "sc-eresl-struct.tmp", "sc-epresl-struct.tmp",
                "sc-felm-struct"};
    default:
        return {"sc-felm-struct.tmp", "sc-eresl-struct.tmp", nullptr, "sc-felm-struct"};
    }
}

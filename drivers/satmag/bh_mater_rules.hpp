// The linearised law B = mu H + M of one element from its B-H table: the
// isotropic rule (one table along the field or along a fixed direction) and
// the orthotropic rule (three tables along local axes, optional anisotropy
// blending), with the reference field of the anisotropy coefficients.
#pragma once

#include <cstdio>
#include <span>

#include "bh_tables.hpp"
#include "model/lcs_record.hpp"

// What the rules need of one element besides the tables.
struct bh_elem_state {
    int iter = -1;             // update index; -1 is the initial material
    int noe = 0;
    int notbl = 0;             // table number, 1..maxprp
    int harmonic = 0;          // 1: secant permeability (no offset)
    double eps = 1e-60;
    double centre[3] = {0.0, 0.0, 0.0};
    double h[3] = {0.0, 0.0, 0.0};   // solver field (zero at the initial material)
};

// The element's law.
struct bh_elem_law {
    double mu[3][3] = {};
    double m[3] = {};
};

// Per-element inputs and outputs of the orthotropic rule's side files.
struct bh_side_files {
    FILE* tableh = nullptr;     // hysteresis tables, read when the table has iswh 1
    FILE* href_org = nullptr;   // recorded reference fields, nullptr when absent
    FILE* href_tmp = nullptr;   // reference fields written back
    FILE* hys = nullptr;        // local fields of hysteresis elements
};

// Isotropic rule. dir: the property's unit direction (signed tables);
// lcs: its local system (lno < 1 for global).
bh_elem_law bh_isotropic_law(const bh_elem_state& e, const bh_table_store& s, bh_tableh& th,
                             std::span<const double, 3> dir, const t_lcs& lcs,
                             const bh_side_files& f, FILE* log);

// Orthotropic rule on the local axes of lcs (lno < 1: global axes); aniso
// is used when the table names a coefficient set.
bh_elem_law bh_orthotropic_law(const bh_elem_state& e, const bh_table_store& s, bh_tableh& th,
                               const bh_aniso_store& aniso, const t_lcs& lcs,
                               const bh_side_files& f, FILE* log);

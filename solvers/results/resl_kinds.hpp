// What tells the result steps of the three analyses apart: records, file
// names and the texts of their tables.
#pragma once

#include "felm_struct.hpp"
#include "insolv/sys_value.hpp"
#include "node_struct.hpp"
#include "resl_records.hpp"
#include "solver_frame.hpp"

// Types and texts that must agree with each other: V is complex, and so are the values in the
// as_nresl and as_eresl records. All members are types or static, so no object is needed.
struct t_resl_harmonic {
    using V = t_cplx;
    using node = as_node;
    using felm = as_felm;
    using nresl = as_nresl;
    using eresl = as_eresl;
    static constexpr const char* node_step = "eas_calc_node_resl";
    static constexpr const char* felm_step = "eas_calc_felm_resl";
    static constexpr const char* node_file = "as-node-struct.tmp";
    static constexpr const char* felm_file = "as-felm-struct.tmp";
    // The harmonic and transient kinds have this name but the scalar kind does not, so a template
    // that uses it compiles for those two only.
    static constexpr const char* propsg_file = "as-propsg-struct.tmp";
    static constexpr const char* nresl_file = "as-nresl-struct.tmp";
    static constexpr const char* eresl_file = "as-eresl-struct.tmp";
    // A function, unlike the constant texts around it, so the banner is fetched from the build
    // data when it is called.
    static const char* banner() { return t_harmsolv_build.banner; }
    static constexpr const char* notice =
        "   results of the two-dimensional time-harmonic eddy-current analysis\n";
    // [isw_dim]: planar, axisymmetric.
    static constexpr const char* node_header[2] = {
        "      nog, x, y, Az(real,imag) ... \n",
        "      nog, r, z, Atheta(real,imag) ... \n"};
    // Each element takes two lines, and within a line the real parts of three values come before
    // their imaginary parts. This is the order in which wr_row prints a complex row, so a change
    // to one needs the other.
    static constexpr const char* felm_header[2] = {
        "      noe, nop, bx, by, jez(real)  bx, by, jez(imag)/ \n"
        "                hx, hy, ez(real)   hx, hy, ez(imag) / \n",
        "      noe, nop, br, bz, jetheta(real)  br, bz, jetheta(imag)/ \n"
        "                hr, hz, etheta(real)   hr, hz, etheta(imag) / \n"};
};

// The real-valued counterpart of t_resl_harmonic, with the same member names, so that code written
// against those names can take either. With V = double a row has one group of numbers, and the
// headers name no imaginary parts.
struct t_resl_transient {
    using V = double;
    using node = at_node;
    using felm = at_felm;
    using nresl = at_nresl;
    using eresl = at_eresl;
    static constexpr const char* node_step = "eat_calc_node_resl";
    static constexpr const char* felm_step = "eat_calc_felm_resl";
    static constexpr const char* node_file = "at-node-struct.tmp";
    static constexpr const char* felm_file = "at-felm-struct.tmp";
    static constexpr const char* propsg_file = "at-propsg-struct.tmp";
    static constexpr const char* nresl_file = "at-nresl-struct.tmp";
    static constexpr const char* eresl_file = "at-eresl-struct.tmp";
    static const char* banner() { return t_transolv_build.banner; }
    static constexpr const char* notice =
        "   results of the two-dimensional transient eddy-current analysis\n";
    // Index 0 holds the planar names and index 1 the axisymmetric ones, as t_resl_dim returns
    // them.
    static constexpr const char* node_header[2] = {"      nog, x, y, Az ... \n",
                                                   "      nog, r, z, Atheta ... \n"};
    // The slash marks the end of a printed row: flux density with current density first, then
    // field strength with electric field.
    static constexpr const char* felm_header[2] = {
        "      noe, nop, bx, by, jz / hx, hy, ez / \n",
        "      noe, nop, br, bz, jtheta / hr, hz, etheta / \n"};
};

// Also real, but its element record holds only B and H, without current density or electric field.
// sc_nresl is an alias of at_nresl, so overloads cannot tell the node results of these two kinds
// apart.
struct t_resl_scalar {
    using V = double;
    using node = sc_node;
    using felm = sc_felm;
    using nresl = sc_nresl;
    using eresl = sc_eresl;
    static constexpr const char* node_step = "esc_calc_node_resl";
    static constexpr const char* felm_step = "esc_calc_felm_resl";
    static constexpr const char* node_file = "sc-node-struct.tmp";
    static constexpr const char* felm_file = "sc-felm-struct.tmp";
    // Only this kind names an h0vect file, and it has no propsg_file.
    static constexpr const char* h0vect_file = "sc-h0vect-struct.tmp";
    static constexpr const char* nresl_file = "sc-nresl-struct.tmp";
    static constexpr const char* eresl_file = "sc-eresl-struct.tmp";
    static const char* banner() { return t_potsolv_build.banner; }
    static constexpr const char* notice =
        "   results of the two-dimensional scalar-potential analysis\n";
    static constexpr const char* node_header[2] = {"      nog, x, y, fai ... \n",
                                                   "      nog, r, z, fai ... \n"};
    // Two values per row instead of three, so the element lines have to be written with n = 2.
    static constexpr const char* felm_header[2] = {"      noe, nop, bx, by / hx, hy ... \n",
                                                   "      noe, nop, br, bz / hr, hz ... \n"};
};

// Index of the header texts: 1 for the axisymmetric model, 0 otherwise.
inline int t_resl_dim(const cntl& c)
{
    // Any isw_dim other than 1 maps to 0, so the result always fits the two-entry header arrays.
    return c.isw_dim == 1 ? 1 : 0;
}

// The titles carry their own empty line, because t_wr_resl_head puts nothing between title and
// column header.
inline constexpr const char* t_resl_node_title = "    === nodal results ===\n\n";
inline constexpr const char* t_resl_felm_title = "    === element results ===\n\n";

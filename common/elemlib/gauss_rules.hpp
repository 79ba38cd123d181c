// Gauss rules of the six reference shapes.
//
// A rule is an array of rows, one per point: the weight first, then the
// point's reference coordinates (line: w, xi; quadrilateral and triangle:
// w, xi, eta; hexahedron, wedge, tetrahedron: w, xi, eta, zeta). The weights
// sum to the reference measure: 2, 4, 0.5, 8, 1 and 1/6.
// An unsupported point count leaves the array untouched.
#pragma once

// Hexahedron, 1 or 8 points. gauss: output, ngauss rows.
void t_gauss_hexa(double gauss[][4], int ngauss);

// Wedge, 1 or 6 points. gauss: output, ngauss rows.
void t_gauss_wedge(double gauss[][4], int ngauss);

// Tetrahedron, 1 or 4 points. gauss: output, ngauss rows.
void t_gauss_tetra(double gauss[][4], int ngauss);

// Quadrilateral, 1 or 4 points (xi varies fastest). gauss: output, ngauss rows.
void t_gauss_quad(double gauss[][3], int ngauss);

// Triangle in area coordinates, 1 or 3 points. gauss: output, ngauss rows.
void t_gauss_tria(double gauss[][3], int ngauss);

// Line, 1 or 2 points. gauss: output, ngauss rows.
void t_gauss_line(double gauss[][2], int ngauss);

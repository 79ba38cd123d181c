/*
 * Binds the shared check, numbering and matrix-index templates to the three analyses, choosing for
 * each its number type or node record, its numbering rules and the step name. The harmonic steps
 * compute with complex values, the transient and scalar ones with double. The node file that a
 * numbering step writes is the one the index step of the same analysis reads, so the numbering has
 * to come first.
 */
#include "numbering_steps.hpp"

#include <complex>

#include "node_numbering.hpp"
#include "node_struct.hpp"
#include "set_matrix_index.hpp"

using cplx = std::complex<double>;

void eas_check_node_data(cntl c, FILE* nodes, FILE* felms, FILE* belm, FILE* log)
{
    t_check_node_data<cplx>(c, t_numb_harmonic, "eas_check_node_data", nodes, felms, belm, log);
}

void eat_check_node_data(cntl c, FILE* nodes, FILE* felms, FILE* belm, FILE* log)
{
    t_check_node_data<double>(c, t_numb_transient, "eat_check_node_data", nodes, felms, belm,
                              log);
}

void eas_set_node_struct(cntl c, FILE* nodes, FILE* felms, FILE* fixc, FILE* out, FILE* log)
{
    // The nullptr fills the place of the boundary element file, which only the scalar numbering
    // hands over.
    t_set_node_struct<cplx>(c, t_numb_harmonic, "eas_set_node_struct", nodes, felms, fixc,
                            nullptr, out, log);
}

void eat_set_node_struct(cntl c, FILE* nodes, FILE* felms, FILE* fixc, FILE* out, FILE* log)
{
    t_set_node_struct<double>(c, t_numb_transient, "eat_set_node_struct", nodes, felms, fixc,
                              nullptr, out, log);
}

void esc_set_node_struct(cntl c, FILE* nodes, FILE* felms, FILE* fixc, FILE* belm, FILE* out,
                         FILE* log)
{
    t_set_node_struct<double>(c, t_numb_scalar, "esc_set_node_struct", nodes, felms, fixc, belm,
                              out, log);
}

void eas_set_matrix_index(cntl c, FILE* nodes, FILE* felms, FILE* index, FILE* log)
{
    t_set_matrix_index<as_node>(c, "eas_set_matrix_index", "as-node-struct.tmp", nodes, felms,
                                index, log);
}

void eat_set_matrix_index(cntl c, FILE* nodes, FILE* felms, FILE* index, FILE* log)
{
    t_set_matrix_index<at_node>(c, "eat_set_matrix_index", "at-node-struct.tmp", nodes, felms,
                                index, log);
}

void esc_set_matrix_index(cntl c, FILE* nodes, FILE* felms, FILE* index, FILE* log)
{
    // sc_node is an alias of at_node, so this uses the same instantiation as the transient step.
    t_set_matrix_index<sc_node>(c, "esc_set_matrix_index", "sc-node-struct.tmp", nodes, felms,
                                index, log);
}

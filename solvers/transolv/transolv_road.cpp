/*
 * Carries out one analysis as a fixed sequence of steps that share the control record c and one
 * log. Switches in c decide whether the text input is read and the unknowns are numbered; the
 * remaining steps run every time. Element records come before the matrix, the matrix before the
 * solves, and the results last.
 */
#include "transolv_road.hpp"

#include "model_steps.hpp"
#include "props/props_steps.hpp"
#include "road_steps.hpp"
#include "assembly_steps.hpp"
#include "circuit_steps.hpp"
#include "result_steps.hpp"
#include "solve_steps.hpp"
#include "solver_frame.hpp"

int transolv_run(bool library_build)
{
    cntl c;
    FILE* log = t_frame_open(t_transolv_build, c, library_build);

    if (c.iswtxt == 1) {
        t_road_rd_model_data(c, log);
        t_run_text_step(c, "at_rd_prop_data", at_rd_prop_data, "at-prop-data.txt",
                        "at-prop-struct.tmp", log);
        t_run_text_step(c, "at_rd_fixc_data", at_rd_fixc_data, "at-fixc-data.txt",
                        "at-fixc-data.tmp", log);
    }

    // Stays outside the iswtxt branch because the matrix, the unit-source solves and the result
    // steps take nvolte even when no text is read.
    const int nvolte = t_road_circuit_counts(c, log);

    if (c.iswnumb == 1) {
        // The unknown numbering and the matrix index come first.
        eat_road_numbering(c, log);
        t_road_set_felm_cntr(c, log);
    }
    t_frame_take_control(t_transolv_build);

    // The element records, from the properties and the element centres.
    eat_road_felm_struct(c, log);

    t_road_check_npresl_at(c, log);
    t_road_calc_fem_matrix_at(c, nvolte, log);
    t_run_main_solve(c, t_solve_road::transient, log);
    t_run_unit_source_solves(c, t_solve_road::transient, nvolte, log);
    t_road_solve_voltr(c, nvolte, log);
    t_road_ch_felm_struct_voltr(c, nvolte, log);
    t_road_results_at(c, nvolte, log);

    return t_frame_close(log, t_transolv_build);
}

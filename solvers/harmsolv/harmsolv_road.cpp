/*
 * Runs one harmonic analysis as a fixed sequence of steps that share the control record and the
 * log and hand their data on through files in the current folder. Text conversion and numbering
 * depend on their switches; the steps from the element records to the results run each time. A
 * non-null entries pointer selects the library build for the frame, the circuit steps and the
 * solves.
 */
#include "harmsolv_road.hpp"

#include "model_steps.hpp"
#include "props/props_steps.hpp"
#include "road_steps.hpp"
#include "assembly_steps.hpp"
#include "circuit_steps.hpp"
#include "result_steps.hpp"
#include "solve_steps.hpp"
#include "solver_frame.hpp"

int harmsolv_run(const t_circuit_entries* entries)
{
    cntl c;
    FILE* log = t_frame_open(t_harmsolv_build, c, entries != nullptr);

    if (c.iswtxt == 1) {
        t_road_rd_model_data(c, log);
        t_run_text_step(c, "as_rd_prop_data", as_rd_prop_data, "as-prop-data.txt",
                        "as-prop-struct.tmp", log);
        t_run_text_step(c, "as_rd_fixc_data", as_rd_fixc_data, "as-fixc-data.txt",
                        "as-fixc-data.tmp", log);
    }

    t_road_prepare_circuit(entries, log);
    // Counted once and passed to the later circuit-dependent steps, which must agree on it; the
    // element results read circuit files only when it is above 0.
    const int nvolte = t_road_circuit_counts(c, log);
    t_road_circuit_matrix(c, entries, log);

    if (c.iswnumb == 1) {
        // The unknown numbering and the matrix index come first.
        eas_road_numbering(c, log);
        t_road_set_felm_cntr(c, log);
    }
    t_frame_take_control(t_harmsolv_build);

    // The element records, from the properties and the element centres.
    eas_road_felm_struct(c, log);

    const t_solve_road road =
        entries != nullptr ? t_solve_road::harmonic_library : t_solve_road::harmonic_console;

    t_road_calc_fem_matrix_as(c, nvolte, log);
    t_run_main_solve(c, road, log);
    t_run_unit_source_solves(c, road, nvolte, log);
    t_road_solve_voltc(c, nvolte, log);
    t_road_ch_felm_struct_voltc(c, nvolte, log);
    t_road_results_as(c, nvolte, log);

    return t_frame_close(log, t_harmsolv_build);
}

/*
 * Runs the static scalar-potential analysis as a console program. After the solvers are set and
 * the frame is open, the optional text conversion and numbering come first, then element records,
 * matrix, one main solve and the results. The steps share the control record and the log, and the
 * exit status comes from closing the frame.
 */
#include "case_folder.hpp"
#include "model_steps.hpp"
#include "props/props_steps.hpp"
#include "road_steps.hpp"
#include "assembly_steps.hpp"
#include "result_steps.hpp"
#include "solve_steps.hpp"
#include "mtsolv_amg.hpp"
#include "mtsolv_cgsolv.hpp"
#include "program_args.hpp"
#include "solver_frame.hpp"

namespace {

const char* const usage =
    "Two-dimensional static scalar-potential analysis (magnetostatic or heat\n"
    "conduction) of the model in the current folder: reads \"sc-cntl-data.txt\",\n"
    "\"t-dimension-data.txt\" and the model files, writes \"sc-node-resl.txt\",\n"
    "\"sc-felm-resl.txt\" and the log \"potsolv.log\".\n"
    "Takes no arguments. Files: solvers/potsolv/README.md.\n";

} // namespace

int main(int argc, char** argv)
{
    t_check_no_args(argc, argv, usage);
    t_hold_case_folder();
    // Both real-arithmetic solvers have to be set before t_run_main_solve, the one solve of this
    // program.
    t_set_library_cg_solver(t_real_mtsolv_cgsolv);
    t_set_library_amg_solver(t_real_mtsolv_amg);
    cntl c;
    FILE* log = t_frame_open(t_potsolv_build, c);

    if (c.iswtxt == 1) {
        t_road_rd_model_data(c, log);
        t_run_text_step(c, "sc_rd_prop_data", sc_rd_prop_data, "sc-prop-data.txt",
                        "sc-prop-struct.tmp", log);
        t_run_text_step(c, "sc_rd_fixc_data", sc_rd_fixc_data, "sc-fixc-data.txt",
                        "sc-fixc-data.tmp", log);
    }

    // With iswnumb other than 1 the run relies on the numbering files already in the folder, which
    // t_frame_open keeps because the run reads them.
    if (c.iswnumb == 1) {
        // The unknown numbering and the matrix index come first.
        esc_road_numbering(c, log);
        t_road_set_felm_cntr(c, log);
    }
    t_frame_take_control(t_potsolv_build);

    // The element records, from the properties and the element centres.
    esc_road_felm_struct(c, log);

    t_road_calc_fem_matrix_sc(c, log);
    t_run_main_solve(c, t_solve_road::scalar, log);
    t_road_results_sc(c, log);

    return t_frame_close(log, t_potsolv_build);
}

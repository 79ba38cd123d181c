/*
 * Opens the files of the three assembly steps, calls the step and closes them again. Inputs that
 * belong to an option are opened only when its switch in the control record is 1, and the coupling
 * files only when there are unit sources. The previous-step file is a special case: when it is
 * missing, the switch iswtrans is cleared in the caller's record and the run goes on without it.
 * In the transient road that check is a call of its own, which has to come before the assembly.
 */
#include "assembly_steps.hpp"

#include "calc_fem_matrix.hpp"
#include "log_lines.hpp"
#include "written_files.hpp"
#include "step_files.hpp"

namespace {

// Clears iswtrans when the previous-step file is missing, with its note.
bool npresl_exists(cntl& c, const char* name, FILE* log)
{
    // With the option off the file is not looked for and no note is written.
    if (c.iswtrans != 1)
        return false;
    FILE* f = t_fopen_optional(name, "rb");
    if (f == nullptr) {
        std::fprintf(log, "  Note. There isn't the file %s.\n", name);
        // c is the caller's record, so whatever uses it later sees the option as off too.
        c.iswtrans = 0;
        return false;
    }
    // The file was opened only to see that it is there; the caller opens it again for reading.
    t_close_file(f, log);
    return true;
}

// The coupling files of an eddy-current assembly, opened only with unit
// sources, in the order the step lists them.
t_volt_asm_files open_volt_files(int nvolte, const char* femdv, FILE* log)
{
    // Without unit sources the struct goes back as constructed, and its members are passed on to
    // the assembly as they are.
    t_volt_asm_files f;
    if (nvolte <= 0)
        return f;
    f.data1 = t_open_or_fail("t-volt-data1.tmp", "rb", log);
    f.data2 = t_open_or_fail("t-volt-data2.tmp", "rb", log);
    f.lcs = t_open_or_fail("t-lcs-struct.tmp", "rb", log);
    f.cntr = t_open_or_fail("t-felm-cntr.tmp", "rb", log);
    // The only output among the five, and the only name that differs between the two eddy-current
    // roads.
    f.femdv = t_open_result(femdv, "wb", log);
    return f;
}

} // namespace

void t_road_calc_fem_matrix_as(const cntl& c, int nvolte, FILE* log)
{
    t_log_func(log, "eas_calc_fem_matrix");
    // The order of opening decides which missing file is reported first, because a failed open
    // ends the run.
    FILE* node = t_open_or_fail("as-node-struct.tmp", "rb", log);
    FILE* felm = t_open_or_fail("as-felm-struct.tmp", "rb", log);
    FILE* propsg = t_open_step_file_if(c.iswpropsg == 1, "as-propsg-struct.tmp", "rb", log);
    FILE* propep = t_open_step_file_if(c.iswpropep == 1, "as-propep-struct.tmp", "rb", log);
    FILE* h0vect = t_open_step_file_if(c.iswh0vect == 1, "as-h0vect-struct.tmp", "rb", log);
    FILE* belm = t_open_step_file_if(c.iswbelm == 1, "as-belm-struct.tmp", "rb", log);
    // Written by the matrix-index step, so the numbering must have been done, in this run or an
    // earlier one.
    FILE* index = t_open_or_fail("t-matrix-index.tmp", "rb", log);
    FILE* matrix = t_open_result("t-femc-matrix.tmp", "wb", log);
    FILE* vector = t_open_result("t-femc-vector.tmp", "wb", log);
    FILE* vole = t_open_result("t-felm-vole.tmp", "wb", log);
    // With unit sources this creates "t-voltc-femdv.tmp", which the harmonic circuit solve reads
    // afterwards.
    const t_volt_asm_files v = open_volt_files(nvolte, "t-voltc-femdv.tmp", log);
    eas_calc_fem_matrix(c, node, felm, propsg, propep, h0vect, belm, index, matrix, vector,
                        vole, v.data1, v.data2, v.lcs, v.cntr, v.femdv, nvolte, log);
    t_close_step_files({node, felm, propsg, propep, h0vect, belm, index, matrix, vector, vole, v.data1,
               v.data2, v.lcs, v.cntr, v.femdv}, log);
}

void t_road_check_npresl_at(cntl& c, FILE* log)
{
    // The result is not needed here; what counts is that iswtrans may now be 0 in c.
    npresl_exists(c, "at-npresl-struct.tmp", log);
}

void t_road_calc_fem_matrix_at(const cntl& c, int nvolte, FILE* log)
{
    t_log_func(log, "eat_calc_fem_matrix");
    FILE* node = t_open_or_fail("at-node-struct.tmp", "rb", log);
    FILE* felm = t_open_or_fail("at-felm-struct.tmp", "rb", log);
    FILE* propsg = t_open_step_file_if(c.iswpropsg == 1, "at-propsg-struct.tmp", "rb", log);
    FILE* h0vect = t_open_step_file_if(c.iswh0vect == 1, "at-h0vect-struct.tmp", "rb", log);
    FILE* belm = t_open_step_file_if(c.iswbelm == 1, "at-belm-struct.tmp", "rb", log);
    // Relies on iswtrans as t_road_check_npresl_at left it: c is const here, so a missing file can
    // no longer switch the option off.
    FILE* npresl = t_open_step_file_if(c.iswtrans == 1, "at-npresl-struct.tmp", "rb", log);
    FILE* index = t_open_or_fail("t-matrix-index.tmp", "rb", log);
    FILE* matrix = t_open_result("t-femr-matrix.tmp", "wb", log);
    FILE* vector = t_open_result("t-femr-vector.tmp", "wb", log);
    FILE* vole = t_open_result("t-felm-vole.tmp", "wb", log);
    // The transient name has "voltr" where the harmonic one has "voltc"; t_road_solve_voltr reads
    // the file under this name.
    const t_volt_asm_files v = open_volt_files(nvolte, "t-voltr-femdv.tmp", log);
    eat_calc_fem_matrix(c, node, felm, propsg, h0vect, belm, npresl, index, matrix, vector,
                        vole, v.data1, v.data2, v.lcs, v.cntr, v.femdv, nvolte, log);
    t_close_step_files({node, felm, propsg, h0vect, belm, npresl, index, matrix, vector, vole, v.data1,
               v.data2, v.lcs, v.cntr, v.femdv}, log);
}

// Takes c by non-const reference because the previous-step check inside may clear iswtrans.
void t_road_calc_fem_matrix_sc(cntl& c, FILE* log)
{
    t_log_func(log, "esc_calc_fem_matrix");
    FILE* node = t_open_or_fail("sc-node-struct.tmp", "rb", log);
    FILE* felm = t_open_or_fail("sc-felm-struct.tmp", "rb", log);
    // The scalar step uses the switch iswpropsg for its propsc file; there is no switch of a
    // different name.
    FILE* propsc = t_open_step_file_if(c.iswpropsg == 1, "sc-propsc-struct.tmp", "rb", log);
    FILE* h0vect = t_open_step_file_if(c.iswh0vect == 1, "sc-h0vect-struct.tmp", "rb", log);
    FILE* belm = t_open_step_file_if(c.iswbelm == 1, "sc-belm-struct.tmp", "rb", log);
    // Checked before the assembly call below, so that the step receives c with iswtrans already
    // settled and npresl is nullptr whenever the switch is not 1.
    FILE* npresl = npresl_exists(c, "sc-npresl-struct.tmp", log)
                       ? t_open_or_fail("sc-npresl-struct.tmp", "rb", log)
                       : nullptr;
    FILE* index = t_open_or_fail("t-matrix-index.tmp", "rb", log);
    FILE* matrix = t_open_result("t-femr-matrix.tmp", "wb", log);
    FILE* vector = t_open_result("t-femr-vector.tmp", "wb", log);
    FILE* vole = t_open_result("t-felm-vole.tmp", "wb", log);
    esc_calc_fem_matrix(c, node, felm, propsc, h0vect, belm, npresl, index, matrix, vector,
                        vole, log);
    // The list must name each file opened above, the optional ones included.
    t_close_step_files({node, felm, propsc, h0vect, belm, npresl, index, matrix, vector, vole}, log);
}

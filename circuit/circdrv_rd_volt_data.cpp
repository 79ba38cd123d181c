// Reader of "t-volt-data.txt": header, properties with their branch lists,
// branches, diode tables. Every list must meet its end line within its bound,
// so a bound N admits N - 1 entries.
#include <cmath>

#include "circdrv_tables.hpp"
#include "circuit/volt_files.hpp"
#include "log_lines.hpp"
#include "param_line.hpp"

namespace {

constexpr int big = 1000000000;
constexpr double huge = 1e300;
constexpr double deg_to_rad = 0.017453292222222222;   // 3.1415926 / 180

void fail_in_volt_data(FILE* log)
{
    std::fprintf(log, "      Error. in t-volt-data.txt(r).\n");
}

// Every line is read through these, so that t.lines_read is its number.
int rd(circdrv_tables& t, t_param_line& p, FILE* in, FILE* log)
{
    ++t.lines_read;
    return p.read(in, log);
}

void rd_count(circdrv_tables& t, t_param_line& p, FILE* in, FILE* log, int count)
{
    if (rd(t, p, in, log) != count)
        t_stop_param_count(p.line, log);
}

void rd_header(circdrv_tables& t, FILE* in, FILE* log)
{
    t_param_line p;
    int n = rd(t, p, in, log);
    if (n != 1 && n != 4)
        t_stop_param_count(p.line, log);
    t.maxvlt = p.get_int_in(1, 1, big, {"circuit limit maxvlt"}, log);
    if (n == 4) {
        t.maxtdat_diod = p.get_int_in(2, 0, big, {"diode table-point limit maxtdat_diod"}, log);
        t.itermax_diod = p.get_int_in(3, 0, big, {"diode iteration limit itermax_diod"}, log);
        t.eps_diod = p.get_dbl_in(4, 0.0, huge, {"diode tolerance eps_diod"}, log);
    }
}

// One branch pair of property nop: lines a and b. Returns false at the end
// line of the list.
bool rd_prop_branch(circdrv_tables& t, int nop, FILE* in, FILE* log)
{
    t_param_line p;
    rd_count(t, p, in, log, 2);
    int novlt = p.get_int_in(1, 0, t.maxvlt, {"branch no. novlt"}, log);
    if (novlt == 0)
        return false;
    int iswjh = p.get_int_in(2, 1, 2, {"branch kind iswjh"}, log);
    const int line_a = t.lines_read;

    rd_count(t, p, in, log, 5);
    int lnon = p.get_int_in(1, 0, t.cc.maxprp, {"local system lnon"}, log);
    double nx = p.get_dbl_in(2, -huge, huge, {"direction nx"}, log);
    double ny = p.get_dbl_in(3, -huge, huge, {"direction ny"}, log);
    double nz = p.get_dbl_in(4, -huge, huge, {"direction nz"}, log);
    const t_field_name weight{"weight w", "turns/m²"};
    double w = p.get_dbl_in(5, -huge, huge, weight, log);

    if (t.cc.isw_dim < 2 && iswjh == 1) {
        // In a two-dimensional model the current runs along z.
        lnon = 0;
        nx = 0.0;
        ny = 0.0;
        nz = 1.0;
    }
    // The exact-zero tests keep a zero tolerance of 0 from letting a zero
    // vector through to the division below.
    double n2 = nx * nx + ny * ny + nz * nz;
    const bool no_weight = std::fabs(w) < t.cc.eps_zero || w == 0.0;
    if (no_weight || n2 < t.cc.eps_zero || n2 == 0.0) {
        char error[256];
        std::snprintf(error, sizeof error,
                      "      Error. norm of N vector is zero.\n"
                      "             nop = %d   novlt = %d \n"
                      "             %s is 0 or within the zero tolerance.\n",
                      nop, novlt,
                      no_weight ? "the weight w (turns/m^2)" : "the direction (nx, ny, nz)");
        // The weight is one field; the direction's three are named by the
        // lines above.
        if (no_weight)
            p.stop_field(5, weight,
                         "is 0 or within the zero tolerance (line 9 of t-cntl-data.txt)", error,
                         log);
        std::fputs(error, log);
        t_stop_at_line(p.line, log);
    }
    // Components near the top of their range overflow the sum of squares.
    double norm = std::isfinite(n2) ? std::sqrt(n2) : std::hypot(nx, ny, nz);
    double s = w / norm;
    // A huge weight over a tiny direction overflows the scaled vector.
    if (!std::isfinite(s * nx) || !std::isfinite(s * ny) || !std::isfinite(s * nz)) {
        std::fprintf(log, "      Error. in t-volt-data1.tmp(w:nvect).\n"
                          "             a value is not a finite number.\n");
        t_fail(log, "             nop = %d   novlt = %d \n", nop, novlt);
    }
    std::size_t k = t_volt_pb(t.maxvlt, nop, novlt);
    t.iswjh_prp[k] = iswjh;
    t.nvect_prp[k] = {s * nx, s * ny, s * nz, lnon, 0};
    t.iref_vlt[circdrv_at(novlt)] = 1;
    if (t.line_ref_vlt[circdrv_at(novlt)] == 0)
        t.line_ref_vlt[circdrv_at(novlt)] = line_a;
    return true;
}

void rd_props(circdrv_tables& t, FILE* in, FILE* log)
{
    for (int line = 0; line < t.cc.maxprp; ++line) {
        t_param_line p;
        rd_count(t, p, in, log, 3);
        int nop = p.get_int_in(1, 0, t.cc.maxprp, {"property no. nop"}, log);
        if (nop == 0)
            return;
        int iswvlt = p.get_int_in(2, -1, 1, {"coupling iswvlt"}, log);
        int ngrad = p.get_int_in(3, 0, t.maxvlt, {"grad group ngrad"}, log);

        circdrv_grow_props(t, nop, log);
        t.iswvlt_prp[circdrv_at(nop)] = iswvlt;
        t.line_prp[circdrv_at(nop)] = t.lines_read;
        // A three-dimensional model has no grad-phi unknown of its own here.
        if (t.cc.isw_dim < 2 && iswvlt == -1) {
            if (ngrad == 0)
                std::fprintf(log, "      Warning. ngrad=0 when iswvlt=-1.\n");
            t.ngrad_prp[circdrv_at(nop)] = ngrad;
            if (ngrad > 0)
                t.iref_grd[circdrv_at(ngrad)] = 1;
        }
        if (iswvlt != 1)
            continue;
        bool ended = false;
        for (int pair = 0; pair < t.maxvlt && !ended; ++pair)
            ended = !rd_prop_branch(t, nop, in, log);
        if (!ended) {
            std::fprintf(log, "      Error. in t-volt-data.txt(r) in nop=%d.\n", nop);
            std::fprintf(log, "             There is no end-data(novlt=0),\n");
            t_fail(log, "             or, maxvlt is too small.\n");
        }
    }
    t_fail_no_end_data(log, "t-volt-data.txt", "nop", "maxprp");
}

// One branch record: lines a and b. Returns false at the end line.
bool rd_branch(circdrv_tables& t, FILE* in, FILE* log)
{
    t_param_line p;
    rd_count(t, p, in, log, 8);
    int novlt = p.get_int_in(1, 0, t.maxvlt, {"branch no. novlt"}, log);
    if (novlt == 0) {
        t.branch_end_line = t.lines_read;
        return false;
    }
    // A second definition would count the node ends of the first one too.
    if (t.idef_vlt[circdrv_at(novlt)] != 0) {
        fail_in_volt_data(log);
        std::fprintf(log, "             volt data defined twice. novlt = %d \n", novlt);
        std::fprintf(log, "             branch %d has its record at line %d and again at line %d.\n",
                     novlt, t.line_def_vlt[circdrv_at(novlt)], t.lines_read);
        t_stop_at_line(p.line, log);
    }
    t.line_def_vlt[circdrv_at(novlt)] = t.lines_read;
    // R, L and C of a passive branch cannot be below 0, nor the coupling
    // factor (a length along z, or 2 pi; a winding's sense is its weight's
    // sign); the source, its phase and the charge take either sign.
    static const t_field_name names[t_volt_nconst] = {
        {"source voltage V", "V"}, {"phase", "degrees"}, {"resistance R", "ohm"},
        {"inductance L", "H"},     {"capacitance C", "F"}, {"initial charge q0", "C"},
        {"coupling factor c7"}};
    static const bool nonnegative[t_volt_nconst] = {false, false, true, true, true, false, true};
    double cv[t_volt_nconst];
    for (int k = 0; k < t_volt_nconst; ++k)
        cv[k] = p.get_dbl_in(k + 2, nonnegative[k] ? 0.0 : -huge, huge, names[k], log);
    cv[1] *= deg_to_rad;

    int n = rd(t, p, in, log);
    if (n != 2 && n != 4)
        t_stop_param_count(p.line, log);
    int node1 = p.get_int_in(1, 0, t.maxvlt, {"circuit node node1"}, log);
    int node2 = p.get_int_in(2, 0, t.maxvlt, {"circuit node node2"}, log);
    int not_diod = 0;
    int isign_diod = 0;
    if (n == 4) {
        if (t.maxtdat_diod > 0) {
            not_diod = p.get_int_in(3, 0, t.maxvlt, {"diode table no. not_diod"}, log);
            isign_diod = p.get_int_in(4, -1, 1, {"diode sense isign_diod"}, log);
        } else {
            std::fprintf(log, "      Note. not for diode table data is not available.\n");
        }
    }

    // A branch with both ends at one circuit node would make that node's
    // incidences cancel into a node row of its own (a loop without nodes is
    // written with nodes 0 0).
    if (node1 > 0 && node1 == node2) {
        fail_in_volt_data(log);
        t_fail(log, "             both ends of the branch at one node. novlt = %d  node = %d \n",
               novlt, node1);
    }

    // The properties, read first, say which branches drive a region.
    // Standard error hears it once a process, not at every B-H iteration.
    if (cv[6] == 0.0 && t.iref_vlt[circdrv_at(novlt)] != 0) {
        static bool said = false;
        const char* note = "      Note. branch %d drives a region with the coupling factor c7 0: "
                           "the model's flux adds no voltage to it.\n";
        std::fprintf(log, note, novlt);
        if (!said)
            std::fprintf(stderr, note, novlt);
        said = true;
    }
    for (int k = 0; k < t_volt_nconst; ++k)
        t.const_vlt[circdrv_at(novlt, t_volt_nconst) + k] = cv[k];
    t.iconnec_vlt[circdrv_at(novlt, 2)] = node1;
    t.iconnec_vlt[circdrv_at(novlt, 2) + 1] = node2;
    t.idef_vlt[circdrv_at(novlt)] = 1;
    if (node1 > 0)
        ++t.nref_vltm[circdrv_at(node1)];
    if (node2 > 0)
        ++t.nref_vltm[circdrv_at(node2)];
    if (n == 4 && t.maxtdat_diod > 0) {
        t.not_diod_vlt[circdrv_at(novlt)] = not_diod;
        t.isign_diod_vlt[circdrv_at(novlt)] = isign_diod;
    }
    return true;
}

void rd_branches(circdrv_tables& t, FILE* in, FILE* log)
{
    t.branch_first_line = t.lines_read + 1;
    for (int rec = 0; rec < t.maxvlt; ++rec)
        if (!rd_branch(t, in, log))
            return;
    t_fail_no_end_data(log, "t-volt-data.txt", "novlt", "maxvlt");
}

// The points of table nt, stored in the order read; returns their number.
int rd_table_points(circdrv_tables& t, int nt, FILE* in, FILE* log)
{
    t_volt_vi* points = &t.table_diod[circdrv_at(nt, t.maxtdat_diod)];
    int count = 0;
    for (int line = 0; line < t.maxtdat_diod; ++line) {
        t_param_line p;
        rd_count(t, p, in, log, 3);
        int id = p.get_int_in(1, 0, t.maxtdat_diod, {"point no. id"}, log);
        double v = p.get_dbl_in(2, -huge, huge, {"voltage v", "V"}, log);
        double i = p.get_dbl_in(3, -huge, huge, {"current i", "A"}, log);
        if (id == 0)
            return count;
        points[count++] = {v, i};
    }
    fail_in_volt_data(log);
    std::fprintf(log, "             There is no end-data(id=0),\n");
    std::fprintf(log, "             or, maxtdat_diod is too small.\n");
    t_fail(log, "             Table no. === %d \n", nt);
}

void check_table(const circdrv_tables& t, int nt, int count, FILE* log)
{
    const t_volt_vi* points = &t.table_diod[circdrv_at(nt, t.maxtdat_diod)];
    if (count < 2) {
        fail_in_volt_data(log);
        std::fprintf(log, "             No. of table data point too small.\n");
        t_fail(log, "             Table no. === %d \n", nt);
    }
    for (int k = 1; k < count; ++k) {
        if (points[k].v <= points[k - 1].v || points[k].i <= points[k - 1].i) {
            fail_in_volt_data(log);
            std::fprintf(log, "             Table data for diod is illegal.\n");
            std::fprintf(log, "             Table no. === %d \n", nt);
            t_fail(log, "             Data no. === %d \n", k + 1);
        }
    }
}

void rd_diode_tables(circdrv_tables& t, FILE* in, FILE* log)
{
    for (int rec = 0; rec < t.maxvlt; ++rec) {
        t_param_line p;
        rd_count(t, p, in, log, 1);
        int nt = p.get_int_in(1, 0, t.maxvlt, {"diode table no."}, log);
        if (nt == 0)
            return;
        int count = rd_table_points(t, nt, in, log);
        check_table(t, nt, count, log);
        t.notable_diod[circdrv_at(nt)] = count;
    }
    fail_in_volt_data(log);
    std::fprintf(log, "             There is no end-data(not_diod=0),\n");
    t_fail(log, "             or, maxvlt is too small.\n");
}

// Every diode branch must name a table that was given.
void check_diode_branches(const circdrv_tables& t, FILE* log)
{
    for (int b = 1; b <= t.maxvlt; ++b) {
        int nt = t.not_diod_vlt[circdrv_at(b)];
        if (nt <= 0)
            continue;
        int count = t.notable_diod[circdrv_at(nt)];
        if (count > t.maxtdat_diod || count < 2) {
            std::fprintf(log, "      Error. in diode data. novlt = %d \n", b);
            t_fail(log, "             no. of table data over the limit. not_diod = %d \n", nt);
        }
    }
}

} // namespace

void circdrv_rd_volt_data(circdrv_tables& t, FILE* in, FILE* log)
{
    std::fprintf(log, "        ... maxvlt \n");
    rd_header(t, in, log);
    std::fprintf(log, "        ... allocate each pointer. \n");
    circdrv_alloc_tables(t, log);
    std::fprintf(log, "        ... read data for each prop no. \n");
    rd_props(t, in, log);
    std::fprintf(log, "        ... read data for each volt no. \n");
    rd_branches(t, in, log);
    if (t.maxtdat_diod > 0) {
        std::fprintf(log, "        ... read table data for diode \n");
        rd_diode_tables(t, in, log);
        check_diode_branches(t, log);
    }
}

/*
 * Builds an orthonormal axis matrix for each local system from its origin and two further points,
 * and writes it as a binary record. The head line is checked first, then the points are read and
 * the axes formed by cross products; an axis too short to normalise ends the run before the
 * division. System number 0 triggers the duplicate check and then the end record.
 */
#include "model/lcs_read.hpp"

#include <cmath>

#include "log_lines.hpp"
#include "model/lcs_record.hpp"
#include "model/number_lines.hpp"
#include "param_line.hpp"

namespace {

constexpr double coord_limit = 1e300;

// Metres per input length unit, by unit code 0..3.
constexpr double unit_factor[4] = {1.0, 0.01, 0.001, 1e-6};

void read_point(t_param_line& p, FILE* in, FILE* log, double* xyz)
{
    p.read_count(in, log, 3);
    for (int k = 0; k < 3; ++k)
        xyz[k] = p.get_dbl_in(k + 1, -coord_limit, coord_limit, {"point coordinate"}, log);
}

double dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void cross(const double* a, const double* b, double* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

[[noreturn]] void fail_axis(FILE* log, const char* which, int lno)
{
    t_fail(log,
           "      Error. in t-lcs-data.txt(r).\n"
           "             %s-vector is 0.  lno = %d \n",
           which, lno);
}

} // namespace

void t_rd_lcs_data(cntl c, FILE* lcs_txt, FILE* lcs_struct, FILE* log)
{
    t_log_in_func(log, "t_rd_lcs_data");
    t_log_reading(log, "t-lcs-data.txt");

    t_param_line p;
    t_number_lines numbers;
    for (int count = 0; count < c.maxprp; ++count) {
        p.read_count(lcs_txt, log, 3);
        int lno = p.get_int_in(1, 0, c.maxprp, {"local system lno"}, log);
        int isw = p.get_int_in(2, 0, 1, {"system kind isw"}, log);
        int iunit = p.get_int_in(3, 0, 3, {"length unit iunit"}, log);

        t_lcs rec{};
        if (lno == 0) {
            numbers.check_unique("local system", "t-lcs-data.txt", log);
            if (!t_write_lcs(lcs_struct, rec))
                t_fail_struct_io(log, "t-lcs-struct.tmp", "w");
            return;
        }

        // Four lines a system: its head and three points.
        numbers.add(lno, 4L * count + 1);
        double o[3], bp[3], cp[3];
        read_point(p, lcs_txt, log, o);
        read_point(p, lcs_txt, log, bp);
        read_point(p, lcs_txt, log, cp);

        // The unit factor scales the origin only: the axes come from the
        // directions B - O and C - O, which it does not change.
        double b[3], cv[3], n[3];
        for (int k = 0; k < 3; ++k) {
            b[k] = bp[k] - o[k];
            cv[k] = cp[k] - o[k];
        }
        cross(b, cv, n);

        double bb = dot(b, b);
        // bb is a squared length, so eps_zero is compared with the square of the distance from O
        // to B, in input units.
        if (c.eps_zero > bb)
            fail_axis(log, "b", lno);
        double bl = std::sqrt(bb);
        double w[3] = {b[0] / bl, b[1] / bl, b[2] / bl};

        // n is normal to the plane through O, B and C. It vanishes when C lies on the line through
        // O and B, since no plane is then defined.
        double nn = dot(n, n);
        if (c.eps_zero > nn)
            fail_axis(log, "c", lno);
        double nl = std::sqrt(nn);
        double v[3] = {n[0] / nl, n[1] / nl, n[2] / nl};
        double u[3];
        // v and w are perpendicular unit vectors, so u has length 1 without a further division.
        // With O = (0,0,0), B = (0,0,1) and C = (1,0,0), w is (0,0,1), v is (0,1,0) and u is
        // (1,0,0): w points to B and u to the side of C.
        cross(v, w, u);

        rec.lno = lno;
        rec.isw = isw;
        for (int i = 0; i < 3; ++i) {
            rec.origin[i] = unit_factor[iunit] * o[i];
            rec.a[3 * i + 0] = u[i];
            rec.a[3 * i + 1] = v[i];
            rec.a[3 * i + 2] = w[i];
        }
        if (!t_write_lcs(lcs_struct, rec))
            t_fail_struct_io(log, "t-lcs-struct.tmp", "w");
    }
    t_fail_no_end_data(log, "t-lcs-data.txt", "lno", "maxprp");
}

#include "bh_table_segment.hpp"
#include "fatal.hpp"
#include "log_lines.hpp"

// Law of one point list at H = hh, shared by the table and hysteresis
// lookups; the caller has checked the segment.
//   pts: input, notd points (H ascending on segment i)
//   bb, amu, b0: output, B = amu H + b0 passes through (hh, bb)
void bh_segment_eval(int notd, const bh_point* pts, int i, double hh, double eps,
                     double* bb, double* amu, double* b0)
{
    const bh_point& p = pts[i - 1];
    const bh_point& q = pts[i];
    const bh_point& first = pts[0];
    const bh_point& last = pts[notd - 1];
    double dh = q.h - p.h;
    double b = p.b + (hh - p.h) * (q.b - p.b) / dh;
    double mu = p.mu + (q.mu - p.mu) * (hh - p.h) / dh;
    // Outside the table the slope is the chord to the far end, so the
    // linearised law stays between the table's end points.
    if (hh < first.h) {
        mu = first.mu;
        if (last.h - hh > eps)
            mu = (b - last.b) / (hh - last.h);
    }
    if (hh > last.h) {
        mu = last.mu;
        if (hh - first.h > eps)
            mu = (b - first.b) / (hh - first.h);
    }
    *bb = b;
    *amu = mu;
    *b0 = b - mu * hh;
}

void bh_log_lookup_values(FILE* log, double hh, double bb, double amu)
{
    std::fprintf(log, "             hh  = %le \n", hh);
    std::fprintf(log, "             bb  = %le \n", bb);
    std::fprintf(log, "             amu = %le \n", amu);
}

// Looks up table notbl at H = hh.
//   notbl: input, table number (messages only; must be 1 or more)
//   notd, pts: input, the points of one direction (H and B ascending)
//   bb, amu, b0: output, flux density, permeability and offset at hh
// A slope that is not a number (a field or table value that is not one)
// stops the run like a negative one.
void bh_table_refer(int notbl, double hh, double* bb, double* amu, double* b0,
                    int notd, const bh_point* pts, double eps, FILE* log)
{
    if (notbl < 1)
        t_fail(log, "      Error. in bh_table_refer.\n             not <= 0 \n");
    if (notd < 2)
        t_fail(log, "      Error. in bh_table_refer.\n             notd < 2 \n");

    int i = bh_interval(notd, hh, [pts](int k) { return pts[k].h; });
    double dh = pts[i].h - pts[i - 1].h;
    double db = pts[i].b - pts[i - 1].b;
    if (!(dh >= eps))
        t_fail(log, "      Error. in bh_table_refer.   not = %d\n             h2 < h1 \n", notbl);
    if (!(db >= eps))
        t_fail(log, "      Error. in bh_table_refer.   not = %d\n             b2 < b1 \n", notbl);

    bh_segment_eval(notd, pts, i, hh, eps, bb, amu, b0);
    if (!(*amu >= eps)) {
        std::fprintf(log, "      Error. in bh_table_refer.   not = %d\n", notbl);
        std::fprintf(log, "             amu < 0.0\n");
        bh_log_lookup_values(log, hh, *bb, *amu);
        t_exit_fatal();
    }
}

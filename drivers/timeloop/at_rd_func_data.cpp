// The two time-function readers: one grammar, told apart by their names,
// limits and the width of a point.
#include <algorithm>
#include <new>

#include "at_tfunc.hpp"
#include "log_lines.hpp"
#include "param_line.hpp"
#include "model/number_lines.hpp"
#include "struct_io.hpp"

namespace {

constexpr double huge = 1e300;

struct func_kind {
    const char* func;       // step name in the log
    const char* text;       // the text input
    const char* tmp;        // the struct file written
    const char* word;       // "tfunc" or "vfunc"
    const char* counter;    // header number: "nop" or "novlt"
    const char* limit_name; // "maxprp" or "maxvlt"
    const char* no_label;   // label of the function number in errors
    const char* word_long;  // what a number names, in errors
    const char* no_name;    // the header number, in domain errors
    int limit;              // headers read at most, the end header included
    int values;             // values of a point line: number, t, v (, w)
};

[[noreturn]] void fail_points(const func_kind& k, const char* why, int no, FILE* log)
{
    t_fail(log,
           "      Error. in %s(r).\n"
           "             %s\n"
           "             %s === %d \n",
           k.text, why, k.no_label, no);
}

void write_or_fail(bool ok, const func_kind& k, const char* tag, FILE* log)
{
    if (!ok)
        t_fail_struct_io(log, k.tmp, tag);
}

// Reads point lines up to the end line into pts (k.values - 1 doubles each).
void read_points(const func_kind& k, int no, int maxtdat, std::vector<double>& pts, FILE* in,
                 FILE* log)
{
    pts.clear();
    const int width = k.values - 1;
    t_param_line p;
    for (int line = 1;; ++line) {
        p.read_count(in, log, k.values);
        if (p.get_int_in(1, 0, maxtdat, {"point no. id"}, log) == 0)
            return;
        if (line >= maxtdat)
            fail_points(k, "There is no end-data(id=0),\n             or, maxtdat is too small.",
                        no, log);
        const t_field_name time{"time t", "s"};
        const double t = p.get_dbl_in(2, -huge, huge, time, log);
        // The lookup walks the times upwards: one below its predecessor
        // would be read as another function than the one typed (equal
        // times are a jump).
        if (line > 1 && t < pts[pts.size() - width]) {
            char why[128];
            std::snprintf(why, sizeof why,
                          "is below the time %.9g s of the point before: the times of a "
                          "function do not decrease",
                          pts[pts.size() - width]);
            p.stop_domain(2, time, why, false, log);
        }
        try {
            for (int v = 0; v < width; ++v)
                pts.push_back(v == 0 ? t
                                     : p.get_dbl_in(2 + v, -huge, huge,
                                                    {v == 1 ? "factor v" : "second value w"},
                                                    log));
        } catch (const std::bad_alloc&) {
            t_fail(log, "      Error. Can't allocate (%s).\n", k.word);
        }
    }
}

void rd_func_data(const func_kind& k, int maxtdat, FILE* in, FILE* out, FILE* log)
{
    std::fprintf(log, "    === in func. %s ===\n", k.func);
    const int width = k.values - 1;
    std::vector<double> pts;
    try {
        pts.reserve(static_cast<std::size_t>(std::min(maxtdat, 4096)) * width);
    } catch (const std::bad_alloc&) {
        t_fail(log, "      Error. Can't allocate (%s).\n", k.word);
    }
    t_log_reading(log, k.text);

    t_number_once functions;
    long line = 0;   // of the text, the last one read
    t_param_line p;
    for (int header = 1;; ++header) {
        const int n = p.read(in, log);
        ++line;
        if (n != 4 && n != 6)
            t_stop_param_count(p.line, log);
        const int no = p.get_int_in(1, 0, k.limit, {k.no_name}, log);
        if (no == 0) {
            write_or_fail(t_write_i32(out, 0), k, "w1", log);
            return;
        }
        // A number given twice is named before the count can run out on it.
        functions.take(no, line, k.word_long, k.text, log);
        if (header >= k.limit)
            t_fail_no_end_data(log, k.text, k.counter, k.limit_name);
        double consts[5];
        consts[0] = t_cntl_two_pi * p.get_dbl_in(2, 0.0, huge, {"frequency f", "Hz"}, log);
        consts[1] = t_cntl_rad * p.get_dbl_in(3, -huge, huge, {"phase phi", "degrees"}, log);
        consts[2] = p.get_dbl_in(4, -huge, huge, {"decay rate a", "1/s"}, log);
        consts[3] = n == 6 ? p.get_dbl_in(5, -huge, huge, {"constant share c0"}, log) : 0.0;
        consts[4] = n == 6 ? p.get_dbl_in(6, -huge, huge, {"decaying share c1"}, log) : 1.0;

        read_points(k, no, maxtdat, pts, in, log);
        line += static_cast<long>(pts.size() / width) + 1;
        if (pts.empty()) {
            // No table: the factor of the table is 1 at every time.
            for (double t : {0.0, 1.0}) {
                pts.push_back(t);
                pts.insert(pts.end(), static_cast<std::size_t>(width - 1), 1.0);
            }
        } else if (pts.size() == static_cast<std::size_t>(width)) {
            char why[64];
            std::snprintf(why, sizeof why, "No. of %s data point too small.", k.word);
            fail_points(k, why, no, log);
        }
        const int notd = static_cast<int>(pts.size() / width);
        write_or_fail(t_write_i32(out, no), k, "w1", log);
        write_or_fail(t_write_i32(out, notd), k, "w2", log);
        write_or_fail(t_write_array(out, consts, 5), k, "w3", log);
        write_or_fail(t_write_array(out, pts.data(), pts.size()), k, "w4", log);
    }
}

} // namespace

void at_rd_tfunc_data(cntl c, FILE* in, FILE* out, FILE* log)
{
    const func_kind k{"at_rd_tfunc_data", "at-tfunc-data.txt", "at-tfunc-data.tmp",
                      "tfunc",            "nop",              "maxprp",
                      "Prop(tfunc) no.",  "time function of property",
                      "property no. nop", c.maxprp,
                      4};
    rd_func_data(k, c.maxtdat, in, out, log);
}

void at_rd_vfunc_data(cntl c, FILE* in, FILE* out, FILE* log)
{
    const func_kind k{"at_rd_vfunc_data", "at-vfunc-data.txt", "at-vfunc-data.tmp",
                      "vfunc",            "novlt",            "maxvlt",
                      "novlt(vfunc) no.", "voltage function of branch",
                      "branch no. novlt", c.maxvlt,
                      3};
    rd_func_data(k, c.maxtdat, in, out, log);
}

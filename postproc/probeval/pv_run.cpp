// probeval: flux density and loss value of an element result at the points
// of a control file.
#include "pv_run.hpp"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "checked_size.hpp"
#include "domain_text.hpp"
#include "fatal.hpp"
#include "ff_reader.hpp"
#include "pb_line.hpp"
#include "pb_run.hpp"
#include "pv_field.hpp"
#include "pv_post.hpp"
#include "pw_text_form.hpp"
#include "warning.hpp"

namespace {

void log_count(FILE* log, const char* label, std::int64_t n)
{
    std::fprintf(log, " %s%10lld\n", label, static_cast<long long>(n));
}

void alloc(std::vector<double>& v, std::int64_t n, FILE* log)
{
    std::int64_t words = 0;
    if (!t_size_mul(n, 3, words) || !t_try_alloc(v, words))
        pb_fail(log, "** error,can't allocate working storage\n");
}

// The fields a line places: those it holds and the empty ones that the
// commas after the last of them stand for, k commas for k - 1 as between
// fields ("2,0.0213,," places an empty y, read as 0; "2 0.0213" none).
int placed_fields(const ff_line& line)
{
    const ff_spans s = gettok(line);
    int commas = 0;
    for (int col = s.count > 0 ? s.last[s.count - 1] + 1 : 1; col <= ff_cols; ++col)
        commas += line.text[col - 1] == ',' ? 1 : 0;
    return s.count + (commas > 1 ? commas - 1 : 0);
}

// The next point of the control file; false at its end line (a whole value
// 0 in field 1, or no field). A point number or coordinate that is no
// number, a point number that is no whole number within the 32-bit range,
// and text past column 80 are refused with the line, not read as 0 or as
// another number. The end of the file before the end line is refused: a
// list cut short would pass for a whole one, its cut number for a
// coordinate; so is a point line without its x and y.
bool next_point(FILE* ctl, const char* path, ff_params<ff_std>& prm, long& line_no, FILE* log)
{
    ff_line line;
    ++line_no;
    if (!ff_read_line(ctl, line)) {
        PbLine ln;
        ln.src = ctl;
        ln.at_eof = true;
        std::fputs("      Error. EOF found in data line. \n", log);
        stop_at_line(ln, log);
    }
    prm = getprm<ff_std>(line);
    const auto stop = [&](const std::string& text) {
        PbLine ln;
        ln.buf = ff_line_text(line);
        ln.src = ctl;
        std::fputs(text.c_str(), log);
        stop_at_line(ln, log);
    };
    static const t_field_name field[4] = {{"point number"}, {"x", "m"}, {"y", "m"}, {"z", "m"}};
    // The refusal of field k in the one form, after the reader's line.
    const auto refuse = [&](int k, const std::string& reader, const std::string& text,
                            const std::string& why) {
        PbLine ln;
        ln.buf = ff_line_text(line);
        pb_stop_line(ln, reader.empty() ? nullptr : reader.c_str(),
                     t_domain_text(field[k - 1], text, why, path, line_no), log);
    };
    const ff_spans spans = gettok(line);
    const std::vector<std::pair<int, int>> pairs = ff_span_pairs(spans);
    if (const int k = pw_split_comma(ff_line_text(line), pairs); k >= 0 && k < 4) {
        const std::string whole = ff_field_text(line, spans, k + 1);
        const std::string frac = ff_field_text(line, spans, k + 2);
        refuse(k + 1, "", whole + "," + frac, t_why_split_comma(whole, frac));
    }
    const ff_fault fault = ff_check(line, prm, 4, 1u);
    if (fault.kind != ff_fault_none && fault.field != 0) {
        const std::string text = ff_field_text(line, spans, fault.field);
        refuse(fault.field, ff_fault_text(fault), text,
               ff_fault_why(fault, text, ff_line_text(line), path));
    }
    if (fault.kind != ff_fault_none)
        stop(ff_fault_text(fault));
    // A y left out would read as 0, a point on the axis.
    if (prm.ival[0] != 0 && placed_fields(line) < 3)
        stop("      Error. the line of point " + std::to_string(prm.ival[0]) +
             " lacks its x, y. \n");
    return prm.ival[0] != 0;
}

// A line without fields ends the list as a 0 does, but is easily left
// between points by an editor: the points after it would be dropped
// without a word. Counts the lines with fields after it.
void note_after_blank(FILE* ctl, const char* path, long line_no, FILE* log)
{
    long rest = 0;
    for (ff_line line; ff_read_line(ctl, line);)
        rest += gettok(line).count > 0 ? 1 : 0;
    if (rest > 0)
        pb_note(log, "line " + std::to_string(line_no) + " of " + path +
                         " holds no field and ends the point list: the " +
                         std::to_string(rest) + " line(s) with fields after it are not read.");
}

void probeval(char** argv, std::int64_t maxlen, FILE* log)
{
    std::fputs("\n===      probeval Version 1.0    === \n"
               "===================================== \n\n",
               log);
    PbFile ctl = pb_open_input(argv[1], log);
    PbFile post = pb_open_input(argv[3], log);
    PbFile out = pb_open_output(argv[2], log);

    std::fputs("start read unit12 in rdpos1\n", log);
    double vsum = 0.0;
    const std::int64_t maxb =
        pv_walk_post(post.get(), argv[3], 8, log, [&](const double* v) { vsum += v[7]; });
    // Without elements every point would get zeros that pass for a field.
    if (maxb == 0)
        pb_fail_error(log, std::string("no element data in post file : ") + argv[3]);
    // One third held in single precision.
    const double h = maxb > 0 ? std::pow(vsum / static_cast<double>(maxb),
                                         static_cast<double>(1.0f / 3.0f))
                              : 0.0;
    const std::int64_t maxe = maxb, ndatab = maxb, ndatae = maxb;
    std::fputs("1\n\n\n", log);
    log_count(log, "=== number of magnetic field data ...maxb   =", maxb);
    log_count(log, "=== number of magnetic field point...ndatab =", ndatab);
    log_count(log, "=== number of electric field data ...maxe   =", maxe);
    log_count(log, "=== number of electric field point...ndatae =", ndatae);

    const PvPlan plan = pv_memory_plan(maxb, maxe, ndatab, ndatae, maxlen, log);
    if (plan.mswt < 0) {
        std::fputs("******you must increase memory*****\n", stdout);
        std::fputs("** error,memory plan over limit\n", log);
        throw PbStop();
    }

    FieldSet mag, ele;
    alloc(mag.pos, maxb, log);
    alloc(mag.vec, maxb, log);
    alloc(ele.pos, maxe, log);
    alloc(ele.vec, maxe, log);
    PvReach reach;
    if (!t_try_alloc(reach.area, maxb))
        pb_fail(log, "** error,can't allocate working storage\n");
    std::fputs("start read unit12 in rdpost\n", log);
    std::size_t i = 0;
    pv_walk_post(post.get(), argv[3], 9, log, [&](const double* v) {
        if (i >= mag.pos.size())
            pb_fail_error(log, "post data changed between passes in rdpost");
        reach.area[i / 3] = v[7];
        for (std::size_t c = 0; c < 3; ++c) {
            const double x = v[4 + c];
            mag.pos[i + c] = std::fabs(x) <= 1e-12 ? 0.0 : x;
            mag.vec[i + c] = v[c];
            ele.pos[i + c] = x;
            ele.vec[i + c] = v[8];
        }
        i += 3;
    });
    post.reset();

    for (FieldSet* set : {&mag, &ele}) {
        set->h = h;
        if (plan.mswt == 0) {
            if (!t_try_alloc(set->records, set->count()))
                pb_fail(log, "** error,can't allocate working storage\n");
            for (std::int64_t k = 0; k < set->count(); ++k)
                set->records[static_cast<std::size_t>(k)] = set->record(k);
            set->stored = true;
        }
    }

    ff_params<ff_std> prm;
    long line_no = 0;
    while (next_point(ctl.get(), argv[1], prm, line_no, log)) {
        const std::array<double, 3> p = {prm.rval[1], prm.rval[2], prm.rval[3]};
        const std::array<double, 3> b = fldint(p, mag, log);
        const std::array<double, 3> e = fldint(p, ele, log);
        const double v[7] = {p[0] * 1000.0, p[1] * 1000.0, p[2] * 1000.0, b[0], b[1],
                             std::sqrt(b[0] * b[0] + b[1] * b[1]), e[0]};
        // Finite inputs can still overflow in the fit.
        for (double x : v)
            if (!std::isfinite(x)) {
                t_fatal_note_input(ctl.get(), false);
                pb_fail(log, "** error,value at a point not a finite number in fldint\n");
            }
        std::fprintf(out.get(), "%11.4E,%11.4E,%11.4E,%11.4E,%11.4E,%11.4E,%11.4E\n", v[0],
                     v[1], v[2], v[3], v[4], v[5], v[6]);
        // Its line keeps the output's layout; the values are the nearest
        // centres' and no field's.
        if (!pv_in_reach(p, ele, reach))
            t_warn_untrusted(log, "      Warning. point %d (%.9g, %.9g) lies in no element\n",
                             prm.ival[0], p[0], p[1]);
    }
    if (prm.count == 0)
        note_after_blank(ctl.get(), argv[1], line_no, log);
    pb_close_output(out, argv[2], log);
}

} // namespace

int probeval_run(int argc, char** argv, std::int64_t maxlen)
{
    const PbUsage usage = {
        "control output post log",
        "Flux density and loss value at the points of the control file from the element\n"
        "results of the post file; writes the output and the log.\n"
        "Files: postproc/probeval/README.md.\n"};
    t_run_status_reset();
    const int status = pb_main_paths(argc, argv, 4, usage, {1, 3}, 2, 4,
                                     [&](FILE* log) { probeval(argv, maxlen, log); });
    // 2: a point lay in no element.
    return status != 0 ? status : t_run_status();
}

/*
 * Converts text lists of fixed edges and fixed nodes into records, for real values and for
 * phasors. convert_list drives both: it reads a line, has the caller's parse turn the fields into
 * a record, writes it and stops after the record whose lead is 0. The node list also gathers its
 * node numbers on the way and has them tested for repeats once the whole list is written.
 */
#include "props/fixc_list.hpp"

#include <type_traits>

#include "log_lines.hpp"
#include "param_line.hpp"
#include "props/fixc_rec.hpp"
#include "props/prop_block.hpp"

namespace {

constexpr double huge = 1e300;

// The value starting at field ip: the amplitude, and with text_phase the
// phase after it (a phasor, or read and dropped for a real value).
template <class V>
V get_value(const t_param_line& p, int ip, bool text_phase, double rad, FILE* log)
{
    double a = p.get_dbl_in(ip, -huge, huge, {"fixed value"}, log);
    // The phase is read even when V is real and drops it, so a malformed one still ends the run.
    double phase =
        text_phase ? p.get_dbl_in(ip + 1, -huge, huge, {"phase", "degrees"}, log) : 0.0;
    if constexpr (t_fixc_is_phasor<V>)
        return t_phasor(a, phase, rad);
    else
        return a;
}

// Reads lines of `count` values until the end line, writing each record
// (nothing when out is nullptr).
template <class Rec, class Parse>
void convert_list(int limit, int count, const t_fixc_list_names& names,
                  FILE* in, FILE* out, FILE* log, Parse parse)
{
    t_param_line p;
    // The end line counts towards limit: with a limit of 3, two conditions and the end line fit,
    // while a third condition leaves the loop and fails.
    for (int n = 0; n < limit; ++n) {
        p.read_count(in, log, count);
        Rec rec = parse(p);
        int field = out == nullptr ? 0 : t_write_fixc(out, rec);
        if (field != 0)
            t_fail(log, "      Error. in %s(w%s%d).\n", names.tmp, names.suffix, field);
        // Tested after the write, so the end record goes to the output as well; its line must also
        // have all count fields.
        if (t_fixc_lead(rec) == 0)
            return;
    }
    t_fail_fixc_no_end(names, names.text, log);
}

} // namespace

void t_fail_fixc_no_end(const t_fixc_list_names& names, const char* file, FILE* log)
{
    t_fail(log,
           "      Error. in %s(r%s).\n"
           "             There is no end-data(%s=0),\n"
           "             or, %s is too small.\n",
           file, names.suffix, names.counter, names.limit);
}

template <class V>
void t_rd_fixc_edge_text(const cntl& c, const t_fixc_list_names& names,
                         FILE* in, FILE* out, FILE* log, bool text_phase)
{
    // The phase shifts the fields behind it: with nv = 2, n3 is field 5 and coef field 7; with nv
    // = 1 they are fields 4 and 6.
    const int nv = text_phase ? 2 : 1;
    convert_list<t_fixc_edge<V>>(
        c.maxedg, 5 + nv, names, in, out, log, [&](const t_param_line& p) {
            t_fixc_edge<V> e{};
            const t_field_name node{"edge node no."};
            e.n1 = p.get_int_in(1, 0, c.maxnog, node, log);
            e.n2 = p.get_int_in(2, 0, c.maxnog, node, log);
            e.value = get_value<V>(p, 3, text_phase, c.rad, log);
            e.n3 = p.get_int_in(3 + nv, 0, c.maxnog, node, log);
            e.n4 = p.get_int_in(4 + nv, 0, c.maxnog, node, log);
            e.coef = p.get_dbl_in(5 + nv, -huge, huge, {"coefficient"}, log);
            return e;
        });
}

template <class V>
void t_rd_fixc_node_text(const cntl& c, const t_fixc_list_names& names,
                         FILE* in, FILE* out, FILE* log, bool text_phase)
{
    const int nv = text_phase ? 2 : 1;
    // A node fixed twice took its last line's value without a word. Each
    // is kept by the offset just past its line, where the list keeps them
    // (ftell asks the system each time).
    t_number_lines numbers(in);
    const auto parse = [&](const t_param_line& p) {
        t_fixc_node<V> n{};
        n.nog = p.get_int_in(1, 0, c.maxnog, {"fixed node no. nog"}, log);
        n.fai0 = get_value<V>(p, 2, text_phase, c.rad, log);
        n.noi = p.get_int_in(2 + nv, 0, c.maxnog, {"independent node no. noi"}, log);
        n.acoef = p.get_dbl_in(3 + nv, -huge, huge, {"coefficient acoef"}, log);
        // The 0 of the end line is no node and stays out of the repeat test.
        if (n.nog != 0)
            numbers.add(n.nog, numbers.keeps_lines() ? std::ftell(in) : 0);
        return n;
    };
    convert_list<t_fixc_node<V>>(c.maxnog, 3 + nv, names, in, out, log, parse);
    // The last argument rereads the list with no output, so nothing is written twice; parse then
    // adds the numbers again, with their offsets if keeps_lines() says so.
    numbers.check_unique(
        "fixed node", names.text, log,
        [in](long past) {
            // The stored offset lies just past the line, so the line found there is one too far:
            // 13 becomes 12, and 0 or less gives 0.
            const long next = t_line_at(in, past);
            return next > 0 ? next - 1 : 0;
        },
        [&] { convert_list<t_fixc_node<V>>(c.maxnog, 3 + nv, names, in, nullptr, log, parse); });
}

// The template bodies are visible only here, so a further value type needs its own instantiations.
template void t_rd_fixc_edge_text<double>(const cntl&, const t_fixc_list_names&,
                                          FILE*, FILE*, FILE*, bool);
template void t_rd_fixc_edge_text<std::complex<double>>(const cntl&, const t_fixc_list_names&,
                                                        FILE*, FILE*, FILE*, bool);
template void t_rd_fixc_node_text<double>(const cntl&, const t_fixc_list_names&,
                                          FILE*, FILE*, FILE*, bool);
template void t_rd_fixc_node_text<std::complex<double>>(const cntl&, const t_fixc_list_names&,
                                                        FILE*, FILE*, FILE*, bool);

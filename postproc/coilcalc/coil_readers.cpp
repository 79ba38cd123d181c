/*
 * Loads one result set of an analysis into the coil tables, through a template that takes the
 * record types from a traits struct and the file names from a spec. The element file is read
 * before the results: it makes the table entries, and its element and node numbers become the
 * covers that the result, centre and volume files must match. Field values are tested for being
 * finite before they are stored, and a failure ends the run through the log opened here. A
 * second-set run fills b2 and h2 and leaves the fields and currents of the first set untouched.
 */
#include "coil_readers.hpp"

#include <complex>
#include <iterator>
#include <cstdio>
#include <string>
#include <vector>

#include "fatal.hpp"
#include "felm_struct.hpp"
#include "list_read.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "model/felm_cntr_record.hpp"
#include "model/node_cover.hpp"
#include "model/nodes_record.hpp"
#include "pw_finite.hpp"
#include "resl_records.hpp"

namespace {

constexpr const char* aug09 = "             Aug'09 version ";
constexpr const char* oct03 = "             Oct'03 version ";
constexpr const char* elem_range = "      Error. element no. over the limit.\n";
constexpr const char* node_range = "      Error. node no. over the limit.\n";

void put3(double* re, const double* v)
{
    for (int k = 0; k < 3; ++k)
        re[k] = v[k];
}

void put3(double* re, double* im, const std::complex<double>* v)
{
    for (int k = 0; k < 3; ++k) {
        re[k] = v[k].real();
        im[k] = v[k].imag();
    }
}

// Adds to what re already holds, so the target needs its starting value first; for jc that is the
// j0 put there from the element file.
void add3(double* re, const double* v)
{
    for (int k = 0; k < 3; ++k)
        re[k] += v[k];
}

void add3(double* re, double* im, const std::complex<double>* v)
{
    for (int k = 0; k < 3; ++k) {
        re[k] += v[k].real();
        im[k] += v[k].imag();
    }
}

bool finite3(const double* v)
{
    return pw_all_finite(v, 3);
}

bool finite3(const std::complex<double>* v)
{
    // std::complex<double> is laid out as two doubles, real then imaginary, so three components
    // are six values in a row.
    return pw_all_finite(reinterpret_cast<const double*>(v), 6);
}

// The values a reader takes from its records are finite: j0 of an element
// record, b and h of a result record (and je and e of the first set).
template <class Felm>
bool finite_j0(const Felm& f)
{
    // A record type without a j0 member has nothing to test and passes, so coil_read can make the
    // same call for each analysis.
    if constexpr (requires { f.j0; })
        return finite3(f.j0);
    return true;
}

template <class Eresl>
bool finite_fields(const Eresl& r, bool second)
{
    bool ok = finite3(r.b) && finite3(r.h);
    // e and j are tested for the first set only, because second() copies nothing but b and h.
    if constexpr (requires { r.e; })
        ok = ok && (second || (finite3(r.e) && finite3(r.j)));
    return ok;
}

// The three analyses: record types and file prefixes.
struct harmonic {
    using felm = as_felm;
    using nresl = as_nresl;
    using eresl = as_eresl;
    // The element file is the same for both result sets, so its name belongs to the analysis; the
    // result files differ between the sets and come from reader_spec.
    static constexpr const char* felm_file = "as-felm-struct.tmp";
    static void j0(coil_elem& e, const felm& f) { put3(e.jc, e.jc_im, f.j0); }
    static void first(coil_elem& e, const eresl& r)
    {
        put3(e.b, e.b_im, r.b);
        put3(e.h, e.h_im, r.h);
        put3(e.e, e.e_im, r.e);
        // jc already holds j0 here, and the eddy current comes on top: with j0 = 2 and j = 0.5, jc
        // becomes 2.5, which coil_sums multiplies by e.
        add3(e.jc, e.jc_im, r.j);
    }
    // The second set has its own fields because coil_sums, with the non-linear switch at 1, takes
    // b - b2 and h - h2 and so needs both sets at once.
    static void second(coil_elem& e, const eresl& r)
    {
        put3(e.b2, e.b2_im, r.b);
        put3(e.h2, e.h2_im, r.h);
    }
};

struct transient {
    using felm = at_felm;
    using nresl = at_nresl;
    using eresl = at_eresl;
    static constexpr const char* felm_file = "at-felm-struct.tmp";
    static void j0(coil_elem& e, const felm& f) { put3(e.jc, f.j0); }
    static void first(coil_elem& e, const eresl& r)
    {
        put3(e.b, r.b);
        put3(e.h, r.h);
        put3(e.e, r.e);
        add3(e.jc, r.j);
    }
    static void second(coil_elem& e, const eresl& r)
    {
        put3(e.b2, r.b);
        put3(e.h2, r.h);
    }
};

struct scalar {
    using felm = sc_felm;
    using nresl = sc_nresl;
    using eresl = sc_eresl;
    static constexpr const char* felm_file = "sc-felm-struct.tmp";
    // coil_read calls j0 for each analysis, so it has to exist here too; jc stays as the table has
    // it.
    static void j0(coil_elem&, const felm&) {}
    static void first(coil_elem& e, const eresl& r)
    {
        put3(e.b, r.b);
        put3(e.h, r.h);
    }
    static void second(coil_elem& e, const eresl& r)
    {
        put3(e.b2, r.b);
        put3(e.h2, r.h);
    }
};

// One reader: its name (the log's), banner lines and files.
struct reader_spec {
    // Also gives the log's file name: "lineddyc" writes lineddyc.log.
    const char* name;
    const char* version;
    const char* step;
    const char* nresl_file;
    const char* eresl_file;
    bool second;   // the second result set: no type check, b2 and h2
};

FILE* open_input(const char* name, FILE* log)
{
    // Logged before the open, so the log already names the file when the open or a later read
    // stops the run.
    std::fprintf(log, "\n             reading %s \n", name);
    return t_open_or_fail(name, "rb", log);
}

// Node lists are only checked: their node numbers, in file order.
template <class Rec>
std::vector<std::int32_t> rd_node_numbers(const char* file, FILE* log)
{
    FILE* fp = open_input(file, log);
    const t_list_spec spec{file, "nog", "maxnog", node_range, coil_limit};
    std::vector<std::int32_t> nogs;
    t_rd_list(fp, spec, &Rec::nog, log, [&](const Rec& r) { nogs.push_back(r.nog); });
    std::fclose(fp);
    return nogs;
}

// An element number outside 0..limit, with the file and record (as the
// list readers name them).
[[noreturn]] void fail_elem_range(const char* file, int record, std::int32_t noe, FILE* log)
{
    t_fail_over_limit(log, elem_range, file, record, "noe", noe, "maxfelm", coil_limit);
}

// The element values of a file must be one record of each element of the
// element file: an element without one would add nothing to the sums, one
// with two its eddy current twice.
void check_elements(const t_node_cover& elems, std::vector<std::int32_t> numbers,
                    const char* file, FILE* log)
{
    // The node check serves for elements as well: the element numbers take the place of node
    // numbers, and the last argument gives the word for them.
    t_check_node_cover(elems, std::move(numbers), file, log, "element");
}

void read_cntr(coil_tables& t, const t_node_cover& elems, FILE* log)
{
    const char* file = "t-felm-cntr.tmp";
    FILE* fp = open_input(file, log);
    std::vector<std::int32_t> numbers;
    // A record with noe 0 ends the data and counts toward the limit: it must be among the first
    // coil_limit records, or the loop runs out and the run fails below.
    for (int i = 0; i < coil_limit; ++i) {
        t_felm_cntr rec{};
        const t_felm_cntr_io io = t_read_felm_cntr(fp, rec);
        // Without a number nothing else can be judged, so this comes first. A failure on the
        // coordinates waits until after the zero test, so the end record needs none.
        if (io == t_felm_cntr_io::noe)
            t_fail_struct_io(log, file, "r1");
        if (rec.noe == 0) {
            std::fclose(fp);
            check_elements(elems, std::move(numbers), file, log);
            return;
        }
        if (rec.noe < 0 || rec.noe > coil_limit)
            fail_elem_range(file, i + 1, rec.noe, log);
        if (io == t_felm_cntr_io::coords)
            t_fail_struct_io(log, file, "r2");
        if (!pw_all_finite({rec.x, rec.y, rec.z}))
            pw_fail_not_finite(log, "a value of", file, i + 1, rec.noe);
        numbers.push_back(rec.noe);
        // An element that the table does not hold is passed over here, but its number is already
        // in the list, so check_elements still sees it.
        if (coil_elem* e = coil_find(t, rec.noe)) {
            e->cntr[0] = rec.x;
            e->cntr[1] = rec.y;
            e->cntr[2] = rec.z;
        }
    }
    t_fail_no_end_data(log, file, "noe", "maxfelm");
}

void read_vole(coil_tables& t, const t_node_cover& elems, FILE* log)
{
    const char* file = "t-felm-vole.tmp";
    FILE* fp = open_input(file, log);
    std::vector<std::int32_t> numbers;
    for (int i = 0; i < coil_limit; ++i) {
        std::int32_t noe = 0;
        if (!t_read_i32(fp, noe))
            t_fail_struct_io(log, file, "r1");
        if (noe == 0) {
            std::fclose(fp);
            check_elements(elems, std::move(numbers), file, log);
            return;
        }
        if (noe < 0 || noe > coil_limit)
            fail_elem_range(file, i + 1, noe, log);
        // Read only once the number has proved non-zero and in range, so the end record is the
        // number alone.
        double v = 0.0;
        if (!t_read_f64(fp, v))
            t_fail_struct_io(log, file, "r2");
        if (!pw_all_finite({v}))
            pw_fail_not_finite(log, "a value of", file, i + 1, noe);
        numbers.push_back(noe);
        if (coil_elem* e = coil_find(t, noe))
            e->vole = v;
    }
    t_fail_no_end_data(log, file, "noe", "maxfelm");
}

template <class K>
void coil_read(const reader_spec& s, coil_tables& t)
{
    // Checked while coilcalc.log, which takes a refusal's line, is the
    // innermost log: the line on standard error is then the refusal's.
    const char* const inputs[] = {"t-nodes-struct.tmp", K::felm_file,       s.nresl_file,
                                  s.eresl_file,         "t-felm-cntr.tmp", "t-felm-vole.tmp",
                                  nullptr};
    t_take_inputs(inputs);
    const std::string log_name = std::string(s.name) + ".log";
    FILE* log = t_open_log(log_name.c_str());
    std::fprintf(log, "  %s : Pellam Post Program \n%s\n", s.name, s.version);
    std::fprintf(log, "             Copyright (c) Pellam, all rights reserved.\n");
    std::fprintf(log, "\n           in func. %s \n", s.step);

    // Built from the node list, then given the nodes of each element in the loop below; the node
    // results are compared with it only after that loop is complete.
    t_node_cover model = t_node_cover_of(rd_node_numbers<t_nodes>("t-nodes-struct.tmp", log));

    FILE* fp = open_input(K::felm_file, log);
    const t_list_spec felm_spec{K::felm_file, "noe", "maxfelm", elem_range, coil_limit};
    std::vector<std::int32_t> elem_numbers;
    t_rd_list(fp, felm_spec, &K::felm::noe, log, [&](const typename K::felm& f) {
        elem_numbers.push_back(f.noe);
        coil_elem& e = coil_grow(t, f.noe, log);
        e.type = f.itype;
        t_node_cover_use(model, f.nodes, static_cast<int>(std::size(f.nodes)));
        // A second-set run must not put j0 again: jc then holds j0 plus the eddy current of the
        // first set, and put3 would replace the sum. With j0 = 2 and j = 0.5 it would fall from
        // 2.5 back to 2.
        if (!s.second) {
            if (!finite_j0(f))
                pw_fail_not_finite(log, "a value of", K::felm_file,
                                   pw_record_read(fp, sizeof f), f.noe);
            K::j0(e, f);
        }
    });
    std::fclose(fp);
    t_node_cover elems = t_node_cover_of(elem_numbers);
    // Each element read is marked as used, so the result, centre and volume files are all held to
    // the full list.
    t_node_cover_use(elems, elem_numbers.data(), static_cast<int>(elem_numbers.size()));

    // Results of another model, or of a run whose file was cut or spliced,
    // would pass for this one's.
    t_check_node_cover(model, rd_node_numbers<typename K::nresl>(s.nresl_file, log),
                       s.nresl_file, log);

    fp = open_input(s.eresl_file, log);
    const t_list_spec eresl_spec{s.eresl_file, "noe", "maxfelm", elem_range, coil_limit};
    std::vector<std::int32_t> result_numbers;
    t_rd_list(fp, eresl_spec, &K::eresl::noe, log, [&](const typename K::eresl& r) {
        result_numbers.push_back(r.noe);
        coil_elem* e = coil_find(t, r.noe);
        if (!finite_fields(r, s.second))
            pw_fail_not_finite(log, "a value of", s.eresl_file, pw_record_read(fp, sizeof r),
                               r.noe);
        if (s.second) {
            if (e != nullptr)
                K::second(*e, r);
            return;
        }
        // An element missing from the table counts as type 0. A table type of 3 with a result type
        // of 4 stops the run; a missing element passes here only with result type 0, and its
        // number still goes to check_elements.
        if (r.itype != (e != nullptr ? e->type : 0))
            t_fail(log, "      Error. in %s(r). \n             element type is different. \n",
                   s.eresl_file);
        if (e != nullptr)
            K::first(*e, r);
    });
    std::fclose(fp);
    check_elements(elems, std::move(result_numbers), s.eresl_file, log);

    // Both result sets read these two files, so a second-set run stores the centres and volumes
    // over those of the first.
    read_cntr(t, elems, log);
    read_vole(t, elems, log);
    t_close_log(log);
}

} // namespace

// Real and imaginary parts go to separate arrays; coil_sums combines them as jc * e + jc_im * e_im
// and halves the result for this kind.
void lineddyc(coil_tables& t)
{
    coil_read<harmonic>({"lineddyc", aug09, "lintran", "as-nresl-struct.tmp",
                         "as-eresl-struct.tmp", false}, t);
}

void linstatc(coil_tables& t)
{
    coil_read<scalar>({"linstatc", aug09, "linstat", "sc-nresl-struct.tmp",
                       "sc-eresl-struct.tmp", false}, t);
}

// The records are real, so the imaginary fields are not written. coil_sums adds b_im * h_im for
// each kind, so those fields must be zero in the table beforehand.
void lintranc(coil_tables& t)
{
    coil_read<transient>({"lintranc", aug09, "lintran", "at-nresl-struct.tmp",
                          "at-eresl-struct.tmp", false}, t);
}

// Relies on lineddyc for b, h, e and jc in the same tables; coil_read_results calls it second, and
// only when the non-linear switch is not 0.
void noneddyc(coil_tables& t)
{
    coil_read<harmonic>({"noneddyc", oct03, "nontran", "as-nresl2-struct.tmp",
                         "as-eresl2-struct.tmp", true}, t);
}

void nonstatc(coil_tables& t)
{
    coil_read<scalar>({"nonstatc", oct03, "nonstat", "sc-nresl2-struct.tmp",
                       "sc-eresl2-struct.tmp", true}, t);
}

void nontranc(coil_tables& t)
{
    coil_read<transient>({"nontranc", oct03, "nontran", "at-nresl2-struct.tmp",
                          "at-eresl2-struct.tmp", true}, t);
}

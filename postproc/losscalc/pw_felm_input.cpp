/*
 * Reads the element, result and previous-step records of the analysis kinds and hands them on in
 * one common form. Each reader picks the record layout from pc.kind, reads one record, copies the
 * vectors that kind has and checks them. The files are read forward only: a caller takes the next
 * element first, then passes its noe to the result readers, which end the run if their record
 * carries another number. Failure messages work out the record's position from the stream and the
 * record size.
 */
#include "pw_felm_input.hpp"

#include "felm_struct.hpp"
#include "log_lines.hpp"
#include "model/felm_types.hpp"
#include "pw_finite.hpp"
#include "resl_records.hpp"

namespace {

// Copies the fields common to the element layouts. The record itself goes back through rec so that
// read_with_j0 can take j0 from it; on a short read out is left as it was.
template <class Felm>
bool read_head(FILE* fp, pw_felm_in& out, Felm& rec)
{
    if (!t_read_rec(fp, rec))
        return false;
    out.noe = rec.noe;
    out.itype = rec.itype;
    out.nop = rec.nop;
    return true;
}

// The transient and harmonic records carry j0 (real or complex).
template <class Felm>
bool read_with_j0(FILE* fp, pw_felm_in& out)
{
    Felm rec;
    if (!read_head(fp, out, rec))
        return false;
    for (int k = 0; k < 3; ++k)
        out.j0[k] = rec.j0[k];
    return true;
}

// Kinds 0 and 3 share the sc_felm layout and leave j0 at the zeros set by pw_rd_felm_next.
bool read_felm(const pw_cntl& pc, FILE* fp, pw_felm_in& out)
{
    if (pc.kind == 1)
        return read_with_j0<at_felm>(fp, out);
    if (pc.kind == 2)
        return read_with_j0<as_felm>(fp, out);
    sc_felm rec;
    return read_head(fp, out, rec);
}

// Real vectors become complex ones with a zero imaginary part, so later steps need no separate
// real form.
void copy3(pw_cplx* to, const double* from)
{
    for (int k = 0; k < 3; ++k)
        to[k] = from[k];
}

void copy3(pw_cplx* to, const pw_cplx* from)
{
    for (int k = 0; k < 3; ++k)
        to[k] = from[k];
}

// Reads one record of a result-layout file and checks its element number.
template <class Rec>
void read_for(FILE* fp, const char* file, int noe, Rec& rec, FILE* log)
{
    if (!t_read_rec(fp, rec))
        t_fail_struct_io(log, file, "r");
    if (rec.noe != noe)
        pw_fail_other_element(log, file, noe, rec.noe);
}

// Both parts count: a finite real part with a NaN imaginary part fails.
bool finite3(const pw_cplx* v)
{
    for (int k = 0; k < 3; ++k)
        if (!pw_all_finite({v[k].real(), v[k].imag()}))
            return false;
    return true;
}

// Stops the run when a vector taken from the record just read from fp is
// not finite.
template <class Rec>
void check_read(std::initializer_list<const pw_cplx*> vectors, FILE* fp, const char* file,
                int noe, FILE* log)
{
    for (const pw_cplx* v : vectors)
        if (!finite3(v))
            pw_fail_not_finite(log, "a value of", file, pw_record_read(fp, sizeof(Rec)), noe);
}

} // namespace

void pw_fail_other_element(FILE* log, const char* file, int noe, int noet)
{
    // noe is the number the caller expects, noet the one found in the file.
    t_fail(log,
           "      Error. in %s(r).\n"
           "             finite element no. is illegal.\n"
           "             noe = %d, noet = %d \n",
           file, noe, noet);
}

namespace {

// Has to name the same layouts as read_felm, or the record numbers in the messages come out wrong.
std::size_t felm_size(int kind)
{
    return kind == 2 ? sizeof(as_felm) : kind == 1 ? sizeof(at_felm) : sizeof(sc_felm);
}

} // namespace

void pw_fail_felm_short(const pw_cntl& pc, FILE* fp, FILE* log)
{
    const pw_kind_files names = pw_kind_file_names(pc.kind);
    // The count covers the records read whole, so the one cut short is the next: a count of 5
    // reports record 6.
    t_fail(log,
           "      Error. in %s(r).\n"
           "             %s ends inside or before record %lld.\n",
           names.felm_tag, names.felm, pw_record_read(fp, felm_size(pc.kind)) + 1);
}

void pw_fail_felm_no_end(const pw_cntl& pc, FILE* log)
{
    t_fail(log,
           "      Error. in sc(at,as)-felm-struct.tmp(r).\n"
           "             There is no end-data(noe=0),\n"
           "             or, maxfelm is too small.\n"
           "             (the element file %s, maxfelm = %d)\n",
           pw_kind_file_names(pc.kind).felm, pc.maxfelm);
}

bool pw_rd_felm_next(const pw_cntl& pc, FILE* fp, pw_felm_in& out, FILE* log)
{
    out = pw_felm_in{};
    if (!read_felm(pc, fp, out))
        pw_fail_felm_short(pc, fp, log);
    // Tested before the end record, so a negative number is an error and not taken for the end.
    if (out.noe < 0 || out.noe > pc.maxfelm)
        t_fail_over_limit(log, "      Error. finite element no. over the limit.\n",
                          pw_kind_file_names(pc.kind).felm, pw_record_read(fp, felm_size(pc.kind)),
                          "noe", out.noe, "maxfelm", pc.maxfelm);
    // Leaves before the checks below, which an end record with no valid type or property would
    // fail.
    if (out.noe == 0)
        return false;
    if (!finite3(out.j0))
        pw_fail_not_finite(log, "a value of", pw_kind_file_names(pc.kind).felm,
                           pw_record_read(fp, felm_size(pc.kind)), out.noe);
    // A node count of 0 means that the type is not allowed in this dimension.
    if (t_felm_node_count_for_dim(out.itype, pc.dimension, t_felm_type_set::driver) == 0) {
        // The cause is otherwise a note in the log alone.
        if (pc.dimension_missing &&
            t_felm_node_count_for_dim(out.itype, 0, t_felm_type_set::driver) != 0)
            t_fail(log,
                   "      Error. finite element type no. is illegal.\n             noe = %d \n"
                   "             type %d is of a planar or axisymmetric model, but\n"
                   "             t-dimension-data.txt is missing, so the run is 3-D:\n"
                   "             run modelprep (or inpsplit) again, or restore the file.\n",
                   out.noe, out.itype);
        t_fail(log, "      Error. finite element type no. is illegal.\n             noe = %d \n",
               out.noe);
    }
    // The power step indexes its property table with nop - 1 and relies on this range.
    if (out.nop < 1 || out.nop > pc.maxprp)
        t_fail(log, "      Error. prop no. over the limit.\n             nop = %d \n", out.nop);
    return true;
}

void pw_rd_eresl_next(const pw_cntl& pc, FILE* fp, int noe, pw_eresl_in& out, FILE* log)
{
    const char* file = pw_kind_file_names(pc.kind).eresl;
    // Clearing first lets each branch fill only what its layout has. Kind 1, for instance, never
    // sets jd, so its pe comes out as 0.
    out = pw_eresl_in{};
    out.noe = noe;
    if (pc.kind == 1) {
        at_eresl rec;
        read_for(fp, file, noe, rec, log);
        copy3(out.b, rec.b);
        copy3(out.h, rec.h);
        copy3(out.je, rec.j);
        copy3(out.e, rec.e);
        check_read<at_eresl>({out.b, out.h, out.je, out.e}, fp, file, noe, log);
    } else if (pc.kind == 2) {
        as_eresl rec;
        read_for(fp, file, noe, rec, log);
        copy3(out.b, rec.b);
        copy3(out.h, rec.h);
        copy3(out.je, rec.j);
        // The member called zero is what supplies jd for kind 2.
        copy3(out.jd, rec.zero);
        copy3(out.e, rec.e);
        check_read<as_eresl>({out.b, out.h, out.je, out.jd, out.e}, fp, file, noe, log);
    } else {
        sc_eresl rec;
        read_for(fp, file, noe, rec, log);
        // Kinds 0 and 3 read the same layout but differ in meaning. For kind 3 b and h stay zero,
        // so em is 0 and pj is the product of e and je.
        copy3(pc.kind == 3 ? out.je : out.b, rec.b);
        copy3(pc.kind == 3 ? out.e : out.h, rec.h);
        check_read<sc_eresl>({out.b, out.h, out.je, out.e}, fp, file, noe, log);
    }
}

void pw_rd_epresl_next(const pw_cntl& pc, FILE* fp, int noe, double* b_prev, double* h_prev,
                       FILE* log)
{
    // This name is null for kinds 2 and 3, so the function must not be called for them; the
    // control reader leaves isw_prev at 0 there.
    const char* file = pw_kind_file_names(pc.kind).epresl;
    // Shared by both layouts; size is that of the record read and serves only to number it in the
    // message.
    const auto take = [&](const double* b, const double* h, std::size_t size) {
        for (int k = 0; k < 3; ++k) {
            b_prev[k] = b[k];
            h_prev[k] = h[k];
        }
        if (!pw_all_finite(b_prev, 3) || !pw_all_finite(h_prev, 3))
            pw_fail_not_finite(log, "a value of", file, pw_record_read(fp, size), noe);
    };
    if (pc.kind == 1) {
        at_eresl rec;
        read_for(fp, file, noe, rec, log);
        take(rec.b, rec.h, sizeof rec);
    } else {
        sc_eresl rec;
        read_for(fp, file, noe, rec, log);
        take(rec.b, rec.h, sizeof rec);
    }
}

/*
 * Loads the circuit side of the element results and looks up, for each grad-phi group, the
 * solution value that belongs to it. t_rd_resl_circuit has to run first, since the other functions
 * read the description, the solution vector and the group tables it prepares. The group number
 * from t_resl_grad_group is the key for t_resl_grad_value and for total_curr and total_gfai, which
 * are sized and printed here but not summed. circ_kind picks file name and texts at compile time,
 * so one body serves real and complex solutions.
 */
#include "resl_circuit.hpp"

#include "insolv/work_alloc.hpp"
#include "log_lines.hpp"

namespace {

// Declared without a body, so a value type other than the two specialised below fails to compile.
template <class V>
struct circ_kind;

template <>
struct circ_kind<t_cplx> {
    static constexpr const char* file = "t-voltc-solution.tmp";
    static constexpr const char* reading =
        "        Now, reading t-voltc-solution.tmp(fsolr and fsoli) ===\n";
    static constexpr const char* values_tag = "r:fsolr and fsoli";
    static constexpr const char* columns =
        "        ngrad, total_curr(real,imag), total_gfai(real,imag) ...\n";
    static void line(FILE* fp, int g, const t_cplx& curr, const t_cplx& gfai)
    {
        std::fprintf(fp, "        %10d %15.5e %15.5e  %15.5e %15.5e \n", g, curr.real(),
                     curr.imag(), gfai.real(), gfai.imag());
    }
};

template <>
struct circ_kind<double> {
    static constexpr const char* file = "t-voltr-solution.tmp";
    static constexpr const char* reading = "        Now, reading t-voltr-solution.tmp(fsolr) ===\n";
    static constexpr const char* values_tag = "r:fsolr";
    static constexpr const char* columns = "        ngrad, total_curr, total_gfai ...\n";
    static void line(FILE* fp, int g, double curr, double gfai)
    {
        std::fprintf(fp, "        %10d %15.5e %15.5e \n", g, curr, gfai);
    }
};

} // namespace

template <class V>
void t_rd_resl_circuit(const cntl& c, int nvolte, FILE* volt1, FILE* volt2, FILE* voltsol,
                       t_resl_circuit<V>& circ, FILE* log)
{
    using K = circ_kind<V>;
    t_alloc_volt_desc(circ.desc, c, log);
    t_rd_volt_files(circ.desc, nvolte, c, volt1, volt2, log);
    circ.nvoltg = circ.desc.nvoltg;

    std::fputs(K::reading, log);
    std::int32_t nvolt = 0;
    if (!t_read_i32(voltsol, nvolt))
        t_fail_struct_io(log, K::file, "r:nvolt");
    // nvolt becomes the number of values to read, so it is tested first. With nvolte = 5, a count
    // of 4 ends the run while 5 or 8 passes.
    if (nvolt <= 0)
        t_fail(log, "      Error. in %s(r:nvolt).\n             nvolt <= 0.\n", K::file);
    // The grad-phi unknowns lie within the first nvolte entries.
    if (nvolt < nvolte)
        t_fail(log, "      Error. in %s(r:nvolt).\n             nvolt is different.\n",
               K::file);
    switch (t_read_append(voltsol, circ.fsol, nvolt)) {
    case t_append_result::short_read:
        t_fail_struct_io(log, K::file, K::values_tag);
    case t_append_result::no_memory:
        t_fail_alloc(log, "fsolr");
    case t_append_result::ok:
        break;
    }
    // One entry more than maxvlt lets group g sit at index g, with entry 0 spare: maxvlt = 3 gives
    // 4 entries. The sum is formed in 64 bits, so a maxvlt at the 32-bit limit does not overflow.
    const std::int64_t ng = std::int64_t{c.maxvlt} + 1;
    t_alloc_or_fail(circ.total_curr, ng, "total_curr", log);
    t_alloc_or_fail(circ.total_gfai, ng, "total_gfai", log);
}

template <class V>
int t_resl_grad_group(const t_resl_circuit<V>& circ, int nop, FILE* log)
{
    // Returns before nop is looked at, so without grad-phi unknowns an out-of-range nop does not
    // end the run.
    if (circ.nvoltg <= 0)
        return 0;
    if (nop < 1 || nop > circ.desc.maxprp)
        t_fail(log, "      Error. prop no. over the limit.\n"
                    "             nop = %d \n", nop);
    // The switch value -1 marks a grad-phi region. Any other value gives 0, which must not be
    // passed on to t_resl_grad_value, where it would index entry -1.
    if (circ.desc.iswvlt_prp[nop - 1] != -1)
        return 0;
    return circ.desc.ngrad_prp[nop - 1];
}

template <class V>
V t_resl_grad_value(const t_resl_circuit<V>& circ, int g)
{
    // Two lookups: group to unknown number, then unknown to value. If iu_grd holds 7 for group 2,
    // the result is fsol[6]; an entry of 0 or less means the group has no unknown.
    const int u = circ.desc.iu_grd[g - 1];
    return u > 0 ? circ.fsol[u - 1] : V{};
}

template <class V>
void t_wr_resl_check(FILE* fp, const t_resl_circuit<V>& circ)
{
    using K = circ_kind<V>;
    if (circ.nvoltg <= 0)
        return;
    std::fputs("\n\n    === check print total current for grad-fai condition ===\n\n", fp);
    std::fputs(K::columns, fp);
    // iu_grd is indexed from 0 but the totals from 1, hence g - 1 beside g. Skipped groups leave
    // gaps in the printed numbers.
    for (int g = 1; g <= circ.desc.maxvlt; ++g)
        if (circ.desc.iu_grd[g - 1] > 0)
            K::line(fp, g, circ.total_curr[g], circ.total_gfai[g]);
}

#define T_RESL_CIRCUIT_INSTANTIATE(V)                                                      \
    template void t_rd_resl_circuit<V>(const cntl&, int, FILE*, FILE*, FILE*,              \
                                       t_resl_circuit<V>&, FILE*);                         \
    template int t_resl_grad_group<V>(const t_resl_circuit<V>&, int, FILE*);               \
    template V t_resl_grad_value<V>(const t_resl_circuit<V>&, int);                        \
    template void t_wr_resl_check<V>(FILE*, const t_resl_circuit<V>&);

// The template bodies are in this source file, so each value type used elsewhere must be
// instantiated here.
T_RESL_CIRCUIT_INSTANTIATE(double)
T_RESL_CIRCUIT_INSTANTIATE(t_cplx)

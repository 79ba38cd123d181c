/*
 * Helpers shared by the element record builders: loading the table of local coordinate systems,
 * turning property vectors into global components, and the common stop for a permeability that
 * cannot be inverted. A vector is changed in place, and system number 0 leaves it as it is.
 */
#include "felm_struct_loop.hpp"

#include "model/lcs_table.hpp"
#include "model/lcs_transform.hpp"

namespace {

// Checks lno and fetches its system; false for the global system 0.
bool felm_lcs(const cntl& c, std::span<const t_lcs> lcs_data, const char* name, int nop,
              int lno, t_lcs& lcs, FILE* log)
{
    // The number is checked before the lookup, with maxprp itself still allowed. name goes into
    // the message, so the log tells which of the property's system numbers is wrong.
    if (lno < 0 || lno > c.maxprp)
        t_fail(log,
               "      Error. %s no. over the limit.\n"
               "             nop = %d %s = %d \n",
               name, nop, name, lno);
    if (lno == 0)
        return false;
    t_get_lcs_data(lcs_data, lcs, lno, log);
    return true;
}

} // namespace

// The table is allocated before it is filled, and the caller owns the result.
t_table<t_lcs> t_felm_lcs_table(const cntl& c, FILE* lcs, FILE* log)
{
    t_table<t_lcs> lcs_data;
    t_alloc_lcs_data(lcs_data, c, log);
    t_rd_lcs_struct(lcs_data, c, lcs, log);
    return lcs_data;
}

void t_felm_lcs_vector(const cntl& c, const t_felm_site& s, const char* name, int lno,
                       double v[3], FILE* log)
{
    t_lcs lcs{};
    if (felm_lcs(c, s.lcs_data, name, s.e.nop, lno, lcs, log))
        t_trans_lcs_vector(std::span<double, 3>(v, 3), s.centre, c.eps_zero, lcs);
}

void t_felm_lcs_vector(const cntl& c, const t_felm_site& s, const char* name, int lno,
                       std::complex<double> v[3], FILE* log)
{
    t_lcs lcs{};
    if (!felm_lcs(c, s.lcs_data, name, s.e.nop, lno, lcs, log))
        return;
    // The transformation works on real vectors, so the real and imaginary parts go through it
    // separately, with the same system and the same element centre, and are then joined again.
    double re[3] = {v[0].real(), v[1].real(), v[2].real()};
    double im[3] = {v[0].imag(), v[1].imag(), v[2].imag()};
    const std::span<const double, 3> at(s.centre);
    t_trans_lcs_vector(re, at, c.eps_zero, lcs);
    t_trans_lcs_vector(im, at, c.eps_zero, lcs);
    for (int i = 0; i < 3; ++i)
        v[i] = {re[i], im[i]};
}

void t_fail_mu_tens(int noe, FILE* log)
{
    t_fail(log,
           "      Error. mu_tens is illegal.\n"
           "             noe = %d \n",
           noe);
}

/*
 * Prints the solved circuit vector as labelled text lists, with one overload for complex values
 * and one for real values with charges. Both pass each unknown table to each_unknown, which skips
 * entries without an unknown and hands the printed number and the vector position to a small print
 * function. The offsets follow the block order of the vector: gradients, branch currents, node
 * voltages. The vector must already hold the solution, and a block with no unknowns gets no
 * heading.
 */
#include "volt_report.hpp"

namespace {

using cplx = std::complex<double>;

// Calls line(number, position in y) for each entry of `table` (maxvlt
// unknown numbers) that has an unknown.
template <class Line>
void each_unknown(const std::vector<int>& table, int offset, Line&& line)
{
    // Table values are 1-based unknown numbers within their block. With offset 2, an entry of 3 at
    // k = 4 is printed as number 5 and read from position 4.
    for (std::size_t k = 0; k < table.size(); ++k)
        if (table[k] > 0)
            line(static_cast<int>(k) + 1, static_cast<std::size_t>(offset + table[k] - 1));
}

} // namespace

void t_wr_volt_report_lists(const t_volt_system<cplx>& s, FILE* fp)
{
    auto value = [&](int number, std::size_t at) {
        std::fprintf(fp, "        %d : %le, %le \n", number, s.b[at].real(), s.b[at].imag());
    };
    const t_volt2_counts& n = s.n;
    if (n.nvoltg > 0) {
        std::fputs("    +++ ngrad : grad-fai +++ \n\n", fp);
        each_unknown(s.iu_grd, 0, value);
        std::fputs("\n", fp);
    }
    if (n.nvoltv > 0) {
        std::fputs("    +++ novlt : current +++ \n\n", fp);
        each_unknown(s.iu_vlt, n.nvoltg, value);
        std::fputs("\n", fp);
    }
    if (n.nvoltm > 0) {
        std::fputs("    +++ node  : voltage +++ \n\n", fp);
        each_unknown(s.iu_vltm, n.nvoltg + n.nvoltv, value);
        std::fputs("\n", fp);
    }
}

void t_wr_volt_report_lists(const t_volt_system<double>& s, const std::vector<double>& chg_vlt,
                            FILE* fp)
{
    auto value = [&](int number, std::size_t at) {
        std::fprintf(fp, "        %d : %le \n", number, s.b[at]);
    };
    const t_volt2_counts& n = s.n;
    if (n.nvoltg > 0) {
        std::fputs("\n\n    +++ ngrad : grad-fai +++ \n\n", fp);
        each_unknown(s.iu_grd, 0, value);
        std::fputs("\n", fp);
    }
    if (n.nvoltv > 0) {
        std::fputs("\n\n    +++ novlt : current, charge +++ \n\n", fp);
        each_unknown(s.iu_vlt, n.nvoltg, [&](int number, std::size_t at) {
            // Charges have no gradient block in front, so nvoltg is taken off the position again:
            // with nvoltg = 2, position 4 pairs with charge 2.
            std::fprintf(fp, "        %d : %le, %le \n", number, s.b[at],
                         chg_vlt[at - static_cast<std::size_t>(n.nvoltg)]);
        });
        std::fputs("\n", fp);
    }
    if (n.nvoltm > 0) {
        std::fputs("\n\n    +++ node  : voltage +++ \n\n", fp);
        each_unknown(s.iu_vltm, n.nvoltg + n.nvoltv, value);
        std::fputs("\n", fp);
    }
}

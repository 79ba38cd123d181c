// "Prop.csv": for each listed material the file is scanned from the top to
// its entry, skipping the entries before it by their own line counts; the
// entry's columns and B-H rows are kept for the outputs.
#include <algorithm>
#include <climits>

#include "mp_fail.hpp"
#include "mp_steps.hpp"
#include "mt_scan.hpp"

namespace {

const char* const prop_file = "Prop.csv";

void rd_entry(mp_material& mt, MpText& t, int nbh, int ncol)
{
    if (ncol < 1 || ncol > mp_max_columns)
        t.fail("number of temperature columns outside 1 to 100");
    if (nbh < 0 || nbh > mp_max_bh_rows)
        t.fail("number of B-H rows outside 0 to 100");
    mt.cols.resize(ncol);
    for (mp_column& c : mt.cols) {
        t.i("column index");
        t.comma("column line");
        c.temp = t.r("column temperature");
        t.comma("column line");
        c.sigma = t.r("electrical conductivity");
        if (c.sigma < 0.0)
            t.fail("electrical conductivity below 0");
        t.comma("column line");
        c.kappa = t.r("thermal conductivity");
        if (c.kappa < 0.0)
            t.fail("thermal conductivity below 0");
        t.comma("column line");
        c.cap = t.r("heat capacity");
        if (c.cap < 0.0)
            t.fail("heat capacity below 0");
        // Interpolation takes the pair of neighbouring columns around T.
        if (&c != mt.cols.data() && c.temp < (&c - 1)->temp)
            t.fail("column temperatures do not ascend");
    }
    mt.h.resize(nbh);
    mt.b.resize(static_cast<std::size_t>(nbh) * ncol);
    for (int i = 0; i < nbh; ++i) {
        t.i("B-H row index");
        t.comma("B-H line");
        mt.h[i] = t.r("H");
        for (int c = 0; c < ncol; ++c) {
            t.comma("B-H line");
            mt.b[static_cast<std::size_t>(i) * ncol + c] = t.r("B");
        }
    }
}

// The largest table number of the material (material + 100 c per column).
int top_table(const mp_material& mt)
{
    long long no = mt.number + 100LL * (static_cast<long long>(mt.cols.size()) - 1);
    // maxprp + 1 must stay an int.
    if (no >= INT_MAX)
        mp_fail(prop_file, "B-H table number of material %d out of range", mt.number);
    return static_cast<int>(no);
}

} // namespace

void mp_rd_prop(mp_model& m)
{
    int top = 0;
    for (mp_material& mt : m.mats) {
        FILE* fp = mp_open_input(prop_file, "r");
        MtScan in(fp);
        MpText t{in, prop_file};
        int nmat = t.i("entry count");
        m.nmat_file = nmat;
        m.nmat_line = t.in.line();
        for (int e = 0; e < nmat; ++e) {
            int number = t.i("material number");
            t.comma("material header");
            std::string name;
            if (!t.in.chars_to(',', name, SIZE_MAX))
                t.fail("material header: a comma expected after the name");
            int nbh = t.i("number of B-H rows");
            t.comma("material header");
            int ncol = t.i("number of temperature columns");
            t.comma("material header");
            if (!t.in.token(name))
                t.fail("material header: last field expected");
            if (number == mt.number) {
                rd_entry(mt, t, nbh, ncol);
                top = std::max(top, top_table(mt));
                break;
            }
            // The rest of the header line, then the entry's own lines.
            long long skip = 1LL + nbh + ncol;
            if (nbh < 0 || ncol < 0)
                t.fail("negative line counts");
            for (long long i = 0; i < skip; ++i)
                if (!t.in.skip_line())
                    t.fail("entry ends before its lines");
        }
        std::fclose(fp);
    }
    m.maxprp_tables = top;
}

void mp_set_maxprp(mp_model& m)
{
    int nreg = static_cast<int>(m.ana.regions.size());
    m.maxprp = std::max({m.maxprp_tables, m.nmat_file, nreg});
    for (const mp_material& mt : m.mats)
        m.maxprp = std::max(m.maxprp, nreg + 100 * (static_cast<int>(mt.cols.size()) - 1));
    m.maxprp_cntl = m.maxprp;
}

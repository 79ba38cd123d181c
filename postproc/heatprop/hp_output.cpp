// The four material files of the flagged elements, in element-file order.
#include <cmath>
#include <cstdint>
#include <iterator>

#include "assembly_records.hpp"
#include "felm_override.hpp"
#include "felm_struct.hpp"
#include "hp_steps.hpp"
#include "pw_finite.hpp"
#include "log_lines.hpp"
#include "struct_io.hpp"
#include "written_files.hpp"

namespace {

struct out_file {
    const char* name;
    FILE* fp;
};

template <class Rec>
void wr(const out_file& f, const Rec& rec, FILE* log)
{
    if (!t_write_rec(f.fp, rec))
        t_fail_struct_io(log, f.name, "w");
}

// The heat-source records in file order. The file lists the thermal
// elements in increasing order, which may be more than the listed ones:
// records of other elements are passed over, a record twice or out of
// order is refused (it would be passed over as another's), and so is a file
// without its end record.
struct propsc_reader {
    FILE* fp;
    FILE* log;
    std::int32_t record = 0;
    std::int32_t last = 0;

    sc_propsc next()
    {
        sc_propsc rec;
        ++record;
        if (!t_read_rec(fp, rec))
            t_fail_struct_io(log, "sc-propsc-struct.tmp", "r");
        if (rec.noe != 0 && rec.noe <= last)
            t_fail(log,
                   "      Error. in sc-propsc-struct.tmp(r).\n"
                   "             record %d is of element %d after element %d: a record twice "
                   "or out of order.\n",
                   record, rec.noe, last);
        if (rec.noe != 0)
            last = rec.noe;
        return rec;
    }

    // The element's record.
    sc_propsc of(std::int32_t noe)
    {
        sc_propsc rec;
        do {
            rec = next();
            if (rec.noe == 0)
                t_fail_struct_io(log, "sc-propsc-struct.tmp", "r");
        } while (rec.noe != noe);
        if (!t_all_finite(rec.q, std::size(rec.q)))
            pw_fail_not_finite(log, "a value of", "sc-propsc-struct.tmp", record, noe);
        return rec;
    }

    // The rest of the file up to its end record.
    void to_end()
    {
        while (next().noe != 0) {
        }
    }
};

template <class Rec>
Rec diagonal(std::int32_t noe, double v)
{
    Rec r;
    r.noe = noe;
    r.iswitch = 1;
    for (int k = 0; k < 3; ++k)
        if constexpr (requires { r.sigma; })
            r.sigma[k][k] = v;
        else
            r.tens[k][k] = v;
    return r;
}

} // namespace

void hp_wr_outputs(const hp_elements& el, FILE* log)
{
    FILE* felm = t_open_or_fail("sc-felm-struct.tmp", "rb", log);
    FILE* propsc = t_open_or_fail("sc-propsc-struct.tmp", "rb", log);
    propsc_reader heat_of{propsc, log};
    const out_file sg{hp_outputs[0], t_open_result(hp_outputs[0], "wb", log)};
    const out_file tv{hp_outputs[1], t_open_result(hp_outputs[1], "wb", log)};
    const out_file sc{hp_outputs[2], t_open_result(hp_outputs[2], "wb", log)};
    const out_file kk{hp_outputs[3], t_open_result(hp_outputs[3], "wb", log)};
    hp_for_each_felm(felm, log, [&](const sc_felm& rec) {
        const std::int32_t noe = rec.noe;
        if (noe < 0 || static_cast<std::size_t>(noe) >= el.sigflg.size() || el.sigflg[noe] != 1)
            return;
        sc_propsc heat = heat_of.of(noe);
        heat.cap = el.elcc[noe];
        if (!std::isfinite(el.elsg[noe]) || !std::isfinite(el.elmu[noe]) ||
            !std::isfinite(el.elkk[noe]) || !std::isfinite(heat.cap))
            t_fail(log,
                   "      Error. a result for the material files is not a finite number.\n"
                   "             noe = %d \n",
                   noe);
        wr(sg, diagonal<t_propsg>(noe, el.elsg[noe]), log);
        wr(tv, diagonal<as_proptv>(noe, el.elmu[noe]), log);
        wr(sc, heat, log);
        wr(kk, diagonal<sc_proptv>(noe, el.elkk[noe]), log);
    });
    heat_of.to_end();
    std::fclose(felm);
    std::fclose(propsc);
    for (const out_file& f : {sg, tv, sc, kk})
        t_close_file(f.fp, log);
}

// The struct files: initial node temperatures, the per-element material
// records at the element temperature and the heat-transfer boundary edges.
// Each file ends with an all-zero record.
#include "assembly_records.hpp"
#include "felm_override.hpp"
#include "mp_columns.hpp"
#include "mp_fail.hpp"
#include "mp_writers.hpp"
#include "pw_eresl_record.hpp"
#include "resl_records.hpp"

namespace {

template <class Rec>
void wr_rec(FILE* fp, const Rec& rec, const char* file)
{
    if (!t_write_rec(fp, rec))
        mp_fail(file, "record not written");
}

} // namespace

void mp_wr_npresl(const mp_model& m)
{
    const char* const f1 = "sc-npresl-struct.tmp";
    const char* const f2 = "sc-nresl-struct-00000.tmp";
    FILE* fp1 = mp_open(f1, "wb");
    FILE* fp2 = mp_open(f2, "wb");
    for (std::size_t i = 0; i < m.nodes.size(); ++i) {
        if (!m.nodes[i].thermal)
            continue;
        sc_nresl rec{static_cast<std::int32_t>(i + 1), 0, m.ana.t_init};
        wr_rec(fp1, rec, f1);
        wr_rec(fp2, rec, f2);
    }
    wr_rec(fp1, sc_nresl{}, f1);
    wr_rec(fp2, sc_nresl{}, f2);
    mp_close(fp1, f1);
    mp_close(fp2, f2);
}

void mp_wr_thermal_props(const mp_model& m)
{
    const char* const pw_file = "pw-eresl-struct.tmp";
    const char* const tv_file = "sc-proptv-struct.tmp";
    const char* const sc_file = "sc-propsc-struct.tmp";
    // The power file opens first, so that without it neither output is emptied.
    FILE* pw = mp_open(pw_file, "rb");
    FILE* tv = mp_open(tv_file, "wb");
    FILE* sc = mp_open(sc_file, "wb");
    for (std::size_t i = 0; i < m.elems.size(); ++i) {
        const mp_elem& e = m.elems[i];
        if (m.region_of(e).thermal != 1)
            continue;
        auto noe = static_cast<std::int32_t>(i + 1);
        // Records of other elements are passed over: the file must list the
        // thermal elements in increasing order.
        pw_eresl p;
        do {
            if (!t_read_rec(pw, p))
                mp_fail(pw_file, "ends before the record of thermal element %d", noe);
        } while (p.noe != noe);
        const auto& cols = m.material_of(e).cols;
        sc_proptv tv_rec;
        tv_rec.noe = noe;
        tv_rec.iswitch = 1;
        double kappa = mp_interpolate(cols, e.temp, &mp_column::kappa);
        for (int k = 0; k < 3; ++k)
            tv_rec.tens[k][k] = kappa;
        sc_propsc sc_rec;
        sc_rec.noe = noe;
        sc_rec.iswitch = 1;
        for (double& q : sc_rec.q)
            q = m.seg_heat == 0 ? 0.0 : p.pj;
        sc_rec.cap = mp_interpolate(cols, e.temp, &mp_column::cap);
        wr_rec(tv, tv_rec, tv_file);
        wr_rec(sc, sc_rec, sc_file);
    }
    wr_rec(tv, sc_proptv{}, tv_file);
    wr_rec(sc, sc_propsc{}, sc_file);
    std::fclose(pw);
    mp_close(tv, tv_file);
    mp_close(sc, sc_file);
}

void mp_wr_sc_belm(const mp_model& m, const std::vector<mp_edge>& edges)
{
    const char* const file = "sc-belm-struct.tmp";
    FILE* fp = mp_open(file, "wb");
    for (std::size_t i = 0; i < edges.size(); ++i) {
        sc_belm rec;
        rec.nob = static_cast<std::int32_t>(i + 1);
        rec.itype = 102;
        rec.nval = 1;
        rec.nodes[0] = edges[i].a;
        rec.nodes[1] = edges[i].b;
        rec.h = mp_edge_coef(m.ana, m.nodes[edges[i].a - 1].temp, m.nodes[edges[i].b - 1].temp);
        rec.t_inf = m.ana.t_amb;
        wr_rec(fp, rec, file);
    }
    wr_rec(fp, sc_belm{}, file);
    mp_close(fp, file);
}

void mp_wr_as_propsg(const mp_model& m)
{
    const char* const file = "as-propsg-struct.tmp";
    FILE* fp = mp_open(file, "wb");
    for (std::size_t i = 0; i < m.elems.size(); ++i) {
        const mp_elem& e = m.elems[i];
        const auto& cols = m.material_of(e).cols;
        // A non-conductor at its column gets no record.
        if (cols[(e.nop - e.region) / 100].sigma == 0.0)
            continue;
        t_propsg rec;
        rec.noe = static_cast<std::int32_t>(i + 1);
        rec.iswitch = 1;
        double sigma = mp_interpolate(cols, e.temp, &mp_column::sigma);
        for (int k = 0; k < 3; ++k)
            rec.sigma[k][k] = sigma;
        wr_rec(fp, rec, file);
    }
    wr_rec(fp, t_propsg{}, file);
    mp_close(fp, file);
}

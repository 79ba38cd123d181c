// The struct files: initial node temperatures, the per-element material
// records at the element temperature and the heat-transfer boundary edges.
// Each file ends with an all-zero record.
#include "assembly_records.hpp"
#include "felm_override.hpp"
#include "mp_columns.hpp"
#include "mp_fail.hpp"
#include "mp_writers.hpp"
#include "resl_records.hpp"
#include "written_files.hpp"

namespace {

// Each writer below opens its outputs, passes one record per selected node, element or edge
// through this helper, adds a value-initialised record at the end and closes. An item at vector
// index i is numbered i + 1, so the zero number of the closing record can't be mistaken for a real
// item. A write that t_write_rec refuses goes to mp_fail with the name of the file.
template <class Rec>
void wr_rec(FILE* fp, const Rec& rec, const char* file)
{
    if (!t_write_rec(fp, rec))
        mp_fail(nullptr, "in %s(w)", file);
}

} // namespace

void mp_wr_npresl(const mp_model& m)
{
    const char* const f1 = "sc-npresl-struct.tmp";
    const char* const f2 = "sc-nresl-struct-00000.tmp";
    FILE* fp1 = mp_open_output(f1, "wb");
    FILE* fp2 = mp_open_output(f2, "wb");
    for (std::size_t i = 0; i < m.nodes.size(); ++i) {
        if (!m.nodes[i].thermal)
            continue;
        // The number comes from the position among all nodes, not from a count of records: if only
        // the nodes at index 0 and 2 are thermal, the records carry 1 and 3. Both files get the
        // same record.
        sc_nresl rec{static_cast<std::int32_t>(i + 1), 0, m.ana.t_init};
        wr_rec(fp1, rec, f1);
        wr_rec(fp2, rec, f2);
    }
    wr_rec(fp1, sc_nresl{}, f1);
    wr_rec(fp2, sc_nresl{}, f2);
    t_close_output_nolog(fp1);
    t_close_output_nolog(fp2);
}

void mp_wr_thermal_props(const mp_model& m)
{
    const char* const tv_file = "sc-proptv-struct.tmp";
    const char* const sc_file = "sc-propsc-struct.tmp";
    FILE* tv = mp_open_output(tv_file, "wb");
    FILE* sc = mp_open_output(sc_file, "wb");
    for (std::size_t i = 0; i < m.elems.size(); ++i) {
        const mp_elem& e = m.elems[i];
        if (m.region_of(e).thermal != 1)
            continue;
        auto noe = static_cast<std::int32_t>(i + 1);
        const auto& cols = m.material_of(e).cols;
        const double kappa = mp_interpolate(cols, e.temp, &mp_column::kappa);
        sc_proptv tv_rec;
        tv_rec.noe = noe;
        tv_rec.iswitch = 1;
        // One scalar fills the diagonal, so the conductivity is the same in the three directions;
        // the off-diagonal terms keep the values a new record starts with.
        for (int k = 0; k < 3; ++k)
            tv_rec.tens[k][k] = kappa;
        sc_propsc sc_rec;
        sc_rec.noe = noe;
        sc_rec.iswitch = 1;
        // The element has a single heat value, so every slot of q repeats it.
        for (double& q : sc_rec.q)
            q = e.heat;
        sc_rec.cap = mp_interpolate(cols, e.temp, &mp_column::cap);
        wr_rec(tv, tv_rec, tv_file);
        wr_rec(sc, sc_rec, sc_file);
    }
    wr_rec(tv, sc_proptv{}, tv_file);
    wr_rec(sc, sc_propsc{}, sc_file);
    t_close_output_nolog(tv);
    t_close_output_nolog(sc);
}

void mp_wr_sc_belm(const mp_model& m)
{
    const char* const file = "sc-belm-struct.tmp";
    FILE* fp = mp_open_output(file, "wb");
    // No edge is filtered out here, so nob runs from 1 without gaps. The coefficient h belongs to
    // the edge, while the ambient temperature is one value for the whole analysis.
    for (std::size_t i = 0; i < m.edges.size(); ++i) {
        sc_belm rec;
        rec.nob = static_cast<std::int32_t>(i + 1);
        rec.itype = 102;
        rec.nval = 1;
        rec.nodes[0] = m.edges[i].a;
        rec.nodes[1] = m.edges[i].b;
        rec.h = m.edges[i].h;
        rec.t_inf = m.ana.t_amb;
        wr_rec(fp, rec, file);
    }
    wr_rec(fp, sc_belm{}, file);
    t_close_output_nolog(fp);
}

void mp_wr_as_propsg(const mp_model& m)
{
    const char* const file = "as-propsg-struct.tmp";
    FILE* fp = mp_open_output(file, "wb");
    for (std::size_t i = 0; i < m.elems.size(); ++i) {
        const mp_elem& e = m.elems[i];
        // A non-conductor at its column gets no record.
        const auto& cols = m.material_of(e).cols;
        // The test reads the table entry of column e.col, which must be a valid index into cols,
        // and not the value interpolated at e.temp. An exact zero there skips the element whatever
        // the interpolation would give.
        if (cols[e.col].sigma == 0.0)
            continue;
        const double sigma = mp_interpolate(cols, e.temp, &mp_column::sigma);
        t_propsg rec;
        rec.noe = static_cast<std::int32_t>(i + 1);
        rec.iswitch = 1;
        for (int k = 0; k < 3; ++k)
            rec.sigma[k][k] = sigma;
        wr_rec(fp, rec, file);
    }
    wr_rec(fp, t_propsg{}, file);
    t_close_output_nolog(fp);
}

// "Ana.csv": title, model kind, regions, coils, frequency, time segments,
// temperatures, boundary and inductance values.
#include <algorithm>

#include "mp_fail.hpp"
#include "mp_steps.hpp"
#include "mt_scan.hpp"

namespace {

const char* const ana_file = "Ana.csv";

void list_material(mp_model& m, int mat)
{
    for (const mp_material& mt : m.mats)
        if (mt.number == mat)
            return;
    if (static_cast<int>(m.mats.size()) == mp_max_materials)
        mp_fail(ana_file, "more than %d materials", mp_max_materials);
    m.mats.push_back({mat, {}, {}, {}});
}

void rd_region(mp_model& m, MpText& t)
{
    mp_region r;
    t.i("region number");
    r.line = t.in.line();
    t.comma("region line");
    if (!t.in.chars_to(',', r.name, mp_max_name))
        t.fail("region name of more than 4 characters or no comma after it");
    r.mat = t.i("material number");
    t.comma("region line");
    r.mat2 = t.i("second material number");
    t.comma("region line");
    r.volt = t.i("voltage flag");
    t.comma("region line");
    r.thermal = t.i("thermal flag");
    list_material(m, r.mat);
    list_material(m, r.mat2);
    m.ana.regions.push_back(r);
}

} // namespace

void mp_rd_ana(mp_model& m)
{
    FILE* fp = mp_open_input(ana_file, "r");
    MtScan in(fp);
    MpText t{in, ana_file};
    mp_analysis& a = m.ana;
    std::string line;
    if (!t.in.whole_line(line) || !t.in.whole_line(line))
        t.fail("title and model kind lines expected");
    a.kind = line.substr(0, 4);

    int nreg = t.i("region count");
    if (nreg < 0 || nreg > mp_max_regions)
        t.fail("region count outside 0 to 100");
    for (int i = 0; i < nreg; ++i)
        rd_region(m, t);

    // One coil line per region named "COIL", whatever the header says.
    t.i("coil header");
    t.comma("coil header");
    t.i("coil header");
    for (mp_region& r : a.regions) {
        if (r.name != "COIL")
            continue;
        mp_coil c;
        t.i("coil line");
        t.comma("coil line");
        t.i("coil line");
        t.comma("coil line");
        c.current = t.r("coil current");
        t.comma("coil line");
        c.freq = t.r("coil frequency");
        a.coils.push_back(c);
        r.coil = static_cast<int>(a.coils.size());
    }
    a.freq = t.r("frequency");

    int nseg = t.i("segment count");
    if (nseg < 0 || nseg > mp_max_segments)
        t.fail("segment count outside 0 to 1000");
    for (int i = 0; i < nseg; ++i) {
        mp_segment s;
        s.nstep = t.i("segment steps");
        t.comma("segment line");
        s.dt = t.r("segment time step");
        t.comma("segment line");
        t.i("segment line");
        t.comma("segment line");
        s.heat = t.i("heat switch");
        if (s.nstep < 0)
            t.fail("negative number of steps");
        // A step of no time would solve the steady state in its place.
        if (s.nstep > 0 && !(s.dt > 0.0))
            t.fail("time step not above 0 in a segment with steps");
        a.segments.push_back(s);
    }
    a.t_init = t.r("initial temperature");
    t.comma("temperature line");
    a.t_amb = t.r("ambient temperature");
    a.bkind = t.i("boundary kind");
    t.comma("boundary line");
    a.bvalue = t.r("boundary value");
    // A negative one would let the body take heat from a cooler ambient.
    if (a.bvalue < 0.0)
        t.fail(a.bkind == 1 ? "heat-transfer coefficient below 0" : "emissivity below 0");
    t.i("integer after the boundary line");
    a.ind_scale = t.r("inductance scale");
    t.comma("inductance line");
    a.ind_current = t.r("inductance current");
    t.r("real after the inductance line");
    std::fclose(fp);

    for (std::size_t r = 0; r < a.regions.size(); ++r) {
        auto it = std::find_if(m.mats.begin(), m.mats.end(),
                               [&](const mp_material& mt) { return mt.number == a.regions[r].mat; });
        a.regions[r].mat_idx = static_cast<int>(it - m.mats.begin());
    }
    if (m.mode > static_cast<int>(a.coils.size()))
        mp_fail(ana_file, "mode %d names no coil (%zu coil regions)", m.mode, a.coils.size());
}

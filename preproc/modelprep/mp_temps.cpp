// Temperatures of a step above 0, the step's time segment and the heat
// sources of a thermal run.
#include <cerrno>
#include <cstdint>
#include <vector>

#include "model/node_cover.hpp"
#include "model/pw_eresl_record.hpp"
#include "log_lines.hpp"
#include "mp_fail.hpp"
#include "mp_steps.hpp"
#include "resl_records.hpp"

void mp_rd_npresl(mp_model& m)
{
    const char* const file = "sc-npresl-struct.tmp";
    std::vector<std::int32_t> thermal;
    for (std::size_t i = 0; i < m.nodes.size(); ++i)
        if (m.nodes[i].thermal)
            thermal.push_back(static_cast<std::int32_t>(i + 1));
    t_node_cover cover = t_node_cover_of(thermal);
    t_node_cover_use(cover, thermal.data(), static_cast<int>(thermal.size()));

    // Records in any order, each thermal node once: the thermal run writes
    // its nodes by number. More records than thermal nodes hold a fault.
    // Absent: the thermal step before this one was not run in the folder.
    FILE* fp = t_fopen_file(file, "rb");
    if (fp == nullptr && errno == ENOENT)
        mp_fail(nullptr,
                "Can't open %s. Step %d takes the temperatures the thermal run of step %d left "
                "(modelprep %d -1, inpsplit and timeloop), and none is here",
                file, m.step, m.step - 1, m.step - 1);
    if (fp == nullptr)
        fp = mp_open_input(file, "rb");
    std::vector<sc_nresl> recs;
    for (;;) {
        sc_nresl rec;
        if (!t_read_at_nresl(fp, rec))
            mp_fail(nullptr, "%s ends before its end record (record %zu)", file,
                    recs.size() + 1);
        if (rec.nog == 0)
            break;
        recs.push_back(rec);
        if (recs.size() > thermal.size())
            break;
    }
    std::fclose(fp);
    std::vector<std::int32_t> nogs;
    for (const sc_nresl& r : recs)
        nogs.push_back(r.nog);
    t_check_node_cover(cover, std::move(nogs), file, nullptr);
    for (const sc_nresl& r : recs) {
        mp_check_finite(r.aval, file, "the temperature of thermal node %d", r.nog);
        m.nodes[static_cast<std::size_t>(r.nog) - 1].temp = r.aval;
    }

    for (mp_elem& e : m.elems) {
        if (m.region_of(e).thermal != 1)
            continue;
        double sum = 0.0;
        for (int k = 0; k < e.nnode; ++k)
            sum += m.nodes[e.nodes[k] - 1].temp;
        e.temp = e.nnode == 3 ? sum / 3.0 : sum * 0.25;
    }
}

// The power file lists elements of the model in increasing order, every
// thermal one among them (losscalc writes them all), up to its end record.
// A record twice or out of order, a thermal element without its record and
// a file without its end record are refused: each would give an element
// another's heat or none.
void mp_rd_power(mp_model& m)
{
    const char* const file = "pw-eresl-struct.tmp";
    FILE* pw = mp_open_input(file, "rb");
    long long record = 0;
    std::int32_t last = 0;
    pw_eresl p;
    const auto next = [&] {
        ++record;
        if (!t_read_rec(pw, p))
            mp_fail(nullptr, "%s ends before its end record (record %lld)", file, record);
        if (p.noe == 0)
            return;
        if (p.noe <= last)
            mp_fail(nullptr,
                    "record %lld of %s is of element %d after element %d: a record twice or out "
                    "of order",
                    record, file, p.noe, last);
        if (static_cast<std::size_t>(p.noe) > m.elems.size())
            mp_fail(nullptr, "record %lld of %s is of element %d, beyond the model's %zu",
                    record, file, p.noe, m.elems.size());
        last = p.noe;
    };
    for (std::size_t i = 0; i < m.elems.size(); ++i) {
        mp_elem& e = m.elems[i];
        if (m.region_of(e).thermal != 1)
            continue;
        auto noe = static_cast<std::int32_t>(i + 1);
        do
            next();
        while (p.noe != 0 && p.noe < noe);
        if (p.noe == 0)
            mp_fail(nullptr, "%s holds no record of thermal element %d (record %lld is its end "
                    "record)", file, noe, record);
        if (p.noe != noe)
            mp_fail(nullptr, "%s holds no record of thermal element %d (record %lld is of "
                    "element %d)", file, noe, record, p.noe);
        mp_check_finite(p.pj, file, "the power density of element %d", noe);
        e.heat = m.seg_heat == 0 ? 0.0 : p.pj;
    }
    while (p.noe != 0 || record == 0)
        next();
    std::fclose(pw);
}

void mp_find_segment(mp_model& m)
{
    const auto& segs = m.ana.segments;
    // Each step adds its segment's time step to the time of the next. A
    // table without segments has no step, not one of no time.
    long long count = 0;
    double time = 0.0;
    for (const mp_segment& s : segs) {
        if (m.step < count + s.nstep) {
            for (long long j = count; j < m.step; ++j)
                time += s.dt;
            m.seg_dt = s.dt;
            m.seg_time = time;
            m.seg_heat = s.heat;
            mp_check_finite(time, "Ana.csv", "the time of step %d", m.step);
            return;
        }
        for (int j = 0; j < s.nstep; ++j)
            time += s.dt;
        count += s.nstep;
    }
    mp_fail("Ana.csv", "step %d lies in no time segment (%lld steps in all)", m.step, count);
}

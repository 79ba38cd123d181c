// The electromagnetic run's inputs of losscalc, coilcalc and the circuit:
// "pw-cntl-data.txt", "pw-propev-data.txt", "pw-setsum-data.txt", "fort.15",
// "t-volt-data.txt".
#include <algorithm>

#include <unistd.h>

#include "made_from.hpp"
#include "mp_fail.hpp"
#include "mp_writers.hpp"
#include "written_files.hpp"

// Turns the finished model into small fixed-column texts, each opened, printed and closed in one
// go. Limits and frequency come straight from the model, the property numbers from m.props, so
// mp_set_maxprp and mp_compute must have run before. mp_volt_written decides between the two
// voltage steps: mp_drop_volt acts only when it is false, mp_wr_volt only when it is true.
void mp_wr_pw_cntl(const mp_model& m)
{
    FILE* fp = mp_open_output("pw-cntl-data.txt", "w");
    std::fprintf(fp, "%6d%6d%6d%6d\n", 2, 2, 1, 0);
    // A blank keeps a limit of four digits or more apart from the first.
    int np = m.maxprp + 1;
    std::fprintf(fp, np >= 1000 ? "%9d %d\n" : "%9d%4d\n", m.nelem + 1, np);
    std::fprintf(fp, "%6d     %1.3lf\n", 0, 0.0);
    std::fprintf(fp, "%6d    % 1.5E   %1.3lf\n", 0, m.run_freq(), 0.0);
    t_close_output_nolog(fp);
}

void mp_wr_pw_propev()
{
    FILE* fp = mp_open_output("pw-propev-data.txt", "w");
    std::fprintf(fp, "%6d%6d\n", 0, 0);
    t_close_output_nolog(fp);
}

// Pairs each property number of the thermal regions with itself, then closes with a row of zeros.
// If the elements of region 3 use columns 0 and 2, the rows are for 3 and 203.
void mp_wr_setsum(const mp_model& m)
{
    FILE* fp = mp_open_output("pw-setsum-data.txt", "w");
    std::fprintf(fp, "%10d%10d%10d\n", 0, 0, 1);
    for (std::size_t r = 0; r < m.ana.regions.size(); ++r)
        if (m.ana.regions[r].thermal == 1)
            for (int p : m.props[r])
                std::fprintf(fp, "%10d%10d%10d\n", p, p, 1);
    std::fprintf(fp, "%10d%10d%10d\n", 0, 0, 0);
    t_close_output_nolog(fp);
}

void mp_wr_fort15(const mp_model& m)
{
    FILE* fp = mp_open_output("fort.15", "w");
    std::fprintf(fp, m.planar() ? "%lf %lf 0 2 %lf 0\n" : "%lf %lf 0 2 %lf 1\n",
                 m.ana.ind_current, m.ana.ind_scale, m.run_freq());
    t_close_output_nolog(fp);
}

bool mp_volt_written(const mp_model& m)
{
    const auto& regions = m.ana.regions;
    return std::any_of(regions.begin(), regions.end(), [](const mp_region& r) { return r.volt == 1; });
}

void mp_drop_volt(const mp_model& m)
{
    if (mp_volt_written(m))
        return;
    const char* const volt[] = {"t-volt-data.txt", nullptr};
    t_remove_own_outputs("modelprep", volt);
    // A file still here after the removal was not taken as modelprep's own, so it is only
    // reported.
    if (::access(volt[0], F_OK) == 0)
        mp_say("Note",
               "t-volt-data.txt was not written by modelprep and stays, though no region of "
               "Ana.csv has the voltage flag: the solvers couple the circuit it lists (remove "
               "it for a run without one)");
}

void mp_wr_volt(const mp_model& m)
{
    if (!mp_volt_written(m))
        return;   // an earlier file stays
    const auto& regions = m.ana.regions;
    FILE* fp = mp_open_output("t-volt-data.txt", "w");
    std::fprintf(fp, "%5d\n", 100);
    int group = 0;
    for (std::size_t r = 0; r < regions.size(); ++r) {
        if (regions[r].volt != 1)
            continue;
        // Counts flagged regions only: flags on regions 2 and 5 give groups 1 and 2.
        ++group;
        // The circuit groups elements by property number: every number the
        // region's elements carry joins its group.
        std::vector<int> nops = m.props[r];
        // An empty list falls back to the region's own number, that of column 0, so that its group
        // still has a row.
        if (nops.empty())
            nops.push_back(static_cast<int>(r) + 1);
        std::sort(nops.begin(), nops.end());
        for (int p : nops)
            std::fprintf(fp, "%3d %3d %3d\n", p, -1, group);
    }
    std::fprintf(fp, "0 0 0\n0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n");
    t_close_output_nolog(fp);
}

// A coupled property that no element has couples nothing: its branches
// then see only the circuit outside the model. The solver's element file,
// written before circdrv starts, tells the properties that have elements.
#include <string>
#include <vector>

#include "circdrv_tables.hpp"
#include "circuit/volt_files.hpp"
#include "model/felms_record.hpp"

void circdrv_note_unused_props(const circdrv_tables& t, FILE* log)
{
    FILE* fp = std::fopen("t-felms-struct.tmp", "rb");
    if (fp == nullptr)
        return;
    const int nprp = circdrv_nprp(t);
    std::vector<char> has(static_cast<std::size_t>(nprp), 0);
    t_felms rec{};
    bool whole = false;
    while (t_read_felms(fp, rec)) {
        if (rec.noe == 0) {
            whole = true;
            break;
        }
        if (rec.nop >= 1 && rec.nop <= nprp)
            has[circdrv_at(rec.nop)] = 1;
    }
    std::fclose(fp);
    // A damaged element file is the solver's to refuse.
    if (!whole)
        return;
    static bool said = false;
    for (int nop = 1; nop <= nprp; ++nop) {
        const int iswvlt = t.iswvlt_prp[circdrv_at(nop)];
        if (iswvlt == 0 || has[circdrv_at(nop)] != 0)
            continue;
        std::string what;
        if (iswvlt == 1) {
            for (int b = 1; b <= t.maxvlt; ++b)
                if (t.iswjh_prp[t_volt_pb(t.maxvlt, nop, b)] != 0)
                    what += (what.empty() ? "branch " : ", ") + std::to_string(b);
            what += what.empty() ? "no branch" : "";
        } else {
            what = "grad group " + std::to_string(t.ngrad_prp[circdrv_at(nop)]);
        }
        char note[512];
        std::snprintf(note, sizeof note,
                      "      Note. property %d (t-volt-data.txt, line %d) is coupled, but no element "
                      "has it: %s drives no region.\n",
                      nop, t.line_prp[circdrv_at(nop)], what.c_str());
        std::fputs(note, log);
        if (!said)
            std::fputs(note, stderr);
        said = true;
    }
}

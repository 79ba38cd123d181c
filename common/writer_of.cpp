#include "writer_of.hpp"

#include <dirent.h>
#include <strings.h>

#include <cstring>
#include <string_view>

namespace {

// The file's writers as the READMEs give them, the one to run first
// leading ("satmag-n1, satmag or harmsolv"), and when it writes the file
// ("" always).
struct file_writer {
    const char* file;
    const char* writers;
    const char* when;
};

// From the "Files written" of each folder's README. A file that several
// programs write names the one a road runs first; the solvers' outputs the
// driver that runs them. Files a program writes and reads again in one run
// are not listed.
constexpr const char* modelprep = "modelprep (from Ana.csv, Prop.csv and Model.msh) or by hand";
constexpr const char* harmsolv = "satmag-n1, satmag or harmsolv";
constexpr const char* potsolv = "timeloop or potsolv";
constexpr const char* transolv = "transolv or timeloop";
constexpr const char* solver = "the field solve (satmag-n1, timeloop or a solver alone)";

// The program to run: the first name of the writers, or the field solve.
std::string first_writer(const char* writers)
{
    const std::string w = writers;
    return w.starts_with("the ") ? w.substr(0, w.find(" (")) : w.substr(0, w.find_first_of(" ,"));
}

const file_writer writers[] = {
    // The solver inputs of the front end's tables.
    {"t-cntl-data.txt", modelprep, ""},
    {"t-node-data.txt", modelprep, ""},
    {"t-felm-data.txt", modelprep, ""},
    {"t-lcs-data.txt", modelprep, ""},
    {"t-prop-data.txt", modelprep, ""},
    {"t-fixc-data.txt", modelprep, ""},
    {"ch-curr-data.txt", modelprep, ""},
    {"g-celm-data.txt", modelprep, ""},
    {"g-belm-data.txt", modelprep, " in thermal mode"},
    {"bh-table-data.txt", modelprep, ""},
    {"at-tfunc-data.txt", modelprep, " in thermal mode"},
    {"sc-proptv-struct.tmp", "modelprep", " in thermal mode"},
    {"sc-propsc-struct.tmp", "modelprep", " in thermal mode"},
    {"sc-belm-struct.tmp", "modelprep", " in thermal mode"},
    {"sc-npresl-struct.tmp", "modelprep or timeloop",
     " (modelprep at step 0 of the thermal road, timeloop after each run)"},
    {"pw-cntl-data.txt", "modelprep", " in electromagnetic mode"},
    {"pw-propev-data.txt", "modelprep", " in electromagnetic mode"},
    {"pw-setsum-data.txt", "modelprep", " in electromagnetic mode"},
    {"fort.15", "modelprep", " in electromagnetic mode"},
    {"as-propsg-struct.tmp", "modelprep", " in electromagnetic mode"},
    {"t-volt-data.txt", "modelprep (when a region of Ana.csv has the voltage flag) or by hand",
     ""},
    {"Model.msh", "delmesh (or quarlo-gui)", ""},
    // inpsplit: the control files and the struct files of the master texts.
    {"as-cntl-data.txt", "inpsplit", ""},
    {"at-cntl-data.txt", "inpsplit", ""},
    {"sc-cntl-data.txt", "inpsplit", ""},
    {"t-dimension-data.txt", "inpsplit", ""},
    {"t-kind-struct.tmp", "inpsplit", ""},
    {"bh-cntl-data.txt", "inpsplit", " when itmax_bh (line 10 of t-cntl-data.txt) is above 0"},
    {"at-step-data.txt", "inpsplit", " when nsteps (line 11 of t-cntl-data.txt) is above 0"},
    {"t-skylin.txt", "inpsplit", " for the skyline solver"},
    {"t-lcs-struct.tmp", "inpsplit", ""},
    {"t-nodes-struct.tmp", "inpsplit", ""},
    {"t-felms-struct.tmp", "inpsplit", ""},
    {"as-prop-struct.tmp", "inpsplit", ""},
    {"at-prop-struct.tmp", "inpsplit", ""},
    {"sc-prop-struct.tmp", "inpsplit", ""},
    {"as-fixc-data.tmp", "inpsplit", ""},
    {"at-fixc-data.tmp", "inpsplit", ""},
    {"sc-fixc-data.tmp", "inpsplit", ""},
    // The B-H iteration's files (drivers/satmag), which a solver run alone
    // reads when the control file says the permeabilities are renewed.
    {"bh-table-data.tmp", "satmag-n1 or satmag", ""},
    {"bh-prop-iswtv.tmp", "satmag-n1 or satmag", ""},
    {"bh-rensmatr-switch.tmp", "satmag-n1 or satmag", ""},
    {"as-proptv-struct.tmp", "satmag-n1 or satmag", ""},
    {"at-proptv-struct.tmp", "satmag-n1 or satmag", ""},
    // timeloop's per-step files (drivers/timeloop).
    {"at-tfunc-data.tmp", "timeloop", ""},
    {"at-vfunc-data.tmp", "timeloop", ""},
    {"t-anatime-struct.tmp", "timeloop", " at each step"},
    {"t-voltp-solution.tmp", "timeloop", " after each step"},
    // The field solves.
    {"as-node-struct.tmp", harmsolv, ""},
    {"as-felm-struct.tmp", harmsolv, ""},
    {"as-nresl-struct.tmp", harmsolv, ""},
    {"as-eresl-struct.tmp", harmsolv, ""},
    {"as-node-resl.txt", harmsolv, ""},
    {"as-felm-resl.txt", harmsolv, ""},
    {"sc-node-struct.tmp", potsolv, ""},
    {"sc-felm-struct.tmp", potsolv, ""},
    {"sc-nresl-struct.tmp", potsolv, ""},
    {"sc-eresl-struct.tmp", potsolv, ""},
    {"sc-node-resl.txt", potsolv, ""},
    {"sc-felm-resl.txt", potsolv, ""},
    {"at-node-struct.tmp", transolv, ""},
    {"at-felm-struct.tmp", transolv, ""},
    {"at-nresl-struct.tmp", transolv, ""},
    {"at-eresl-struct.tmp", transolv, ""},
    {"at-node-resl.txt", transolv, ""},
    {"at-felm-resl.txt", transolv, ""},
    {"t-matrix-index.tmp", solver, ""},
    {"t-felm-cntr.tmp", solver, ""},
    {"t-felm-vole.tmp", solver, ""},
    // The post-processing.
    {"pw-eresl-struct.tmp", "losscalc", " at the end of the electromagnetic step"},
    {"pw-felm-resl.txt", "losscalc", ""},
    {"losscalc.log", "losscalc", ""},
};

// Another entry of the folder whose name differs from file's in case
// alone, "" for none.
std::string other_case(const char* file)
{
    const char* slash = std::strrchr(file, '/');
    const std::string folder = slash == nullptr ? "." : std::string(file, slash + 1);
    const char* base = slash == nullptr ? file : slash + 1;
    DIR* d = ::opendir(folder.c_str());
    if (d == nullptr)
        return {};
    std::string found;
    for (const dirent* e = ::readdir(d); e != nullptr && found.empty(); e = ::readdir(d))
        if (::strcasecmp(e->d_name, base) == 0 && std::strcmp(e->d_name, base) != 0)
            found = e->d_name;
    ::closedir(d);
    return found;
}

const file_writer* writer_of(const char* file)
{
    const char* slash = std::strrchr(file, '/');
    const char* base = slash == nullptr ? file : slash + 1;
    for (const file_writer& w : writers)
        if (std::strcmp(w.file, base) == 0)
            return &w;
    return nullptr;
}

} // namespace

std::string t_missing_file_hint(const char* file)
{
    const std::string other = other_case(file);
    if (!other.empty())
        return "File names are case-sensitive: the folder holds " + other + ", not " + file;
    return t_writer_hint(file);
}

std::string t_writer_hint(const char* file)
{
    const file_writer* w = writer_of(file);
    if (w == nullptr)
        return {};
    std::string hint = std::string(file) + " is written by " + w->writers + w->when;
    // A master input may be the user's own: no step to run is named.
    if (!std::string_view(w->writers).ends_with("by hand"))
        hint += ": run " + first_writer(w->writers) + " first";
    return hint;
}

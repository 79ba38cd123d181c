// Every source a user edits on the roads (examples/road, examples/heatup),
// then every contiguous range of steps skipped before a reader, the rest of
// the road run: each step run either refuses, on a line of its own, naming
// the file and the earliest skipped step it depends on that would have
// written other files ("run <it> again"), or ends as it does in a fresh
// folder of the edit, where every step ran, with the same results. A step
// that depends on no such step must not refuse. One fresh folder per edit
// gives both the results due and which skipped steps would have changed.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "road_run.hpp"
#include "work_folder.hpp"

using selka_test::WorkFolder;

namespace {

using namespace road_test;

struct Step {
    std::string program;               // as a refusal names it ("run <program> again")
    std::vector<std::string> command;  // run_in's form
    std::vector<std::string> after;    // the steps whose files it reads
    std::vector<std::string> results;  // compared with the fresh folder's
    std::string log;                   // may hold its refusal besides standard error
    bool reader = true;                // rows end their skipped steps at it
};

// Model.pst is the front end's file, reswrite's post file cut by awk
// (postproc/README.md): it has no block in the record, so probeval2 takes
// it as the user's and a skipped reswrite cannot be refused there. The
// probe step is run and compared, but no row skips up to it.
std::vector<Step> road_steps()
{
    const std::string probe =
        "awk 'NR > 2 && !(prev ~ /^ *-1$/ && $0 ~ /^ *0$/) { print } { prev = $0 }' "
        "Model_post.pst > Model.pst && exec '" +
        (selka_test::bin_dir() / "probeval2").string() +
        "' Model.pin Model.field Model.msh Model.pst probeval2.log 0";
    return {
        {"delmesh", {"delmesh", "delmesh.log", "delmesh.in", "Model.msh", "Model.val"}, {},
         {"Model.msh"}, "delmesh.log"},
        {"modelprep", {"modelprep", "0", "0"}, {"delmesh"},
         {"t-cntl-data.txt", "t-prop-data.txt", "bh-table-data.txt", "fort.15", "pw-cntl-data.txt"},
         ""},
        {"inpsplit", {"inpsplit"}, {"modelprep"},
         {"as-cntl-data.txt", "bh-cntl-data.txt", "as-prop-struct.tmp", "t-felms-struct.tmp"},
         "inpsplit.log"},
        {"satmag-n1", {"satmag-n1"}, {"modelprep", "inpsplit"},
         {"as-node-resl.txt", "as-felm-resl.txt"}, "satmag.log"},
        {"coilcalc", {"coilcalc"}, {"modelprep", "inpsplit", "satmag-n1"}, {"fort.17"},
         "coilcalc.log"},
        {"losscalc", {"losscalc"}, {"modelprep", "inpsplit", "satmag-n1"},
         {"losscalc.log", "pw-felm-resl.txt"}, "losscalc.log"},
        {"reswrite", {"reswrite"}, {"delmesh", "satmag-n1", "losscalc"},
         {"losscalcPj.log", "Model_post.pst"}, ""},
        {"probeval2", {"sh", probe}, {"delmesh", "reswrite"}, {"Model.field"}, "probeval2.log",
         false},
        {"gridform", {"gridform"}, {"delmesh"}, {"Model.geo"}, ""},
    };
}

// The heat-up sample cut to two steps of 5 s.
std::vector<Step> heatup_steps()
{
    return {
        {"inpsplit", {"inpsplit"}, {},
         {"sc-cntl-data.txt", "at-step-data.txt", "sc-prop-struct.tmp"}, "inpsplit.log"},
        {"timeloop", {"timeloop"}, {"inpsplit"},
         {"sc-node-resl-00001.txt", "sc-node-resl-00002.txt"}, "timeloop.log"},
    };
}

// Lines of a file given anew (a text may hold several lines).
struct Lines {
    std::string file;
    std::vector<std::pair<int, std::string>> lines;  // {line from 1, text}
};

std::string with_lines(const std::string& text, const Lines& e)
{
    std::vector<std::string> lines = selka_test::lines_of(text);
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    for (const auto& [n, t] : e.lines) {
        EXPECT_LE(static_cast<std::size_t>(n), lines.size()) << e.file;
        lines.resize(std::max(lines.size(), static_cast<std::size_t>(n)));
        lines[n - 1] = t;
    }
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

void give_lines(const fs::path& dir, const Lines& e)
{
    const std::string text = with_lines(file_text(dir / e.file), e);
    std::ofstream(dir / e.file, std::ios::binary) << text;
}

struct Edit {
    const char* id;     // the test's name
    const char* what;   // the rows' names
    bool heatup;        // else examples/road
    const char* first;  // the first step that reads the file
    Lines edit;         // in the finished folder
    std::vector<Lines> base;  // the example's inputs given anew before its run
};

void PrintTo(const Edit& e, std::ostream* os)
{
    *os << e.what;
}

// Copper of the road with a knee at 50 Oe (mu_r 10 below it): three B-H
// solves reach the tolerance, two stop short of it.
const Lines nonlinear_copper = {"Prop.csv", {{2, "1,COPPER,3,1,x"},
                                             {5, "2,50.0,500.0\n3,100000.0,100450.0"}}};

std::vector<Edit> edits()
{
    return {
        {"AnaJ0Doubled", "Ana.csv's J0 doubled", false, "modelprep",
         {"Ana.csv", {{8, "1,1,4.0e6,50.0"}}}, {}},
        {"AnaAt500Hz", "Ana.csv at 500 Hz", false, "modelprep", {"Ana.csv", {{9, "500.0"}}}, {}},
        {"PropCopperSigmaHalved", "Prop.csv's copper conductivity halved", false, "modelprep",
         {"Prop.csv", {{3, "1,20.0,2.9e7,390.0,3.4e6"}}}, {}},
        {"PropCopperBHRow2", "Prop.csv's copper B-H row 2 '2,100000.0,150000.0'", false,
         "modelprep", {"Prop.csv", {{5, "2,100000.0,150000.0"}}}, {}},
        {"MeshCoilTopAt56mm", "delmesh.in's coil top moved to 56 mm", false, "delmesh",
         {"delmesh.in", {{14, "7 20.000000 56.000000"}, {15, "8 0.000000 56.000000"}}}, {}},
        {"TPropJ0Doubled", "t-prop-data.txt's J0 doubled", false, "inpsplit",
         {"t-prop-data.txt",
          {{15, "         0  0.00000E+00  0.00000E+00  0.00000E+00  4.00000E+06  0.00000E+00"}}},
         {}},
        {"TCntlBHLimit2",
         "t-cntl-data.txt's B-H iteration limit cut from 20 to 2 (nonlinear copper)", false,
         "inpsplit",
         {"t-cntl-data.txt", {{10, "         2  5.00000E-02        0  0.00000E+00"}}},
         {nonlinear_copper}},
        {"BHCntlLimit2",
         "bh-cntl-data.txt's B-H iteration limit cut from 20 to 2 (nonlinear copper)", false,
         "satmag-n1", {"bh-cntl-data.txt", {{1, "2 2 5.000000e-02 0 1000 0 "}}},
         {nonlinear_copper}},
        {"HeatupConductivityDoubled", "heat-up t-prop-data.txt's conductivity doubled", true,
         "inpsplit", {"t-prop-data.txt", {{2, "90.0 0.0 3.611e6 0"}}}, {}},
        {"HeatupTimeStepHalved", "heat-up t-cntl-data.txt's time step halved", true, "inpsplit",
         {"t-cntl-data.txt", {{11, "2 2.5 0 0.0"}}}, {}},
    };
}

struct FileState {
    std::string bytes;
    fs::file_time_type time;
};
using Snapshot = std::map<std::string, FileState>;

Snapshot snapshot(const fs::path& dir)
{
    Snapshot s;
    for (const auto& e : fs::directory_iterator(dir))
        if (fs::is_regular_file(e.symlink_status()))
            s[e.path().filename().string()] = {file_text(e.path()), e.last_write_time()};
    return s;
}

void copy_folder(const fs::path& from, const fs::path& to)
{
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

// The fields of a text (blank- or comma-separated); a binary file whole.
std::vector<std::string> fields(const std::string& bytes)
{
    if (bytes.find('\0') != std::string::npos)
        return {bytes};
    std::vector<std::string> f;
    std::string cur;
    for (char c : bytes + "\n") {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',') {
            if (!cur.empty())
                f.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    return f;
}

bool same_number(const std::string& a, const std::string& b)
{
    char *ea = nullptr, *eb = nullptr;
    const double x = std::strtod(a.c_str(), &ea), y = std::strtod(b.c_str(), &eb);
    if (*ea != '\0' || *eb != '\0' || ea == a.c_str() || eb == b.c_str())
        return a == b;
    return std::abs(x - y) <= 1e-6 * std::max(std::abs(x), std::abs(y)) + 1e-30;
}

// "" when equal (numbers to 1e-6), else where they part.
std::string difference(const std::string& got, const std::string& due)
{
    const std::vector<std::string> g = fields(got), d = fields(due);
    for (std::size_t k = 0; k < std::max(g.size(), d.size()); ++k) {
        const std::string a = k < g.size() ? g[k] : "(end)", b = k < d.size() ? d[k] : "(end)";
        if (!same_number(a, b))
            return g.size() == 1 && got.find('\0') != std::string::npos
                       ? "other bytes"
                       : "field " + std::to_string(k + 1) + " \"" + a.substr(0, 40) +
                             "\" where the fresh folder's has \"" + b.substr(0, 40) + "\"";
    }
    return "";
}

// Whether a file tells what a step made: not the record, nor a log or a
// captured output (their times differ in every run) unless a step's
// results hold it (losscalc's total, reswrite's).
bool considered(const std::string& name, const std::vector<Step>& steps)
{
    for (const Step& st : steps)
        if (std::find(st.results.begin(), st.results.end(), name) != st.results.end())
            return true;
    const auto ends = [&](const std::string& s) {
        return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    return name != "made-from.txt" && !ends(".log") && !ends(".out");
}

// One edit's fresh folder: the folder before each step from the first
// reader of the edited file on, each step's status and the folder after.
struct Fresh {
    std::size_t first = 0;
    std::vector<fs::path> before;   // [s]: the folder before step s ran (s >= first)
    std::vector<Snapshot> state;    // [s]: its files; [n]: after the last step
    std::vector<int> status;        // [s]
};

// Whether skipped step s would have written other files than the folder
// holds when the steps from `from` on are skipped: the files s rewrote in
// the fresh folder, compared field by field (a blank more is no change).
bool would_change(const Fresh& f, const std::vector<Step>& steps, std::size_t s, std::size_t from)
{
    const Snapshot &pre = f.state[s], &post = f.state[s + 1], &kept = f.state[from];
    std::set<std::string> names;
    for (const auto& [n, st] : post)
        if (!pre.count(n) || pre.at(n).time != st.time || pre.at(n).bytes != st.bytes)
            names.insert(n);
    for (const auto& [n, st] : pre)
        if (!post.count(n))
            names.insert(n);
    for (const std::string& n : names) {
        if (!considered(n, steps))
            continue;
        if (post.count(n) != kept.count(n))
            return true;
        if (post.count(n) && fields(post.at(n).bytes) != fields(kept.at(n).bytes))
            return true;
    }
    return false;
}

// The steps of a road in their order.
class Road {
public:
    explicit Road(const std::vector<Step>& steps) : steps_(steps) {}

    std::size_t index(const std::string& program) const
    {
        for (std::size_t k = 0; k < steps_.size(); ++k)
            if (steps_[k].program == program)
                return k;
        ADD_FAILURE() << "no step " << program;
        return 0;
    }

    // Every step whose files reach step k.
    std::set<std::size_t> upstream(std::size_t k) const
    {
        std::set<std::size_t> up;
        std::vector<std::size_t> todo = {k};
        while (!todo.empty()) {
            const std::size_t s = todo.back();
            todo.pop_back();
            for (const std::string& p : steps_[s].after)
                if (up.insert(index(p)).second)
                    todo.push_back(index(p));
        }
        return up;
    }

    const std::vector<Step>& steps() const { return steps_; }

private:
    std::vector<Step> steps_;
};

// The text of a refusal: the step's lines on standard error and its log.
std::string refusal_text(const Step& st, const fs::path& dir, const std::string& err)
{
    std::string text;
    for (const std::string& l : selka_test::lines_of(err))
        if (l.rfind(st.program + ": ", 0) == 0)
            text += l + "\n";
    if (!st.log.empty() && fs::exists(dir / st.log))
        text += file_text(dir / st.log);
    return text;
}

std::string first_line(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// Runs one row in `dir` (the folder before step i): steps i..j-1 skipped,
// j to the end run. Returns "" when it holds, else what went wrong.
std::string run_row(WorkFolder& out, const Road& road, const Fresh& f, std::size_t i,
                    std::size_t j, const fs::path& dir)
{
    const std::vector<Step>& steps = road.steps();
    std::set<std::size_t> stale;
    for (std::size_t s = i; s < j; ++s)
        if (would_change(f, steps, s, i))
            stale.insert(s);
    for (std::size_t k = j; k < steps.size(); ++k) {
        const Step& st = steps[k];
        std::string err;
        const int status = run_in(out, dir, st.command, err);
        std::set<std::size_t> chain;
        for (std::size_t s : road.upstream(k))
            if (stale.count(s))
                chain.insert(s);
        if (status == 1) {
            if (chain.empty())
                return st.program + " refused, though no step it depends on was skipped with a "
                                    "change: " + first_line(err);
            const std::string earliest = steps[*chain.begin()].program;
            const std::string text = refusal_text(st, dir, err);
            static const std::regex refusal("([^ ]+) was made by ([^ ]+) from another ([^ :]+): "
                                            "run ([^ ]+) again");
            std::smatch m;
            if (!std::regex_search(text, m, refusal))
                return st.program + " ended 1 without a line naming the file and the program to "
                                    "run again: " + first_line(err);
            if (m[4] != earliest)
                return st.program + " refused naming " + m[4].str() + ", where the earliest "
                       "stale step is " + earliest + ": " + m[0].str();
            return "";
        }
        const std::string stale_note =
            chain.empty() ? "" : " (on files of the skipped " + steps[*chain.begin()].program + ")";
        if (status != f.status[k])
            return st.program + " ended " + std::to_string(status) + stale_note +
                   " where the fresh folder's ended " + std::to_string(f.status[k]) + ": " +
                   first_line(err);
        const Snapshot& due = f.state[k + 1];
        for (const std::string& r : st.results) {
            const bool there = fs::exists(dir / r);
            if (!there || !due.count(r))
                return st.program + " ended " + std::to_string(status) + stale_note + " with " +
                       r + (there ? "" : " missing") +
                       (due.count(r) ? "" : ", which the fresh folder lacks");
            const std::string d = difference(file_text(dir / r), due.at(r).bytes);
            if (!d.empty())
                return st.program + " ended " + std::to_string(status) + stale_note + " with " + r +
                       " unlike the fresh folder's: " + d;
        }
    }
    return "";
}

// The finished folder of the edit's road before the edit.
fs::path base_folder(WorkFolder& out, const Edit& e)
{
    const fs::path base = out.path() / "base";
    std::string err;
    if (e.heatup) {
        fs::create_directories(base);
        const fs::path src = fs::path(SELKA_SOURCE_DIR) / "examples" / "heatup";
        for (const auto& f : fs::directory_iterator(src))
            if (f.path().extension() == ".txt")
                fs::copy_file(f.path(), base / f.path().filename());
        give_lines(base, {"t-cntl-data.txt", {{11, "2 5.0 0 0.0"}}});
        for (const char* p : {"inpsplit", "timeloop"})
            EXPECT_EQ(run_in(out, base, {p}, err), 0) << p << "\n" << err;
        return base;
    }
    std::vector<std::pair<std::string, std::string>> files;
    for (const Lines& l : e.base)
        files.push_back({l.file, with_lines(file_text(example_dir() / l.file), l)});
    run_road_variant(out, "base", files);
    EXPECT_EQ(run_in(out, base, {"coilcalc"}, err), 0) << err;
    return base;
}

class RoadChain : public testing::TestWithParam<Edit> {};

TEST_P(RoadChain, EachRangeOfSkippedStepsIsRefusedOrGivesTheFreshResult)
{
    const Edit& e = GetParam();
    const Road road(e.heatup ? heatup_steps() : road_steps());
    const std::vector<Step>& steps = road.steps();
    const std::size_t n = steps.size();
    WorkFolder out;
    const fs::path base = base_folder(out, e);
    ASSERT_FALSE(HasFailure());
    const fs::path edited = out.path() / "edited";
    copy_folder(base, edited);
    give_lines(edited, e.edit);

    // The fresh folder: every step from the first reader of the file on.
    Fresh f;
    f.first = road.index(e.first);
    f.before.resize(n);
    f.state.resize(n + 1);
    f.status.assign(n, 0);
    const fs::path fresh = out.path() / "fresh";
    copy_folder(edited, fresh);
    for (std::size_t s = f.first; s < n; ++s) {
        f.before[s] = out.path() / ("before-" + std::to_string(s));
        copy_folder(fresh, f.before[s]);
        f.state[s] = snapshot(fresh);
        std::string err;
        f.status[s] = run_in(out, fresh, steps[s].command, err);
        ASSERT_TRUE(f.status[s] == 0 || f.status[s] == 2) << steps[s].program << "\n" << err;
    }
    f.state[n] = snapshot(fresh);

    int rows = 0, failed = 0;
    for (std::size_t i = f.first; i < n; ++i) {
        // A first skipped step that would write the same files is no skip.
        if (!would_change(f, steps, i, i))
            continue;
        for (std::size_t j = i + 1; j < n; ++j) {
            if (!steps[j].reader)
                continue;
            std::string name = e.what + std::string("; skipped ");
            for (std::size_t s = i; s < j; ++s)
                name += steps[s].program + (s + 1 < j ? ", " : "");
            name += "; reader " + steps[j].program;
            const fs::path dir = out.path() / ("row-" + std::to_string(++rows));
            copy_folder(f.before[i], dir);
            const std::string wrong = run_row(out, road, f, i, j, dir);
            if (!wrong.empty()) {
                ++failed;
                ADD_FAILURE() << name << ": " << wrong;
            }
            fs::remove_all(dir);
        }
    }
    EXPECT_GT(rows, 0);
    std::cout << e.what << ": " << rows << " rows, " << failed << " failed\n";
}

INSTANTIATE_TEST_SUITE_P(Edits, RoadChain, testing::ValuesIn(edits()),
                         [](const testing::TestParamInfo<Edit>& p) { return p.param.id; });

} // namespace

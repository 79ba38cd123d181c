// powscale: "pw-eresl-structd.tmp" copied to "pw-eresl-struct.tmp" with the
// pj of every element whose region is listed in "pw-setsum-data.txt"
// multiplied by the factor of "AnaP.csv". Records take the region of the
// element line of "Model.msh" at their position, whose element they must
// be of. No arguments; no log; any error ends the run with exit status 1
// and its line on standard error.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "byte_order_mark.hpp"
#include "case_folder.hpp"
#include "domain_text.hpp"
#include "fatal.hpp"
#include "freelist.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "mt_layout.hpp"
#include "mt_scan.hpp"
#include "model/pw_eresl_record.hpp"
#include "program_args.hpp"
#include "pw_finite.hpp"
#include "pw_input_domain.hpp"
#include "pw_text_form.hpp"
#include "struct_io.hpp"
#include "written_files.hpp"

namespace {

constexpr std::size_t max_regions = 99;

const t_field_name factor_field = {"factor"};

const char* const usage =
    "Rescales the Joule power of the heated regions: copies \"pw-eresl-structd.tmp\" of\n"
    "the current folder to \"pw-eresl-struct.tmp\", the pj of the regions listed in\n"
    "\"pw-setsum-data.txt\" (elements of \"Model.msh\") times the factor of \"AnaP.csv\".\n"
    "Takes no arguments. Files: postproc/powscale/README.md.\n";

[[noreturn]] void fail(const std::string& what)
{
    t_exit_fatal(("Error. " + what).c_str());
}

// An error of a text input, named with its file and line.
[[noreturn]] void fail_at(const std::string& what, const char* file, long line)
{
    fail(what + " (" + file + ", line " + std::to_string(line) + ")");
}

bool is_sep(char c)
{
    return c == ' ' || c == '\t' || c == ',';
}

bool all_digits(const std::string& s, std::size_t from = 0)
{
    return from < s.size() &&
           std::all_of(s.begin() + static_cast<long>(from), s.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// Line n (from 1) of the open file, without its line end and the first
// line's byte-order mark; the file is left after it.
std::string raw_line(FILE* fp, long n)
{
    std::rewind(fp);
    t_skip_bom(fp);
    std::string s;
    for (long k = 1; k <= n; ++k) {
        s.clear();
        for (int c; (c = std::getc(fp)) != EOF && c != '\n';)
            s.push_back(static_cast<char>(c));
    }
    if (!s.empty() && s.back() == '\r')
        s.pop_back();
    return s;
}

// What follows the factor: "1,5" is one and a half written with a decimal
// comma, which the field rule reads as 1 (refused where the two differ);
// other values after it are not used (a note).
void check_after_factor(FILE* fp, long line)
{
    const std::string text = raw_line(fp, line);
    std::size_t at = 0;
    while (at < text.size() && is_sep(text[at]))
        ++at;
    std::size_t end = at;
    while (end < text.size() && !is_sep(text[end]))
        ++end;
    const std::string first = text.substr(at, end - at);
    std::size_t next = end + 1;
    while (next < text.size() && !is_sep(text[next]))
        ++next;
    const std::string second = end < text.size() ? text.substr(end + 1, next - end - 1) : "";
    const bool integer = all_digits(first, first[0] == '+' || first[0] == '-' ? 1 : 0);
    if (end < text.size() && text[end] == ',' && integer && all_digits(second) &&
        second.find_first_not_of('0') != std::string::npos)
        pw_stop_form(nullptr, pw_form(factor_field, first + "," + second,
                                      t_why_split_comma(first, second), "AnaP.csv", line));
    std::string rest = text.substr(end);
    rest.erase(0, rest.find_first_not_of(" \t,"));
    if (!rest.empty())
        pw_note_at("AnaP.csv", line,
                   "only the first value, %s, is the factor: the rest of the line (\"%s\") "
                   "is not used",
                   first.c_str(), rest.c_str());
    else if (const long more = pw_text_after(fp, line); more != 0)
        pw_note_at("AnaP.csv", more,
                   "only the first value, %s (line %ld), is the factor: this line is not used",
                   first.c_str(), line);
}

// The first field of the file, one number as a whole: "5O" is no 5.
double rd_factor()
{
    FILE* fp = pw_open_text("AnaP.csv", nullptr);
    FreeList list(fp, "AnaP.csv");
    double factor = 0.0;
    const FreeList::Status st = list.real_value(factor);
    if (st == FreeList::Status::end)
        fail("AnaP.csv holds no factor (" + list.error() + ").");
    if (st == FreeList::Status::bad) {
        const std::string& text = list.token();
        pw_stop_form(nullptr,
                     pw_form(factor_field, text,
                             list.error().ends_with("out of the real range")
                                 ? std::string(t_why_beyond_range(false))
                                 : pw_why_no_number(text, false, list.current_line(), "AnaP.csv",
                                                    pw_separators::blanks_tabs_commas),
                             "AnaP.csv", list.line()));
    }
    const std::string text = list.token();
    check_after_factor(fp, list.line());
    // A loss scaled below 0 would be a heat sink.
    if (factor < 0.0)
        pw_stop_form(nullptr, pw_form(factor_field, text,
                                      t_why_below(0) + " (a loss scaled below 0 is a heat sink)",
                                      "AnaP.csv", list.line()));
    if (factor == 0.0)
        pw_note_form(pw_form(factor_field, text, "gives the listed regions no Joule heat",
                             "AnaP.csv", list.line()));
    std::fclose(fp);
    return factor;
}

// The listed regions and the lines that list them.
struct region_list {
    std::vector<int> region;
    std::vector<long> line;
};

// Line 1 is the element section's end, "0 0 1" as modelprep writes it, and
// is not read: a region's line there (the header left out) would scale
// nothing without a word.
void note_range_as_header(const std::string& header)
{
    std::istringstream in(header);
    long v[3];
    std::string more;
    if (!(in >> v[0] >> v[1] >> v[2]) || (in >> more) || v[0] < 1 ||
        (v[1] != 0 && v[1] != v[0]))
        return;
    pw_note_at("pw-setsum-data.txt", 1,
               "line 1 (\"%s\") reads as the range of region %ld, but line 1 is the "
               "header (\"0 0 1\") and is not read: region %ld is not scaled unless a later "
               "line lists it",
               header.c_str(), v[0], v[0]);
}

// The first values of the lines after the first, up to one that is 0: each
// line three integers, first (the region), last and step, as losscalc reads
// the file.
region_list rd_region_list()
{
    const char* const file = "pw-setsum-data.txt";
    FILE* fp = pw_open_text(file, nullptr);
    MtScan scan(fp);
    std::string header;
    if (!scan.whole_line(header))
        fail("pw-setsum-data.txt is empty.");
    note_range_as_header(header);
    region_list list;
    static constexpr const char* names[3] = {"first (the region)", "last", "step"};
    for (std::string line; ;) {
        const long at = scan.line();
        if (!scan.whole_line(line))
            fail_at("pw-setsum-data.txt ends before the line whose first value is 0, which "
                    "ends the list.",
                    file, at);
        const std::vector<std::pair<int, int>> fields = pw_field_spans(line, " \t\r");
        if (fields.empty())
            continue;
        const auto text = [&](std::size_t k) {
            return line.substr(static_cast<std::size_t>(fields[k].first),
                               static_cast<std::size_t>(fields[k].second - fields[k].first + 1));
        };
        if (fields.size() != 3)
            pw_stop_form(nullptr,
                         pw_form({"the line"}, line,
                                 "holds " + std::to_string(fields.size()) +
                                     " fields where three are due: first (the region), last "
                                     "and step",
                                 file, at));
        long v[3];
        for (std::size_t k = 0; k < 3; ++k) {
            const std::string t = text(k);
            char* end = nullptr;
            errno = 0;
            v[k] = std::strtol(t.c_str(), &end, 10);
            const bool digits_only =
                all_digits(t, t[0] == '+' || t[0] == '-' ? 1 : 0) && *end == '\0';
            if (!digits_only || errno == ERANGE || v[k] < INT_MIN || v[k] > INT_MAX)
                pw_stop_form(nullptr,
                             pw_form({names[k]}, t,
                                     digits_only ? std::string(t_why_beyond_range(true))
                                                 : pw_why_no_number(t, true, line, file,
                                                                    pw_separators::blanks),
                                     file, at));
        }
        if (v[0] == 0)
            break;
        // Each line names one region: a range past its first value (which
        // losscalc would sum over) is not scaled beyond it.
        if (v[0] < 0)
            pw_stop_form(nullptr, pw_form({names[0]}, text(0), t_why_below(1), file, at));
        if (v[1] != 0 && v[1] != v[0])
            pw_stop_form(nullptr,
                         pw_form({names[1]}, text(1),
                                 "is neither 0 nor the first, " + std::to_string(v[0]) +
                                     ": the range " + std::to_string(v[0]) + " to " +
                                     std::to_string(v[1]) +
                                     " names more than one region (one region a line)",
                                 file, at));
        if (list.region.size() == max_regions)
            fail_at("pw-setsum-data.txt lists more than 99 values.", file, at);
        list.region.push_back(static_cast<int>(v[0]));
        list.line.push_back(at);
    }
    std::fclose(fp);
    return list;
}

// Positions the mesh scan on the first element line.
void skip_to_elements(MtScan& scan)
{
    std::string line;
    for (int k = 0; k < 3; ++k)
        if (!scan.skip_line())
            fail("Model.msh ends before its counts.");
    int ne = 0, nn = 0;
    if (!scan.int_value(ne) || !scan.literal(',') || !scan.int_value(nn))
        fail_at("the count line of Model.msh does not hold two counts.", "Model.msh",
                scan.line());
    while (scan.whole_line(line))
        if (line.compare(0, 4, "CONC") == 0)
            return;
    fail("Model.msh ends before its CONC line.");
}

// Integers separated by commas (blanks around them allowed).
bool split_ints(const std::string& s, std::vector<long>& out)
{
    out.clear();
    const char* p = s.c_str();
    for (;;) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p)
            return false;
        out.push_back(v);
        while (*end == ' ' || *end == '\t')
            ++end;
        if (*end == '\0')
            return true;
        if (*end != ',')
            return false;
        p = end + 1;
    }
}

// The number and region of the next element line; false at the section's
// end line. The line is read whole, so quadrilateral lines are taken as
// well.
bool next_region(MtScan& scan, int& noe, long& region)
{
    if (!scan.int_value(noe))
        fail_at("Model.msh holds no element line where one is due.", "Model.msh", scan.line());
    if (noe == -1)
        return false;
    std::string rest;
    std::vector<long> v;
    if (!scan.literal(',') || !scan.whole_line(rest) || !split_ints(rest, v) || v.size() < 6)
        fail_at("an element line of Model.msh is illegal.", "Model.msh", scan.line() - 1);
    region = v[1];
    return true;
}

// The next whole record; false at the end of the file. A record cut short
// is an input error, not the end: its copy would pass for a whole file.
bool next_record(FILE* in, pw_eresl& rec, long long record)
{
    const std::size_t got = std::fread(&rec, 1, sizeof rec, in);
    if (got == sizeof rec)
        return true;
    if (got != 0 || std::ferror(in) != 0)
        fail("in pw-eresl-structd.tmp(r). record = " + std::to_string(record));
    return false;
}

// The power file ended before the mesh's end line: a copy without its end
// record would pass for a whole file.
[[noreturn]] void fail_short(MtScan& scan, long long records)
{
    long long lines = records;
    int noe = 0;
    long region = 0;
    while (next_region(scan, noe, region))
        ++lines;
    fail("pw-eresl-structd.tmp ends before its end record (records: " + std::to_string(records) +
         ", element lines of Model.msh: " + std::to_string(lines) + ").");
}

// The power file and the mesh end apart where one file's end meets an
// element the other goes on with, numbered as its place: two models'
// files, counted so that the user sees it.
[[noreturn]] void fail_other_model(FILE* in, MtScan& scan, long long record, bool mesh_ends)
{
    const long line = scan.line() - 1;
    long long more = 0;
    if (mesh_ends) {
        pw_eresl rec;
        while (std::fread(&rec, 1, sizeof rec, in) == sizeof rec && rec.noe != 0)
            ++more;
    } else {
        int noe = 0;
        long region = 0;
        while (next_region(scan, noe, region))
            ++more;
    }
    const std::string n = std::to_string(record);
    const auto count = [](long long k, const char* what) {
        return std::to_string(k) + " " + what + (k == 1 ? "" : "s");
    };
    if (mesh_ends)
        fail("pw-eresl-structd.tmp goes on where Model.msh ends after element " +
             std::to_string(record - 1) + ": record " + n + " is of element " + n +
             " (the file holds " + count(record + more, "element record") +
             "): the power file and the mesh are not of one model.");
    fail("pw-eresl-structd.tmp ends early: record " + n + " is its end record, where Model.msh "
         "goes on with element " + n + " (line " + std::to_string(line) + "; it holds " +
         count(record + more, "element") + "): the power file and the mesh are not of one "
         "model.");
}

// A listed region no element has scales nothing: a property number of a
// temperature column above 0 (region + 100 x column, which losscalc sums)
// is no region of the mesh, and another may be a slip.
void note_unmatched(const region_list& list, const std::vector<long>& elements)
{
    for (std::size_t k = 0; k < list.region.size(); ++k) {
        const int r = list.region[k];
        // A region listed twice is counted at its first line.
        const auto first = list.region.begin() + static_cast<long>(k);
        if (elements[k] != 0 || std::find(list.region.begin(), first, r) != first)
            continue;
        if (r >= 100)
            pw_note_at("pw-setsum-data.txt", list.line[k],
                       "%d is the property of region %d in temperature column %d, and "
                       "powscale compares regions: it scales nothing",
                       r, r % 100, r / 100);
        else
            pw_note_at("pw-setsum-data.txt", list.line[k],
                       "no element of Model.msh is of region %d: it scales nothing", r);
    }
}

} // namespace

int main(int argc, char** argv)
{
    t_check_no_args(argc, argv, usage);
    t_hold_case_folder();
    // An earlier run's output must not outlive a run that fails.
    t_remove_stale("pw-eresl-struct.tmp");
    static const char* const inputs[] = {"AnaP.csv", "pw-setsum-data.txt", "Model.msh",
                                         "pw-eresl-structd.tmp", nullptr};
    t_records_begin("powscale", nullptr, inputs);
    t_keep_users_files("powscale", nullptr, nullptr);
    const double factor = rd_factor();
    const region_list regions = rd_region_list();
    std::vector<long> elements(regions.region.size(), 0);
    FILE* msh = pw_open_text("Model.msh", nullptr);
    MtScan scan(msh);
    skip_to_elements(scan);
    FILE* in = t_open_or_fail("pw-eresl-structd.tmp", "rb", nullptr);
    FILE* out = t_open_result("pw-eresl-struct.tmp", "wb", nullptr);
    bool at_end_line = false;
    pw_eresl rec;
    long long record = 1;
    for (; next_record(in, rec, record); ++record) {
        if (at_end_line)
            fail("pw-eresl-structd.tmp holds more records than Model.msh elements.");
        if (!pw_eresl_finite(rec))
            pw_fail_not_finite(nullptr, "a value of", "pw-eresl-structd.tmp", record, rec.noe);
        int noe = 0;
        long region = 0;
        if (!next_region(scan, noe, region)) {
            at_end_line = true;
            if (rec.noe == record)
                fail_other_model(in, scan, record, true);
            if (rec.noe != 0)
                fail("pw-eresl-structd.tmp has no end record: record " + std::to_string(record) +
                     " (noe = " + std::to_string(rec.noe) +
                     ") pairs with the end line of Model.msh.");
        } else {
            // Every other reader numbers the elements by position.
            if (noe != record)
                fail_at(mt_number_off("element", noe, record), "Model.msh", scan.line() - 1);
            if (rec.noe == 0)
                fail_other_model(in, scan, record, false);
            // One record missing and another twice would keep the count
            // and give each later element its neighbour's power.
            if (rec.noe != noe)
                fail("record " + std::to_string(record) + " of pw-eresl-structd.tmp is of element " +
                     std::to_string(rec.noe) + " where Model.msh has element " +
                     std::to_string(noe) + " (line " + std::to_string(scan.line() - 1) +
                     "): a record is missing or twice.");
            const auto at = std::find(regions.region.begin(), regions.region.end(), region);
            if (at != regions.region.end()) {
                rec.pj *= factor;
                ++elements[static_cast<std::size_t>(at - regions.region.begin())];
            }
        }
        // A factor of 1e308 overflows an ordinary density.
        if (!std::isfinite(rec.pj))
            pw_fail_not_finite(nullptr, "a result for", "pw-eresl-struct.tmp", record, rec.noe);
        // A cut power file must not pass for a finished one.
        if (!t_write_rec(out, rec))
            fail("in pw-eresl-struct.tmp(w).");
    }
    if (!at_end_line)
        fail_short(scan, record - 1);
    std::fclose(in);
    std::fclose(msh);
    t_close_file(out, nullptr);
    note_unmatched(regions, elements);
    return 0;
}

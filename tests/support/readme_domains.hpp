// The domain tables of the suite's READMEs, so that a test holds each row
// against its reader: one row per field, with the name the errors give it
// and its domain.
//
//   | Line | Field | Meaning | In errors | Domain |
//   |---|---|---|---|---|
//   | 1 | `nsteps` | steps of this run | "step count nsteps" | 1 to 999999999 |
//
// A Domain cell starts with one of "0/1", "<lo> to <hi>", "<lo> or more",
// "above <lo>", "above <lo> to <hi>", "one of <a> <b> ..." or "any" (a
// bound may be a `limit` of the control file),
// optionally followed by " with <condition>" (the domain holds where the
// condition does) and, after ";", "," or " (", words for the reader.
#pragma once

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace selka_test {

struct ReadmeDomain {
    std::string line;    // the Line cell ("1", "header", "point")
    std::string field;   // the first `name` of the Field cell
    std::string named;   // the In errors cell without its quotes
    std::string domain;  // the Domain cell
    std::map<std::string, std::string> cells;   // every cell by its column's head
};

namespace readme_domain_detail {

inline std::string trim(const std::string& s)
{
    const std::size_t b = s.find_first_not_of(' ');
    const std::size_t e = s.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The cells of a table line; "\|" is a bar within a cell.
inline std::vector<std::string> cells(const std::string& row)
{
    std::vector<std::string> out;
    std::string cell;
    for (std::size_t k = 1; k < row.size(); ++k) {
        if (row[k] == '\\' && k + 1 < row.size() && row[k + 1] == '|') {
            cell += '|';
            ++k;
        } else if (row[k] == '|') {
            out.push_back(trim(cell));
            cell.clear();
        } else {
            cell += row[k];
        }
    }
    return out;
}

inline std::string first_code(const std::string& cell)
{
    const std::size_t b = cell.find('`');
    const std::size_t e = b == std::string::npos ? b : cell.find('`', b + 1);
    return e == std::string::npos ? cell : cell.substr(b + 1, e - b - 1);
}

inline std::string unquoted(const std::string& cell)
{
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"')
        return cell.substr(1, cell.size() - 2);
    return cell;
}

} // namespace readme_domain_detail

// The rows of the first table with Field, In errors and Domain columns
// after the first line of `readme` (a path below the source tree) that
// starts with `heading`; empty when there is none.
inline std::vector<ReadmeDomain> readme_domains(const std::string& readme,
                                                const std::string& heading)
{
    using namespace readme_domain_detail;
    std::ifstream f(std::string(SELKA_SOURCE_DIR) + "/" + readme);
    std::string text;
    bool after = false;
    int c_line = -1, c_field = -1, c_named = -1, c_domain = -1;
    std::vector<std::string> heads;
    std::vector<ReadmeDomain> rows;
    while (std::getline(f, text)) {
        if (!after) {
            after = text.rfind(heading, 0) == 0;
            continue;
        }
        if (text.empty() || text[0] != '|') {
            if (!rows.empty())
                break;
            c_field = -1;
            continue;
        }
        const std::vector<std::string> row = cells(text);
        if (c_field < 0) {
            heads = row;
            for (int k = 0; k < static_cast<int>(row.size()); ++k) {
                if (row[k] == "Line")
                    c_line = k;
                if (row[k] == "Field")
                    c_field = k;
                if (row[k] == "In errors")
                    c_named = k;
                if (row[k] == "Domain")
                    c_domain = k;
            }
            if (c_named < 0 || c_domain < 0)
                c_field = -1;
            continue;
        }
        if (text.rfind("|---", 0) == 0)
            continue;
        const int need = std::max({c_line, c_field, c_named, c_domain});
        if (static_cast<int>(row.size()) <= need)
            continue;
        ReadmeDomain r{c_line >= 0 ? row[c_line] : std::string(), first_code(row[c_field]),
                       unquoted(row[c_named]), row[c_domain], {}};
        for (std::size_t k = 0; k < row.size() && k < heads.size(); ++k)
            r.cells[heads[k]] = row[k];
        rows.push_back(r);
    }
    return rows;
}

// A value just outside a domain and the why the one form gives it.
struct OutsideValue {
    std::string text;
    std::string why;
};

// A Domain cell's range and condition.
struct DomainRange {
    bool any = false;
    std::string lo, hi;      // empty: no bound on that side
    bool lo_open = false;    // "above <lo>"
    std::vector<long long> one_of;   // "one of 203 204"
    std::string when;        // the text after " with ", to ";" or " ("
};

inline DomainRange domain_range(const std::string& domain,
                                const std::map<std::string, std::string>& limits = {})
{
    using namespace readme_domain_detail;
    std::string head = domain;
    for (const char* end : {";", ",", " ("})
        if (const std::size_t k = head.find(end); k != std::string::npos)
            head = head.substr(0, k);
    DomainRange r;
    if (const std::size_t k = head.find(" with "); k != std::string::npos) {
        r.when = trim(head.substr(k + 6));
        head = head.substr(0, k);
    }
    head = trim(head);
    // A bound named by its limit takes the fixture's value.
    const auto bound = [&](std::string word) {
        word = trim(word);
        if (word.size() > 2 && word.front() == '`') {
            const auto it = limits.find(word.substr(1, word.size() - 2));
            return it == limits.end() ? "?" + word : it->second;
        }
        return word;
    };
    if (head == "any") {
        r.any = true;
    } else if (head == "0/1") {
        r.lo = "0";
        r.hi = "1";
    } else if (head.rfind("one of ", 0) == 0) {
        std::size_t at = 7;
        while (at < head.size()) {
            std::size_t end = head.find(' ', at);
            end = end == std::string::npos ? head.size() : end;
            r.one_of.push_back(std::stoll(head.substr(at, end - at)));
            at = end + 1;
        }
    } else if (head.rfind("above ", 0) == 0) {
        const std::size_t k = head.find(" to ");
        r.lo = bound(head.substr(6, k == std::string::npos ? k : k - 6));
        r.lo_open = true;
        if (k != std::string::npos)
            r.hi = bound(head.substr(k + 4));
    } else if (head.ends_with(" or more")) {
        r.lo = bound(head.substr(0, head.size() - 8));
    } else if (const std::size_t k = head.find(" to "); k != std::string::npos) {
        r.lo = bound(head.substr(0, k));
        r.hi = bound(head.substr(k + 4));
    } else {
        r.lo = "?" + head;   // a form the tests do not know
    }
    return r;
}

// The values just outside the range: below lo (or lo itself where the
// domain is above it) and above hi. An integer bound of nine characters
// is crossed by a tenth character. A list's value outside it is the first
// gap in it, or one above it, with the why `list_why`.
inline std::vector<OutsideValue> outside_values(const DomainRange& r,
                                                const std::string& list_why = "")
{
    std::vector<OutsideValue> out;
    if (r.any)
        return out;
    if (!r.one_of.empty()) {
        long long v = r.one_of.front();
        while (std::find(r.one_of.begin(), r.one_of.end(), v) != r.one_of.end())
            ++v;
        out.push_back({std::to_string(v), list_why});
        return out;
    }
    const bool real_lo = r.lo.find_first_of(".e") != std::string::npos;
    if (r.lo_open) {
        out.push_back({r.lo, "not above " + r.lo});
    } else if (!r.lo.empty() && r.lo != "-99999999") {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", std::stod(r.lo) - (real_lo ? 0.5 : 1.0));
        out.push_back({text, "below " + r.lo});
    }
    if (r.hi == "999999999") {
        out.push_back({"1000000000", "holds 10 characters, more than the 9 of an integer field"});
    } else if (!r.hi.empty()) {
        // A decimal bound is crossed by one more digit: 0.8 by 0.81.
        const bool real_hi = r.hi.find_first_of(".e") != std::string::npos;
        out.push_back({real_hi ? r.hi + "1" : std::to_string(std::stoll(r.hi) + 1),
                       "above " + r.hi});
    }
    return out;
}

// The settings of a condition "`isw_solv` 1" or "`isw_dim` 2 and
// `isw_analysis` 1": each field's name and value. A condition of another
// form gives the pair ("?", condition).
inline std::vector<std::pair<std::string, std::string>> condition_settings(
    const std::string& when)
{
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t k = 0;
    while (k < when.size()) {
        const std::size_t b = when.find('`', k);
        const std::size_t e = b == std::string::npos ? b : when.find('`', b + 1);
        if (b != k || e == std::string::npos)
            return {{"?", when}};
        std::size_t v = e + 2;
        std::size_t end = when.find(" and ", v);
        if (end == std::string::npos)
            end = when.size();
        out.emplace_back(when.substr(b + 1, e - b - 1), when.substr(v, end - v));
        k = end == when.size() ? end : end + 5;
    }
    return out;
}

// `line` (blank-separated fields) with field `field` (1-based) replaced by
// `value`; fields the line lacks before it are 0.
inline std::string with_field(const std::string& line, int field, const std::string& value)
{
    std::vector<std::string> words;
    std::string word;
    for (std::size_t k = 0; k <= line.size(); ++k) {
        if (k == line.size() || line[k] == ' ') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += line[k];
        }
    }
    while (static_cast<int>(words.size()) < field)
        words.push_back("0");
    words[field - 1] = value;
    std::string out;
    for (const std::string& w : words)
        out += (out.empty() ? "" : " ") + w;
    return out;
}

// The lines of a text, without their newlines.
inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// Field `field` (1-based) of a blank-separated line; empty when it lacks it.
inline std::string word_of(const std::string& line, int field)
{
    std::size_t at = 0;
    for (int k = 1;; ++k) {
        at = line.find_first_not_of(' ', at);
        if (at == std::string::npos)
            return {};
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (k == field)
            return line.substr(at, end - at);
        at = end;
    }
}

// "<name> "<text>" <why> at <file>, line <line>.": the one form.
inline std::string domain_form(const ReadmeDomain& row, const OutsideValue& v,
                               const std::string& file, int line)
{
    return row.named + " \"" + v.text + "\" " + v.why + " at " + file + ", line " +
           std::to_string(line) + ".";
}

// The line a program ends with on standard error for that value:
// "<program>: Error. <form> (log <log>)".
inline std::string domain_stderr(const std::string& program, const ReadmeDomain& row,
                                 const OutsideValue& v, const std::string& file, int line,
                                 const std::string& log)
{
    return program + ": Error. " + domain_form(row, v, file, line) + " (log " + log + ")\n";
}

} // namespace selka_test

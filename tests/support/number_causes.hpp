// What a user's slips in a text input look like to the parameter-line
// reader, as rows to run on a program's own input: a field that is no
// number (a decimal comma, a unit, quotes, ...), fields separated by
// semicolons or commas, and a file saved as UTF-16 or UTF-32. Each row
// checks the reader's own log lines and the one form on standard error.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "readme_domains.hpp"
#include "work_folder.hpp"

namespace selka_test {

// A program's text input and where its slips go.
struct CauseFixture {
    std::string program;
    std::string log;
    std::string file;
    std::vector<std::string> lines;   // the legal text, without newlines
    int int_line, int_ip;             // an integer field
    std::string int_name;             // as its errors name it
    int dbl_line, dbl_ip;             // a number field
    std::string dbl_name;
    int sep_line;                     // a line of several fields
    std::function<void(WorkFolder&)> other_inputs;   // the rest of the run's inputs
};

namespace number_cause_detail {

inline std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    return text;
}

// Each byte of `text` as a UTF-16 or UTF-32 unit of `width` bytes, little
// or big endian, after `mark`.
inline std::string encoded(const std::string& text, const std::string& mark, int width, bool big)
{
    std::string out = mark;
    for (char ch : text) {
        std::string unit(static_cast<std::size_t>(width), '\0');
        unit[big ? unit.size() - 1 : 0] = ch;
        out += unit;
    }
    return out;
}

} // namespace number_cause_detail

// Runs every row on the fixture: the run ends with status 1, the log with
// the reader's lines and standard error with the one form.
inline void expect_causes(const CauseFixture& f)
{
    using namespace number_cause_detail;
    const std::string see = " (log " + f.log + ")\n";
    const auto run = [&](const std::string& text) {
        auto wf = std::make_unique<WorkFolder>();
        f.other_inputs(*wf);
        wf->write(f.file, text);
        EXPECT_EQ(wf->run(f.program), 1);
        return wf;
    };

    const struct {
        const char* what;
        bool integer;
        const char* text;
        const char* why;
    } fields[] = {
        {"a decimal comma", false, "0,25", "is no number: a decimal comma (the decimal mark is "
                                           "a point)"},
        {"a unit after the number", false, "0.25s",
         "is no number: a unit typed in the cell (the number alone is read)"},
        {"quotes", false, "\"0.25\"", "is no number: quotes around the number (no field is "
                                      "quoted)"},
        {"a thousands separator", false, "1,000,000",
         "is no number: a thousands separator (write the number without one)"},
        {"a hexadecimal form", false, "0x1A",
         "is no number: a hexadecimal form (only decimal numbers are read)"},
        {"not a number", false, "nan",
         "is no number: no finite number (only decimal numbers are read)"},
        {"infinity", false, "-inf",
         "is no number: no finite number (only decimal numbers are read)"},
        {"a semicolon after the number", false, "0.25;",
         "is no number: a semicolon, which separates no fields"},
        {"a spreadsheet's empty columns", false, "0.25,,",
         "is no number: commas after the number, as a spreadsheet ends a short row (the fields "
         "are separated by blanks)"},
        {"a decimal where an integer is due", true, "2.5",
         "is no integer: a decimal number where an integer is due"},
        {"a unit after an integer", true, "10x",
         "is no integer: a unit typed in the cell (the number alone is read)"},
        {"a hexadecimal integer", true, "0x10",
         "is no integer: a hexadecimal form (only decimal numbers are read)"},
    };
    for (const auto& c : fields) {
        SCOPED_TRACE(f.file + ": " + c.what);
        const int line = c.integer ? f.int_line : f.dbl_line;
        const int ip = c.integer ? f.int_ip : f.dbl_ip;
        std::vector<std::string> lines = f.lines;
        std::string& changed = lines.at(static_cast<std::size_t>(line - 1));
        changed = with_field(changed, ip, c.text);
        const auto wf = run(joined(lines));
        const std::string form = (c.integer ? f.int_name : f.dbl_name) + " \"" + c.text +
                                 "\" " + c.why + " at " + f.file + ", line " +
                                 std::to_string(line) + ".";
        EXPECT_EQ(wf->stderr_text(), f.program + ": Error. " + form + see);
        const std::string error = std::string("      Error. illegal ") +
                                  (c.integer ? "integer" : "double") +
                                  " parameter. ip = " + std::to_string(ip) + " \n";
        EXPECT_TRUE(wf->read(f.log).ends_with(error + "             at line : " + changed +
                                              "\n             " + form + "\n"))
            << wf->read(f.log);
    }

    const struct {
        const char* separator;
        const char* note;
    } separators[] = {
        {";", "a semicolon is no separator but part of a field"},
        {",", "a comma is no separator (nor a decimal mark)"},
        {"\t", "a tab is no separator"},
    };
    for (const auto& s : separators) {
        SCOPED_TRACE(f.file + ": separated by '" + s.separator + "'");
        std::vector<std::string> lines = f.lines;
        std::string& changed = lines.at(static_cast<std::size_t>(f.sep_line - 1));
        for (char& ch : changed)
            if (ch == ' ')
                ch = *s.separator;
        const auto wf = run(joined(lines));
        const std::string note = std::string("fields are separated by blanks: ") + s.note + ".";
        // Standard error joins the log's lines with blanks: a tab shows as one.
        std::string shown = changed;
        for (char& ch : shown)
            if (ch == '\t')
                ch = ' ';
        EXPECT_EQ(wf->stderr_text(), f.program + ": Error. no. of parameters is illegal. " +
                                         note + " at " + f.file + ", line " +
                                         std::to_string(f.sep_line) + ": " + shown + see);
        EXPECT_TRUE(wf->read(f.log).ends_with("      Error. no. of parameters is illegal.\n"
                                              "             " +
                                              note + "\n             at line : " + changed +
                                              "\n"))
            << wf->read(f.log);
    }

    const std::string text = joined(f.lines);
    const struct {
        const char* encoding;
        std::string bytes;
    } encodings[] = {
        {"UTF-16 (a byte-order mark FF FE)", encoded(text, "\xFF\xFE", 2, false)},
        {"UTF-16 (a byte-order mark FE FF)", encoded(text, "\xFE\xFF", 2, true)},
        {"UTF-32 (a byte-order mark FF FE 00 00)",
         encoded(text, std::string("\xFF\xFE\0\0", 4), 4, false)},
        {"UTF-16 or UTF-32 without a byte-order mark (NUL bytes)",
         encoded(text, "", 2, false)},
        {"text with lines ended by CR alone (as classic Mac OS saves it)", [&] {
             std::string cr = text;
             std::replace(cr.begin(), cr.end(), '\n', '\r');
             return cr;
         }()},
    };
    for (const auto& e : encodings) {
        SCOPED_TRACE(f.file + ": " + e.encoding);
        const auto wf = run(e.bytes);
        const std::string error = f.file + " is saved as " + e.encoding +
                                  ": save it as UTF-8 (a spreadsheet's \"CSV UTF-8\"; the "
                                  "byte-order mark is allowed).";
        EXPECT_EQ(wf->stderr_text(), f.program + ": Error. " + error + see);
        EXPECT_TRUE(wf->read(f.log).ends_with("      Error. " + error + "\n"))
            << wf->read(f.log);
    }
}

} // namespace selka_test

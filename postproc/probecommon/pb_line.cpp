#include "pb_line.hpp"

#include <cstring>

#include "byte_order_mark.hpp"
#include "fatal.hpp"
#include "visible_text.hpp"

void pb_fail(FILE* log, const char* msg)
{
    std::fputs(msg, log);
    std::fflush(log);
    throw PbStop();
}

std::string pb_visible(const std::string& text, bool* bom)
{
    return t_visible_text(text, true, bom);   // a tab is a blank between fields
}

void pb_put_visible(FILE* log, const std::string& text)
{
    bool bom = false;
    const std::string shown = pb_visible(text, &bom);
    std::fwrite(shown.data(), 1, shown.size(), log);
    std::fputc('\n', log);
    // A mark at the start of a later line is invisible on a terminal.
    if (bom)
        std::fputs("             (<U+FEFF> is a byte-order mark inside the file: a reader skips "
                   "one only before the file's first line)\n",
                   log);
}

void pb_fail_error(FILE* log, const std::string& what)
{
    std::fputs("      Error. ", log);
    pb_put_visible(log, what);
    std::fflush(log);
    throw PbStop();
}

void stop_at_line(const PbLine& ln, FILE* log)
{
    if (ln.src != nullptr)
        t_fatal_note_input(ln.src, ln.at_eof);
    std::fputs("             at line : ", log);
    pb_put_visible(log, ln.buf);
    std::fflush(log);
    throw PbStop();
}

static void line_fail(const PbLine& ln, FILE* log, const char* msg)
{
    std::fputs(msg, log);
    stop_at_line(ln, log);
}

// A tab is a blank to whoever typed it.
static bool separator(char ch)
{
    return ch == ' ' || ch == '\t' || ch == ',';
}

int rd_line(FILE* fp, PbLine& ln, FILE* log)
{
    ln.buf.clear();
    ln.fields.clear();
    ln.naprm = 0;
    ln.src = fp;
    ln.at_eof = false;
    t_skip_bom(fp);
    for (;;) {
        int c = std::fgetc(fp);
        if (c == EOF) {
            ln.at_eof = true;
            line_fail(ln, log, "      Error. EOF found in data line. \n");
        }
        if (c == '\n')
            break;
        if (static_cast<int>(ln.buf.size()) >= pb_line_limit) {
            std::fprintf(log, "      Error. no. of character a line over the limit(%d). \n",
                         pb_line_limit);
            stop_at_line(ln, log);
        }
        ln.buf.push_back(static_cast<char>(c));
    }
    if (!ln.buf.empty() && ln.buf.back() == '\r')
        ln.buf.pop_back();
    if (!ln.buf.empty() && ln.buf[0] == '#')
        return 0;
    int n = static_cast<int>(ln.buf.size());
    for (int i = 0; i < n;) {
        if (separator(ln.buf[i])) {
            ++i;
            continue;
        }
        int s = i;
        while (i < n && !separator(ln.buf[i]))
            ++i;
        if (static_cast<int>(ln.fields.size()) >= pb_field_limit) {
            std::fprintf(log, "      Error. no. of parameter a line over the limit(%d). \n",
                         pb_field_limit);
            stop_at_line(ln, log);
        }
        ln.fields.emplace_back(s, i - 1);
    }
    ln.naprm = static_cast<int>(ln.fields.size());
    return ln.naprm;
}

// The field's text after the common checks; only decimal number characters
// pass, so hex floats, "nan" and "inf" are no numbers.
static std::string field_text(const PbLine& ln, int ip, std::size_t width, const char* allowed,
                              const char* illegal, FILE* log)
{
    if (ln.naprm <= 0)
        line_fail(ln, log, "      Error. no. of parameter a line <= 0. \n");
    if (ip < 1 || ip > ln.naprm)
        line_fail(ln, log, "      Error. ip<=0 or ip>naprm. \n");
    auto [is, ie] = ln.fields[static_cast<std::size_t>(ip - 1)];
    if (ie < is)
        line_fail(ln, log, "      Error. ie < is. \n");
    std::string text = ln.buf.substr(static_cast<std::size_t>(is),
                                     static_cast<std::size_t>(ie - is + 1));
    if (text.size() > width) {
        std::fprintf(log, "      Error. no. of character per a parameter too large. ip = %d \n", ip);
        stop_at_line(ln, log);
    }
    if (text.find_first_not_of(allowed) != std::string::npos) {
        std::fprintf(log, illegal, ip);
        stop_at_line(ln, log);
    }
    return text + " 0";
}

double get_param_dbl(const PbLine& ln, int ip, double lo, double hi, FILE* log)
{
    const char* illegal = "      Error. illegal double parameter. ip = %d \n";
    std::string text = field_text(ln, ip, 27, "0123456789+-.eE", illegal, log);
    double v = 0.0;
    int tail = 0;
    if (std::sscanf(text.c_str(), "%le %d", &v, &tail) != 2) {
        std::fprintf(log, illegal, ip);
        stop_at_line(ln, log);
    }
    if (!(v >= lo && v <= hi)) {
        std::fprintf(log, "      Error. double parameter over the limit. ip = %d \n", ip);
        stop_at_line(ln, log);
    }
    return v;
}

int get_param_int(const PbLine& ln, int ip, int lo, FILE* log)
{
    const char* illegal = "      Error. illegal integer parameter. ip = %d \n";
    std::string text = field_text(ln, ip, 9, "0123456789+-", illegal, log);
    int v = 0;
    int tail = 0;
    if (std::sscanf(text.c_str(), "%d %d", &v, &tail) != 2) {
        std::fprintf(log, illegal, ip);
        stop_at_line(ln, log);
    }
    if (v < lo || v > 1000000000) {
        std::fprintf(log, "      Error. integer parameter over the limit. ip = %d \n", ip);
        stop_at_line(ln, log);
    }
    return v;
}

void pb_rd_records(FILE* fp, PbLine& ln, int limit, const char* what, FILE* log,
                   const std::function<bool(int number)>& known,
                   const std::function<void(int number)>& values,
                   const std::function<bool(int number)>& needed)
{
    // The numbers from `last` + 1 up to `to` - 1 have no record.
    auto passed_over = [&](int last, int to) {
        for (int k = last + 1; needed && k < to; ++k)
            if (needed(k)) {
                std::fprintf(log, "   Error. in rd_pst ... no record of %s %d. \n", what, k);
                stop_at_line(ln, log);
            }
    };
    for (int count = 0, last = 0;;) {
        rd_line(fp, ln, log);
        int no = get_param_int(ln, 1, -1, log);
        if (no == -1) {
            passed_over(last, limit + 1);
            return;
        }
        // Records follow the mesh's order: a number that does not ascend, or
        // names nothing of the mesh, is a line lost or written twice.
        if (++count > limit || no <= last || no > limit || !known(no)) {
            std::fprintf(log, "   Error. in rd_pst ... %s-format is illegal. \n", what);
            stop_at_line(ln, log);
        }
        passed_over(last, no);
        last = no;
        rd_line(fp, ln, log);
        values(no);
    }
}

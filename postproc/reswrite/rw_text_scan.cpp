#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "byte_order_mark.hpp"
#include "pw_input_domain.hpp"
#include "pw_text_form.hpp"
#include "reswrite_road.hpp"

namespace {

// A decimal number and nothing else: sign, digits with an optional point,
// an optional exponent. Rejects the hex, "nan" and "inf" forms that strtod
// would take.
bool decimal_number(const std::string& word, double& value)
{
    if (!pw_decimal_real(word))
        return false;
    errno = 0;
    value = std::strtod(word.c_str(), nullptr);
    return errno != ERANGE || value == 0.0 || std::abs(value) < 1.0;
}

// A decimal integer prefix at p within int32; advances p.
bool int_prefix(const char*& p, long long& value)
{
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    const char* q = p;
    if (*q == '+' || *q == '-')
        ++q;
    if (!std::isdigit(static_cast<unsigned char>(*q)))
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(p, &end, 10);
    if (errno == ERANGE || value < -2147483648LL || value > 2147483647LL)
        return false;
    p = end;
    return true;
}

} // namespace

bool rw_read_line(FILE* fp, std::string& line)
{
    line.clear();
    t_skip_bom(fp);
    int c = std::getc(fp);
    if (c == EOF)
        return false;
    for (; c != EOF && c != '\n'; c = std::getc(fp))
        line.push_back(static_cast<char>(c));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool rw_scan_total(const std::string& line, double& value)
{
    std::istringstream in(line);
    std::string first, second, third;
    if (!(in >> first >> second >> third))
        return false;
    return decimal_number(third, value);
}

// A point or an exponent right after a count's digits makes it a decimal
// number ("1113.5"), which the one separator character would split into
// two counts.
bool decimal_tail(const char* p)
{
    return (*p == '.' || *p == 'e' || *p == 'E') &&
           std::isdigit(static_cast<unsigned char>(p[1]));
}

bool rw_scan_counts(const std::string& line, long long& elems, long long& nodes)
{
    const char* p = line.c_str();
    if (!int_prefix(p, elems) || *p == '\0' || decimal_tail(p))
        return false;
    ++p;   // the one separator character
    // "%d" skips white space, line ends included, before its number.
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    return int_prefix(p, nodes);
}

std::string rw_count_refusal(const std::string& line)
{
    const char* p = line.c_str();
    long long value = 0;
    const char* field = "element count E";
    const char* start = p;
    const bool whole = int_prefix(p, value);
    if (whole && decimal_tail(p))
        p = start;   // E as it stands, its decimal part too
    else if (whole) {
        field = "node count N";
        if (*p != '\0')
            ++p;   // the one separator character
    }
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    // The count as it stands: the text up to the next blank or comma.
    std::string text;
    for (const char* q = p; *q != '\0' && *q != ' ' && *q != '\t' && *q != ','; ++q)
        text.push_back(*q);
    std::size_t digits = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    const bool integer = digits < text.size() &&
                         text.find_first_not_of("0123456789", digits) == std::string::npos;
    const std::string why = text.empty() ? std::string("is missing")
                            : integer    ? std::string(t_why_beyond_range(true))
                                         : pw_why_no_number(text, true, line, "Model.msh",
                                                            pw_separators::blanks_tabs_commas);
    return pw_form({field}, text, why, "Model.msh", 4);
}

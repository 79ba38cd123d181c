#include "mt_fields.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// v as "%5d" writes it, at out (room for 12 characters); returns the end.
char* int5(char* out, int v)
{
    char digits[12];
    char* end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    for (long pad = 5 - (end - digits); pad > 0; --pad)
        *out++ = ' ';
    return std::copy(digits, end, out);
}

void put_int5(FILE* fp, int v)
{
    char buf[12];
    std::fwrite(buf, 1, static_cast<std::size_t>(int5(buf, v) - buf), fp);
}

void put_real(FILE* fp, double v)
{
    const std::string field = mt_real_field(v);
    std::fwrite(field.data(), 1, field.size(), fp);
}

} // namespace

std::string mt_int_field(int v)
{
    char buf[12];
    return std::string(buf, int5(buf, v));
}

std::string mt_real_field(double v)
{
    char num[40];
    if (std::isfinite(v)) {
        // The digits printf's "%.6E" gives, at a fraction of its cost: the
        // writers format every coordinate and value of a mesh this way.
        char* end =
            std::to_chars(num, num + sizeof num - 1, v, std::chars_format::scientific, 6).ptr;
        *end = '\0';
        *std::strchr(num, 'e') = 'E';
    } else {
        std::snprintf(num, sizeof num, "%.6E", v);
    }
    // A three-digit exponent takes the place of the letter E.
    if (char* e = std::strchr(num, 'E'); e != nullptr && std::strlen(e) > 4)
        std::memmove(e, e + 1, std::strlen(e));
    const std::size_t n = std::strlen(num);
    std::string field(n < 14 ? 14 - n : 0, ' ');
    field.append(num, n);
    return field;
}

void mt_wr_keyword(FILE* fp, const char* keyword)
{
    std::fprintf(fp, "%s\n", keyword);
}

void mt_wr_section_end(FILE* fp)
{
    std::fprintf(fp, "%5d\n", -1);
}

void mt_wr_title(FILE* fp, const std::string& title)
{
    std::fprintf(fp, "%-80.80s\n", title.c_str());
}

void mt_wr_count_line(FILE* fp, std::span<const int, 12> fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        std::fprintf(fp, i == 0 ? "%5d" : ",%5d", fields[i]);
    std::fputc('\n', fp);
}

void mt_wr_mesh_counts(FILE* fp, int nelem, int nnode, int nloop)
{
    const int fields[12] = {nelem, nnode, nloop, 1, nelem, nnode, nloop, 1, 4, 1, 1, 1};
    mt_wr_count_line(fp, fields);
}

// The node, element and value lines are a mesh's bulk: their fields are put
// one by one, without printf's parsing of a format per field.
void mt_wr_node_line(FILE* fp, int nog, double x, double y)
{
    put_int5(fp, nog);
    std::fputc(',', fp);
    put_real(fp, x);
    std::fputc(',', fp);
    put_real(fp, y);
    std::fputs(",0\n", fp);
}

void mt_wr_elem_line(FILE* fp, int noe, int type, int region, std::span<const int> nodes)
{
    put_int5(fp, noe);
    for (int v : {type, region}) {
        std::fputc(',', fp);
        put_int5(fp, v);
    }
    for (int n : nodes) {
        std::fputc(',', fp);
        put_int5(fp, n);
    }
    std::fputs(",    1\n", fp);
}

void mt_wr_value_line(FILE* fp, double v1, double v2, double v3, double v4)
{
    put_real(fp, v1);
    for (double v : {v2, v3, v4}) {
        std::fputc(',', fp);
        put_real(fp, v);
    }
    std::fputc('\n', fp);
}

#include "mt_fields.hpp"

#include <charconv>
#include <cmath>
#include <cstring>

std::string mt_int_field(int v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%5d", v);
    return buf;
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

void mt_wr_node_line(FILE* fp, int nog, double x, double y)
{
    std::fprintf(fp, "%5d,%s,%s,0\n", nog, mt_real_field(x).c_str(), mt_real_field(y).c_str());
}

void mt_wr_elem_line(FILE* fp, int noe, int type, int region, std::span<const int> nodes)
{
    std::fprintf(fp, "%5d,%5d,%5d", noe, type, region);
    for (int n : nodes)
        std::fprintf(fp, ",%5d", n);
    std::fprintf(fp, ",%5d\n", 1);
}

void mt_wr_value_line(FILE* fp, double v1, double v2, double v3, double v4)
{
    std::fprintf(fp, "%s,%s,%s,%s\n", mt_real_field(v1).c_str(), mt_real_field(v2).c_str(),
                 mt_real_field(v3).c_str(), mt_real_field(v4).c_str());
}

// rdgeo, rdpos and rdpost: probeheat's geometry and post file in free
// list form.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "domain_text.hpp"
#include "fatal.hpp"
#include "freelist.hpp"
#include "pb_line.hpp"
#include "pb_list_form.hpp"
#include "ph_geo.hpp"

void ph_list_fail(const FreeList& fl, FILE* log)
{
    pb_fail_error(log, fl.error());
}

// Header records are whole lines: a blank title is a title, not a record
// to pass over.
void ph_skip(FreeList& fl, int k, FILE* log)
{
    std::string s;
    for (int i = 0; i < k; ++i)
        if (!fl.whole_line(s))
            ph_list_fail(fl, log);
}

float ph_to_float(double v, const char* name, const FreeList& fl, const t_field_name& field,
                  FILE* log)
{
    if (!(std::fabs(v) <= std::numeric_limits<float>::max())) {
        char text[64];
        std::snprintf(text, sizeof text, "%.6E", v);
        pb_fail_form(log,
                     std::string(name) + ", line " + std::to_string(fl.line()) + ": " + text +
                         " is beyond the 32-bit real range",
                     t_domain_text(field, fl.token(), "beyond the 32-bit real range", name,
                                   fl.line()));
    }
    return static_cast<float>(v);
}

namespace {

// Logs msg and stops; the fatal end names the line of fp last read.
[[noreturn]] void fail_at(FILE* fp, const char* msg, FILE* log)
{
    t_fatal_note_input(fp, false);
    pb_fail(log, msg);
}

// A post file that is not of the geometry's model: the reader's line and
// what tells it in the log, what on standard error.
[[noreturn]] void fail_model(FILE* log, const char* msg, const std::string& what,
                             const char* name, long line)
{
    const std::string where = what + " at " + name + ", line " + std::to_string(line);
    std::fputs(msg, log);
    std::fprintf(log, "             %s.\n", where.c_str());
    std::fflush(log);
    throw PbStop("Error. " + where + ".");
}

// Logs "** error,<what> in <where> at <name>, line <line>" and stops.
[[noreturn]] void fail_line(const std::string& what, const char* where, const char* name,
                            long line, FILE* log)
{
    pb_fail(log, ("** error," + what + " in " + where + " at " + name + ", line " +
                  std::to_string(line) + "\n")
                     .c_str());
}

// The first value of the next record; false at the block's end line (the
// value `end`). A file that ends first lost that line (a copy stopped
// short): an error naming the line where it was due.
bool first_int(FreeList& fl, int& v, int end, const char* block, const char* where,
               const char* name, const t_field_name& field, FILE* log)
{
    FreeList::Status st = FreeList::Status::end;
    if (fl.begin_item())
        st = fl.int_value(v);
    if (st == FreeList::Status::end)
        fail_line("end of file before the " + std::to_string(end) + " ending the " + block,
                  where, name, fl.line() + 1, log);
    if (st == FreeList::Status::bad)
        pb_list_refuse(fl, name, field, true, log);
    return v != end;
}

void more_int(FreeList& fl, int& v, const char* name, const t_field_name& field, FILE* log)
{
    if (fl.int_value(v) != FreeList::Status::ok)
        pb_list_refuse(fl, name, field, true, log);
}

float more_real(FreeList& fl, const char* name, const t_field_name& field, FILE* log)
{
    double v = 0.0;
    if (fl.real_value(v) != FreeList::Status::ok)
        pb_list_refuse(fl, name, field, false, log);
    return ph_to_float(v, name, fl, field, log);
}

// Each record is one line: a value past its line's end would be the next
// record's (a line cut or written twice). Stops with what the line lacks.
template <class What>
void need_on_line(const FreeList& fl, What what, const char* where, const char* name, FILE* log)
{
    if (!fl.value_on_line())
        fail_line(what(), where, name, fl.line(), log);
}

// A point line whose fields are separated by blanks and that holds a
// decimal comma ("1 0,025 0,01") would be read as other numbers.
void refuse_split_comma(const FreeList& fl, const char* name, FILE* log)
{
    const std::string& line = fl.current_line();
    const std::vector<std::pair<int, int>> spans = pw_field_spans(line, " \t,");
    const int k = pw_split_comma(line, spans);
    if (k < 0 || k > 2)
        return;
    static const t_field_name field[3] = {{"point number"}, {"x", "m"}, {"y", "m"}};
    const auto text = [&](int i) {
        const auto [a, e] = spans[static_cast<std::size_t>(i)];
        return line.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(e - a + 1));
    };
    const std::string whole = text(k), frac = text(k + 1);
    const std::string form = t_domain_text(field[k], whole + "," + frac,
                                           t_why_split_comma(whole, frac), name, fl.line());
    pb_fail_error(log, form + ".");
}

} // namespace

void rdgeo(FILE* fp, const char* name, PhGeo& g, FILE* log)
{
    std::fputs("=== start rdgeo ===\n", log);
    std::rewind(fp);
    FreeList fl(fp, name);
    g.map.assign(ph_node_limit + 1, -1);
    ph_skip(fl, 5, log);
    int nog = 0;
    while (first_int(fl, nog, -1, "node data", "rdgeo", name, {"node number"}, log)) {
        if (static_cast<int>(g.x.size()) == ph_node_limit)
            fail_at(fp, "** error,geom data over limit in rdgeo\n", log);
        const auto lacks = [&] {
            return "the line of node " + std::to_string(nog) + " lacks its x, y, z";
        };
        float c[3];   // the plane: z is read and taken as 0
        static const t_field_name coordinate[3] = {{"x", "mm"}, {"y", "mm"}, {"z", "mm"}};
        for (int k = 0; k < 3; ++k) {
            need_on_line(fl, lacks, "rdgeo", name, log);
            c[k] = more_real(fl, name, coordinate[k], log);
        }
        fl.end_item();
        const float x = c[0] * 0.001f;
        const float y = c[1] * 0.001f;
        g.gmin = std::min({g.gmin, x, y, 0.0f});
        g.gmax = std::max({g.gmax, x, y, 0.0f});
        if (nog > ph_node_limit)
            fail_at(fp, "** error,node number over limit in rdgeo\n", log);
        if (nog < 1)
            fail_at(fp, "** error,node number out of range in rdgeo\n", log);
        g.map[static_cast<std::size_t>(nog)] = static_cast<int>(g.x.size());
        g.number.push_back(nog);
        g.x.push_back(x);
        g.y.push_back(y);
        g.z.push_back(0.0f);
    }
    fl.end_item();
    ph_skip(fl, 1, log);
    PhElem e;
    while (first_int(fl, e.number, -1, "element data", "rdgeo", name, {"element number"}, log)) {
        if (static_cast<int>(g.elems.size()) == ph_elem_limit)
            fail_at(fp, "** error,conc data over limit in rdgeo\n", log);
        const auto lacks = [&] {
            return "the line of element " + std::to_string(e.number) +
                   " lacks its type, region and four nodes";
        };
        std::int32_t* const value[6] = {&e.type,     &e.region,   &e.nodes[0],
                                        &e.nodes[1], &e.nodes[2], &e.nodes[3]};
        static const t_field_name field[6] = {{"element type"}, {"region"},
                                              {"node 1"},       {"node 2"},
                                              {"node 3"},       {"node 4"}};
        for (int k = 0; k < 6; ++k) {
            need_on_line(fl, lacks, "rdgeo", name, log);
            more_int(fl, *value[k], name, field[k], log);
        }
        fl.end_item();
        // Corners the search will look up must be nodes of the geometry.
        const int t = e.type % 100;
        if (t == 3 || t == 4)
            for (int k = 0; k < t; ++k) {
                const int n = e.nodes[static_cast<std::size_t>(k)];
                if (n < 1 || n > ph_node_limit || g.node(n) < 0)
                    fail_at(fp, "** error,element node not in geometry in rdgeo\n", log);
            }
        g.elems.push_back(e);
    }
    // Without elements every point would be outside, -273 passing for a
    // temperature.
    if (g.elems.empty())
        pb_fail(log, "** error,no element data in rdgeo\n");
    std::fprintf(log, " maxe,maxg,gmin,gmax=%12d%12d%15.7E%15.7E\n",
                 static_cast<int>(g.elems.size()), static_cast<int>(g.x.size()),
                 static_cast<double>(g.gmin), static_cast<double>(g.gmax));
}

int rdpos(FILE* fp, const char* name, FILE* log)
{
    std::fputs("=== start rdpos ===\n", log);
    std::rewind(fp);
    FreeList fl(fp, name);
    ph_skip(fl, 1, log);
    int nstep = 0;
    if (!fl.begin_item())
        fail_line("end of file before the step count", "rdpos", name, fl.line() + 1, log);
    const t_field_name field{"step count"};
    more_int(fl, nstep, name, field, log);
    // A file of no step would give no temperature, and the run an empty
    // output.
    if (nstep > ph_step_limit || nstep < 1) {
        const std::string form =
            t_domain_text(field, fl.token(),
                          nstep > ph_step_limit ? t_why_above(ph_step_limit)
                          : nstep == 0 ? t_why_below(1) + ": the file holds no step"
                                       : t_why_below(1),
                          name, fl.line());
        std::fputs(nstep > ph_step_limit ? "** error,TimeStep data over limit in rdpos\n"
                   : nstep == 0          ? "** error,TimeStep data zero in rdpos\n"
                                         : "** error,TimeStep data negative in rdpos\n",
                   log);
        std::fprintf(log, "             %s.\n", form.c_str());
        std::fflush(log);
        throw PbStop("Error. " + form + ".");
    }
    return nstep;
}

void rdpost(FILE* fp, const char* name, int s, int nstep, PhGeo& g, FILE* log)
{
    std::fprintf(log, " === start rdpost at itstep ===%12d\n", s);
    std::rewind(fp);
    FreeList fl(fp, name);
    ph_skip(fl, 3, log);
    g.temp.assign(ph_node_limit, 0.0f);
    int count = 0, id = 0;
    while (first_int(fl, id, -1, "post data", "rdpost", name, {"node id"}, log)) {
        if (count == ph_node_limit)
            fail_at(fp, "** error,post data over limit in rdpost\n", log);
        if (count == static_cast<int>(g.x.size()))
            fail_model(log, "** error,different number of geom vs post data\n",
                       "the post file holds more node records than the " +
                           std::to_string(g.x.size()) +
                           " nodes of the geometry, so it belongs to another model",
                       name, fl.line());
        // The values pair with the nodes by place: an id that is not the
        // node's is a record lost or written twice.
        const int want = g.number[static_cast<std::size_t>(count)];
        if (id != want)
            fail_line("post data id " + std::to_string(id) + " at the place of geom node " +
                          std::to_string(want),
                      "rdpost", name, fl.line(), log);
        fl.end_item();
        if (!fl.begin_item())
            fail_line("end of file before the temperatures of node " + std::to_string(id),
                      "rdpost", name, fl.line() + 1, log);
        for (int k = 1; k <= nstep; ++k) {
            need_on_line(fl, [&] {
                return "the line of node " + std::to_string(id) + " holds " +
                       std::to_string(k - 1) + " of its " + std::to_string(nstep) +
                       " temperatures";
            }, "rdpost", name, log);
            const std::string field = "temperature " + std::to_string(k) + " of node " +
                                      std::to_string(id);
            const float t = more_real(fl, name, {field.c_str(), nullptr}, log);
            if (k == s)
                g.temp[static_cast<std::size_t>(count)] = t;
        }
        pb_list_refuse_joined(fl, nstep, name, log, [&](int k) {
            return "temperature " + std::to_string(k + 1) + " of node " + std::to_string(id);
        });
        fl.end_item();
        ++count;
    }
    if (count != static_cast<int>(g.x.size()))
        fail_model(log, "** error,different number of geom vs post data\n",
                   "the post file ends its node records after " + std::to_string(count) +
                       " of the " + std::to_string(g.x.size()) +
                       " nodes of the geometry: a record left out, or a file of another "
                       "model",
                   name, fl.line());
}

bool ph_rd_point(FreeList& fl, const char* name, int& id, std::array<float, 3>& p, FILE* log)
{
    // Without its end line a list cut short would pass for a whole one.
    if (!first_int(fl, id, 0, "point data", "inter", name, {"point number"}, log))
        return false;
    refuse_split_comma(fl, name, log);
    const auto lacks = [&] {
        return "the line of point " + std::to_string(id) + " lacks its x, y";
    };
    static const t_field_name coordinate[2] = {{"x", "m"}, {"y", "m"}};
    for (int k = 0; k < 2; ++k) {
        need_on_line(fl, lacks, "inter", name, log);
        p[static_cast<std::size_t>(k)] = more_real(fl, name, coordinate[k], log);
    }
    p[2] = 0.0f;
    fl.end_item();
    return true;
}

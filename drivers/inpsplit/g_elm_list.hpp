// The list grammar of the two g-element texts: per element a header of three
// integers (number, type, a third value) and one line of its node numbers;
// a header whose number is 0 ends the list and is written as a record of
// zeros.
#pragma once

#include <cstdio>

#include "log_lines.hpp"
#include "param_line.hpp"

struct g_elm_names {
    const char* text;      // "g-belm-data.txt"
    const char* tmp;       // "g-belms-struct.tmp"
    const char* counter;   // "nob"
    const char* limit;     // "maxbelm"
    const char* what;      // "bounday element", as the type error names it
    const char* no_name;   // the header's three fields as a refusal names them
    const char* type_name;
    const char* value3_name;
};

struct g_elm_head {
    int no;
    int type;
    int value3;
};

// Reads the list into `out`, at most `limit` headers, the end header included.
//   value3_hi: input, the upper bound of the header's third value
//   nodes_of:  input, int nodes_of(type): the node count, 0 for a type not
//              allowed (the type error, naming the element number)
//   fill:      input, void fill(Rec&, const g_elm_head&, const int* nodes, int n)
//   write:     input, the record writer (false on a short write)
template <class Rec, class NodesOf, class Fill>
void g_rd_elm_list(const g_elm_names& names, int limit, int value3_hi, int maxnog,
                   bool (*write)(FILE*, const Rec&), FILE* in, FILE* out, FILE* log,
                   NodesOf nodes_of, Fill fill)
{
    constexpr int type_limit = 1000000000;
    t_param_line p;
    for (int count = 0; count < limit; ++count) {
        p.read_count(in, log, 3);
        g_elm_head h;
        h.no = p.get_int_in(1, 0, limit, {names.no_name}, log);
        const t_field_name type{names.type_name};
        h.type = p.get_int_in(2, 0, type_limit, type, log);
        h.value3 = p.get_int_in(3, 0, value3_hi, {names.value3_name}, log);
        Rec rec{};
        if (h.no != 0) {
            int n = nodes_of(h.type);
            if (n == 0) {
                char error[160];
                std::snprintf(error, sizeof error,
                              "      Error. %s type no. is illegal.\n"
                              "             %s = %d .\n",
                              names.what, names.counter, h.no);
                p.stop_field(2, type, "is no type of the model's dimension", error, log);
            }
            p.read_count(in, log, n);
            int nodes[t_param_max_fields];
            for (int ip = 1; ip <= n; ++ip)
                nodes[ip - 1] = p.get_int_in(ip, 1, maxnog, {"node no."}, log);
            fill(rec, h, nodes, n);
        }
        if (!write(out, rec))
            t_fail_struct_io(log, names.tmp, "w");
        if (h.no == 0)
            return;
    }
    t_fail_no_end_data(log, names.text, names.counter, names.limit);
}

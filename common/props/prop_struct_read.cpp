// Reading the property struct files of the three analyses back into tables
// indexed by property number, for the element-structure steps.
#include <cstdint>

#include "checked_size.hpp"
#include "log_lines.hpp"
#include "props/as_prop.hpp"
#include "props/at_prop.hpp"
#include "props/sc_prop.hpp"

namespace {

// Reads records with `read` until the end record (nop 0), at most maxprp
// records counting the end record. Table: maxprp + 1 entries, entry k holds
// the last record numbered k.
template <class Rec>
std::vector<Rec> rd_prop_table(const cntl& c, FILE* in, FILE* log, const char* file,
                               bool (*read)(FILE*, Rec&))
{
    std::int64_t n = 0;
    std::vector<Rec> table;
    if (!t_size_add(c.maxprp, 1, n) || !t_try_alloc(table, n))
        t_fail(log, "      Error. Can't allocate (prop_data).\n");

    for (int k = 0; k < c.maxprp; ++k) {
        Rec rec{};
        if (!read(in, rec))
            t_fail_struct_io(log, file, "r");
        if (rec.nop == 0)
            return table;
        if (rec.nop < 0 || rec.nop > c.maxprp)
            t_fail(log, "      Error. prop no. over the limit.\n");
        table[static_cast<std::size_t>(rec.nop)] = rec;
    }
    t_fail_no_end_data(log, file, "nop", "maxprp");
}

} // namespace

std::vector<as_prop> as_rd_prop_struct(const cntl& c, FILE* in, FILE* log, const char* file)
{
    return rd_prop_table<as_prop>(c, in, log, file, as_read_prop);
}

std::vector<at_prop> at_rd_prop_struct(const cntl& c, FILE* in, FILE* log, const char* file)
{
    return rd_prop_table<at_prop>(c, in, log, file, at_read_prop);
}

std::vector<sc_prop> sc_rd_prop_struct(const cntl& c, FILE* in, FILE* log, const char* file)
{
    return rd_prop_table<sc_prop>(c, in, log, file, sc_read_prop);
}

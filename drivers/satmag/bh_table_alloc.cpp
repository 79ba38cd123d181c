#include <cstdint>

#include "bh_tables.hpp"
#include "checked_size.hpp"
#include "log_lines.hpp"

// Sizes the point lists table, tabley, tablez: maxprp tables of maxtdat
// points each, zero-filled. A product beyond 64 bits fails like memory
// running out.
//   s: output, maxprp and maxtdat set, the three lists sized
void bh_alloc_table_points(bh_table_store& s, int maxprp, int maxtdat, FILE* log)
{
    s.maxprp = maxprp;
    s.maxtdat = maxtdat;
    std::int64_t n = -1;
    if (!t_size_mul(maxprp, maxtdat, n))
        n = -1;
    t_alloc_or_fail(s.table, n, "table", log);
    t_alloc_or_fail(s.tabley, n, "tabley", log);
    t_alloc_or_fail(s.tablez, n, "tablez", log);
}

// Sizes the switches iswrtab, isoitab, lnoitab, noictab, iswhtab (maxprp
// each, zero).
void bh_alloc_table_switches(bh_table_store& s, FILE* log)
{
    t_alloc_or_fail(s.iswrtab, s.maxprp, "iswrtab", log);
    t_alloc_or_fail(s.isoitab, s.maxprp, "isoitab", log);
    t_alloc_or_fail(s.lnoitab, s.maxprp, "lnoitab", log);
    t_alloc_or_fail(s.noictab, s.maxprp, "noictab", log);
    t_alloc_or_fail(s.iswhtab, s.maxprp, "iswhtab", log);
}

// Sizes the point counts notable, notabley, notablez (maxprp each, zero).
void bh_alloc_table_counts(bh_table_store& s, FILE* log)
{
    t_alloc_or_fail(s.notable, s.maxprp, "notable", log);
    t_alloc_or_fail(s.notabley, s.maxprp, "notabley", log);
    t_alloc_or_fail(s.notablez, s.maxprp, "notablez", log);
}

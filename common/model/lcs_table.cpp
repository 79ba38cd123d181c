/*
 * Keeps the local systems in a table addressed by system number, filled from binary records up to
 * the zero end record. The table has to be allocated and zero-filled before loading, because a
 * lookup recognises an undefined system by a stored number that does not match.
 */
#include "model/lcs_table.hpp"

#include "checked_size.hpp"
#include "lazy_table.hpp"
#include "log_lines.hpp"
#include "model/numbered_table.hpp"

void t_alloc_lcs_data(t_table<t_lcs>& lcs_data, cntl c, FILE* log)
{
    if (!t_try_alloc(lcs_data, c.maxprp))
        t_fail(log, "      Error. Can't allocate (lcs_data).\n");
}

void t_rd_lcs_struct(std::span<t_lcs> lcs_data, cntl c, FILE* lcs_struct, FILE* log)
{
    for (int count = 0; count < c.maxprp; ++count) {
        t_lcs rec{};
        if (!t_read_lcs(lcs_struct, rec))
            t_fail_struct_io(log, "t-lcs-struct.tmp", "r");
        if (rec.lno == 0)
            return;
        // The limit test holds even if the caller's span is longer than maxprp. Of two records
        // with one number, the later stays.
        t_lcs* entry = rec.lno <= c.maxprp ? t_numbered_entry(lcs_data, rec.lno) : nullptr;
        if (entry == nullptr)
            t_fail(log, "      Error. lcs-data no. over the limit.\n");
        *entry = rec;
    }
    t_fail_no_end_data(log, "t-lcs-struct.tmp", "lno", "maxprp");
}

const t_lcs* t_find_lcs_data(std::span<const t_lcs> lcs_data, int lno)
{
    const t_lcs* entry = t_numbered_entry(lcs_data, lno);
    // A slot never loaded still holds lno 0, so a search for system 4 there compares 0 with 4 and
    // yields nullptr.
    return entry != nullptr && entry->lno == lno ? entry : nullptr;
}

void t_get_lcs_data(std::span<const t_lcs> lcs_data, t_lcs& lcs, int lno, FILE* log)
{
    const t_lcs* entry = t_find_lcs_data(lcs_data, lno);
    if (entry == nullptr)
        t_fail(log, "      Error. lcs_data not defined. lno = %d \n", lno);
    lcs = *entry;
}

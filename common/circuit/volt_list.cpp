/*
 * Reads and checks the number that leads each list record, and writes the fatal lines for a list
 * that fails, with file and field names supplied by the caller.
 */
#include "circuit/volt_list.hpp"

#include "log_lines.hpp"
#include "struct_io.hpp"

void t_fail_volt_read(FILE* log, const char* file, const char* tag)
{
    t_fail(log, "      Error. in %s(r:%s).\n", file, tag);
}

void t_fail_volt_over(FILE* log, const char* file, const char* tag, const char* name,
                      const char* what, int value)
{
    std::fprintf(log, "      Error. in %s(r:%s).\n", file, tag);
    t_fail(log, "             %s over the limit. %s = %d \n", name, what, value);
}

int t_rd_volt_lead(FILE* fp, const t_volt_list& list, FILE* log)
{
    std::int32_t lead = 0;
    if (!t_read_i32(fp, lead))
        t_fail_volt_read(log, list.file, list.tag);
    // 0 passes because it ends the list. With bound = 5, 5 is accepted while 6 and -1 end the run.
    if (lead < 0 || lead > list.bound)
        t_fail_volt_over(log, list.file, list.tag, list.name, list.name, lead);
    return lead;
}

void t_fail_volt_no_end(FILE* log, const t_volt_list& list)
{
    t_fail_no_end_data(log, list.file, list.counter, list.limit);
}

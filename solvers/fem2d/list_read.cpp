/*
 * Builds the three no-end-data lines from the caller's file, tag, counter and limit names and ends
 * the run.
 */
#include "list_read.hpp"

void t_fail_no_end_data_tag(FILE* log, const char* file, const char* tag,
                            const char* counter, const char* limit)
{
    t_fail(log,
           "      Error. in %s(%s).\n"
           "             There is no end-data(%s=0),\n"
           "             or, %s is too small.\n",
           file, tag, counter, limit);
}

#include "dt_writers.hpp"
#include "kind_record.hpp"
#include "log_lines.hpp"

void dt_wr_kind_struct(const dt_cntl& d, FILE* out, FILE* log)
{
    dt_kind_rec rec{};
    rec.isw_analysis = d.c.isw_analysis;
    rec.isw_dim = d.c.isw_dim;
    rec.isw_subkind = d.c.isw_analysis == 0 ? d.c.isw_subkind : 0;
    rec.freq = d.c.omega;
    if (!dt_write_kind(out, rec))
        t_fail_struct_io(log, "t-kind-struct.tmp", "w");
}

void dt_wr_dimension_data(const dt_cntl& d, FILE* out)
{
    std::fprintf(out, "%d \n", d.c.isw_dim);
}

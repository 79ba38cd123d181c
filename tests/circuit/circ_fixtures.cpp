/*
 * Builds control and circuit texts and runs circdrv's reader and numbering on them, in this
 * process or in a captured child. read_volt feeds a text through a memory stream and fills the
 * caller's tables. read_and_number calls it first, since the numbering works on those filled
 * tables, and returns the counts. run_volt takes the same steps on tables local to the child, so
 * its caller gets the Outcome alone.
 */
#include "circ_fixtures.hpp"

#include <stdexcept>

namespace circ_test {

const std::string end_branches = "0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n";

// The header allows 4 lines per diode table, which the three points and their end line fill
// exactly; another point needs a larger second field.
const std::string diode_circuit =
    "6 4 10 1e-3\n1 -1 1\n2 1 0\n1 1\n0 0 0 1 1\n3 2\n2 1.0 1.0 0.0 -3.0\n0 0\n"
    "0 0 0\n"
    "1 10.0 90.0 2.0 0.01 1e-3 0.5 1.0\n0 1\n"
    "2 5.0 30.0 1.0 0.02 0.0 0.0 1.0\n1 2 1 -1\n"
    "3 0.0 0.0 3.0 0.0 0.0 0.25 1.0\n2 1\n"
    "0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
    "1\n1 0.0 0.0\n2 0.6 1.0\n3 0.8 4.0\n0 0 0\n0\n";

std::string cntl_lines::text() const
{
    std::string l1 = std::to_string(kind);
    if (dim >= 0)
        l1 += " " + std::to_string(dim);
    return l1 + "\n" +
           "100 200 0 0 " + std::to_string(maxprp) + " 1\n"
           "0 0 0 0\n"
           "0 0 0 0 0 0 0\n"
           "0 0 0 0 0 0 0\n"
           "0 0\n"
           "0 0\n"
           "0 0 0 0 0 0\n" +
           std::to_string(zero_sw) + " " + zero + "\n"
           "0 0 0\n"
           "0 0 0 0\n" +
           freq + "\n";
}

std::int32_t i32_at(const std::string& file, std::size_t offset)
{
    std::int32_t v = 0;
    // Throws on a short file instead of reading past its end, so the test fails with a cause.
    if (offset + sizeof v > file.size())
        throw std::out_of_range("i32_at");
    std::memcpy(&v, file.data() + offset, sizeof v);
    return v;
}

double f64_at(const std::string& file, std::size_t offset)
{
    double v = 0;
    if (offset + sizeof v > file.size())
        throw std::out_of_range("f64_at");
    std::memcpy(&v, file.data() + offset, sizeof v);
    return v;
}

circ_cntl cc_of(int kind, int dim, int maxprp, double eps_zero)
{
    circ_cntl cc;
    cc.isw_analysis = kind;
    cc.isw_dim = dim;
    cc.maxprp = maxprp;
    cc.eps_zero = eps_zero;
    return cc;
}

void read_volt(circdrv_tables& t, const circ_cntl& cc, const std::string& volt,
               std::string* log_text)
{
    // fmemopen takes a writable buffer, so the const text is copied first; the copy must outlive
    // the stream.
    std::string buf = volt;
    FILE* in = fmemopen(buf.data(), buf.size(), "r");
    char* log_buf = nullptr;
    std::size_t log_size = 0;
    FILE* log = open_memstream(&log_buf, &log_size);
    t.cc = cc;
    circdrv_rd_volt_data(t, in, log);
    std::fclose(in);
    // log_buf and log_size are certain to be current only after a flush or close, so the log is
    // closed before its text is taken. The buffer is then the caller's to free.
    std::fclose(log);
    if (log_text != nullptr)
        *log_text = std::string(log_buf, log_size);
    std::free(log_buf);
}

t_volt2_counts read_and_number(circdrv_tables& t, const circ_cntl& cc, const std::string& volt,
                               std::string* log_text)
{
    // No log_text is passed on, so the reader's lines are dropped and the log returned holds the
    // numbering's alone.
    read_volt(t, cc, volt);
    char* log_buf = nullptr;
    std::size_t log_size = 0;
    FILE* log = open_memstream(&log_buf, &log_size);
    t_volt2_counts n = circdrv_set_unknowns(t, log);
    std::fclose(log);
    if (log_text != nullptr)
        *log_text = std::string(log_buf, log_size);
    std::free(log_buf);
    return n;
}

selka_test::Outcome run_volt(const circ_cntl& cc, const std::string& volt, bool number)
{
    selka_test::WorkFolder wf;
    wf.write("t-volt-data.txt", volt);
    return selka_test::run_captured(wf.path(), [&](FILE* log) {
        circdrv_tables t;
        t.cc = cc;
        FILE* in = std::fopen("t-volt-data.txt", "r");
        circdrv_rd_volt_data(t, in, log);
        std::fclose(in);
        if (number)
            circdrv_set_unknowns(t, log);
    });
}

} // namespace circ_test

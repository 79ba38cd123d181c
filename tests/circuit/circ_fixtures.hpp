// Fixtures of the circuit tests: control and circuit texts, expected bytes,
// and in-process runs of circdrv's steps.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "circdrv_tables.hpp"
#include "work_folder.hpp"

namespace circ_test {

// The twelve lines of "t-cntl-data.txt" with the fields the circuit
// programs read; dim < 0 leaves line 1 with its analysis kind only.
struct cntl_lines {
    int kind = 2;
    int dim = 0;
    int maxprp = 10;
    int zero_sw = 0;
    std::string zero = "1e-60";
    std::string freq = "50.0";
    std::string text() const;
};

// The end line of the branch section.
extern const std::string end_branches;

// A transient-ready circuit with every kind of unknown and a diode: region 1
// a grad-phi conductor of group 1; region 2 carries branch 1 (current along
// z) and branch 3 (field along (1, 1, 0) in system 2, weight -3); branch 2
// carries diode table 1 and drives no region. Nodes 1 and 2 have unknowns.
extern const std::string diode_circuit;

// Expected file contents, built value by value.
struct bytes {
    std::string s;
    bytes& i32(std::int32_t v)
    {
        s.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }
    bytes& f64(double v)
    {
        s.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }
};

// Value k (0-based) of a raw little-endian file text.
std::int32_t i32_at(const std::string& file, std::size_t offset);
double f64_at(const std::string& file, std::size_t offset);

// circdrv's control values for in-process runs.
circ_cntl cc_of(int kind, int dim, int maxprp, double eps_zero = 1e-60);

// Reads `volt` as "t-volt-data.txt" into t in this process; the log text
// goes to *log_text when given. Only for inputs that are read without error.
void read_volt(circdrv_tables& t, const circ_cntl& cc, const std::string& volt,
               std::string* log_text = nullptr);

// read_volt followed by the numbering; the log holds the numbering's lines.
t_volt2_counts read_and_number(circdrv_tables& t, const circ_cntl& cc, const std::string& volt,
                               std::string* log_text = nullptr);

// The same in a forked child, also numbering the unknowns when `number`;
// for inputs that end the run.
selka_test::Outcome run_volt(const circ_cntl& cc, const std::string& volt, bool number = false);

// True when `log` holds `lines` as consecutive text.
inline bool has(const std::string& log, const std::string& lines)
{
    return log.find(lines) != std::string::npos;
}

} // namespace circ_test

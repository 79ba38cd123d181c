// What the tests of stopped runs share: the long B-H iteration they stop,
// its results, the line a stop gives and the last line of a log.
#pragma once

#include <csignal>
#include <string>
#include <vector>

#include "../satmag/satmag_fixture.hpp"
#include "work_folder.hpp"

namespace casefolder_test {

// A B-H iteration that runs long: a saturated strip whose mismatch stays
// near 1e-15, below a tolerance it never reaches (5000 iterations, about
// 10 s in satmag-n1).
inline void long_iteration(selka_test::WorkFolder& wf)
{
    satmag_test::Strip s;
    s.kind = 2;
    s.field = 1.5;
    s.itmax = 5000;
    s.eps_bh = 1e-300;
    satmag_test::write_strip(wf, s);
}

// The satmag results of the iteration under way, harmonic kind.
inline const std::vector<std::string> satmag_results = {
    "as-node-resl.txt", "as-felm-resl.txt", "as-nresl-struct.tmp", "as-eresl-struct.tmp",
    "as-proptv-struct.tmp"};

inline std::string stop_line(int sig)
{
    switch (sig) {
    case SIGINT: return "Error. Stopped by signal SIGINT (interrupt).";
    case SIGTERM: return "Error. Stopped by signal SIGTERM (terminate).";
    case SIGQUIT: return "Error. Stopped by signal SIGQUIT (quit).";
    case SIGPIPE: return "Error. Stopped by signal SIGPIPE (its output's reader ended).";
    default: return "Error. Stopped by signal SIGHUP (hangup).";
    }
}

inline std::string last_line(const std::string& text)
{
    const std::vector<std::string> lines = selka_test::lines_of(text);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (!it->empty())
            return *it;
    return {};
}

} // namespace casefolder_test

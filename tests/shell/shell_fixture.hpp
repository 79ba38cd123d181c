// Shared set-up of the shell tests: the state record put back to what an
// attach without environment leaves, and a small system in row storage with
// its dense form.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "orx_log.hpp"
#include "orx_util.hpp"
#include "orxdat.hpp"
#include "work_folder.hpp"

namespace shell_test {

inline void reset_shell(const std::string& logfile = "")
{
    ORX_LOGCLOSE();
    ORXDAT.ERRORCODE = 0;
    ORXDAT.STATE = orx_state_idle;
    ORXDAT.DEBUGLEVEL = 0;
    ORXDAT.EXCEPTIONSW = 1;
    ORXDAT.DUMPCYCLE = 0;
    ORXDAT.TESTCASE = 0;
    ORXDAT.NCALL0 = ORXDAT.NCALL1 = 0;
    ORXDAT.STAMP0[0] = ORXDAT.STAMP0[1] = ORXDAT.STAMP1[0] = ORXDAT.STAMP1[1] = 0;
    ORXDAT.NPARAMLIST = 0;
    ORXDAT.PARAMFILE[0] = '\0';
    ORXDAT.DUMPFILE[0] = '\0';
    ORXDAT.DUMPKIND = 0;
    ORXDAT.ELEMSIZE = 8;
    for (auto& d : ORXDAT.PARAMDEFAULT)
        d = 0.0;
    orx_clear_matrix_record();
    orx_copy_cut(ORXDAT.LOGFILE, sizeof ORXDAT.LOGFILE, logfile.c_str());
}

// Row storage of a matrix given densely (row-major, order n); the entries of
// each row are stored in reverse column order, so no kernel may rely on
// sorted rows.
struct ns22 {
    int nd = 0;
    int ns = 0;
    std::vector<double> ad, alu, dense;
    std::vector<int> lnd, lnt;
};

inline ns22 to_ns22(const std::vector<double>& dense, int n)
{
    ns22 m;
    m.nd = n;
    m.dense = dense;
    for (int i = 0; i < n; ++i) {
        m.ad.push_back(dense[i * n + i]);
        int count = 0;
        for (int j = n - 1; j >= 0; --j) {
            if (j == i || dense[i * n + j] == 0.0)
                continue;
            m.alu.push_back(dense[i * n + j]);
            m.lnt.push_back(j + 1);
            ++count;
        }
        m.lnd.push_back(count);
    }
    m.ns = static_cast<int>(m.alu.size());
    return m;
}

inline std::vector<double> dense_product(const ns22& m, const std::vector<double>& x)
{
    std::vector<double> y(m.nd, 0.0);
    for (int i = 0; i < m.nd; ++i)
        for (int j = 0; j < m.nd; ++j)
            y[i] += m.dense[i * m.nd + j] * x[j];
    return y;
}

// Frames of a dump file split into their contents, read by hand.
inline bool split_records(const std::string& bytes, std::vector<std::string>& out)
{
    std::size_t p = 0;
    auto u32 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    while (p < bytes.size()) {
        if (p + 4 > bytes.size())
            return false;
        unsigned n = u32(p);
        if (p + 8 + n > bytes.size() || u32(p + 4 + n) != n)
            return false;
        out.push_back(bytes.substr(p + 4, n));
        p += 8 + n;
    }
    return true;
}

} // namespace shell_test

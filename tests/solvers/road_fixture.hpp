// Helpers of the end-to-end solver tests: control-file limits for a model,
// and readers of the node and element result records the roads write.
#pragma once

#include <complex>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "model_writer.hpp"
#include "resl_records.hpp"

namespace road_test {

constexpr double pi = 3.1415926;   // the suite's constant
constexpr double mu0 = 4.0e-7 * pi;

// Node values of a node-result struct file: 24-byte complex or 16-byte real
// records, ended by node number 0.
inline std::map<int, std::complex<double>> read_nresl(const std::string& bytes, bool complex)
{
    std::map<int, std::complex<double>> out;
    const std::size_t size = complex ? 24 : 16;
    for (std::size_t at = 0; at + size <= bytes.size(); at += size) {
        std::int32_t nog;
        std::memcpy(&nog, bytes.data() + at, 4);
        if (nog == 0)
            break;
        double re = 0, im = 0;
        std::memcpy(&re, bytes.data() + at + 8, 8);
        if (complex)
            std::memcpy(&im, bytes.data() + at + 16, 8);
        out[nog] = {re, im};
    }
    return out;
}

// The element records of an element-result struct file, without the end
// record.
template <class R>
std::vector<R> read_eresl(const std::string& bytes)
{
    std::vector<R> out;
    for (std::size_t at = 0; at + sizeof(R) <= bytes.size(); at += sizeof(R)) {
        R r;
        std::memcpy(&r, bytes.data() + at, sizeof(R));
        if (r.noe == 0)
            break;
        out.push_back(r);
    }
    return out;
}

// Line 1 of a control file: limits large enough for the model, maxbelm
// as given, and for the vector-potential analyses maxedg 2.
inline std::string limits(const selka_test::Model& m, bool scalar, int maxbelm = 0)
{
    const int maxnog = selka_test::model_maxnog(m);
    std::string s = std::to_string(maxnog) + " " + std::to_string(selka_test::model_maxfelm(m)) +
                    " " + std::to_string(maxbelm) + " 2 " + std::to_string(maxnog) + " 40";
    return s + (scalar ? "\n" : " 2\n");
}

// The solver lines of a control file: ICCG with a tight tolerance, zero
// tolerance switch 0.
inline const char* iccg_lines = "1 1\n5000 1e-12 1.0\n0 0\n";

} // namespace road_test

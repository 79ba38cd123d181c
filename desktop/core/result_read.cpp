// Reading a result file onto the mesh read before: one value per node
// and five element quantities per element, the latter averaged onto the
// nodes with the inverse element-centre distances as weights; then the colour
// levels 0 to 511 of every node quantity.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "mt_scan.hpp"
#include "node_lookup.hpp"
#include "view_model.hpp"

namespace {

constexpr int kErrResultOpen = 23;
constexpr int kErrResultRead = 24;
constexpr int kErrResultNode = 25;
constexpr int kErrResultElement = 26;
constexpr int kErrResultMalloc = 27;
constexpr int kQuantities = 6;
constexpr int kNodeValue = 5;
constexpr int kLevelTop = 511;

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

bool find_token(MtScan& scan, const char* want)
{
    std::string token;
    while (scan.token(token)) {
        if (token == want)
            return true;
    }
    return false;
}

// A record's number: a whole token of decimal digits. Scanned as "%d" the
// "1" of a value line " 1.50000E+00" written twice would pass for one, and
// its "-1" for the block's end.
bool record_number(MtScan& scan, int& number)
{
    std::string token;
    if (!scan.token(token))
        return false;
    std::size_t digits = token[0] == '-' || token[0] == '+' ? 1 : 0;
    if (digits == token.size() ||
        token.find_first_not_of("0123456789", digits) != std::string::npos)
        return false;
    errno = 0;
    const long long n = std::strtoll(token.c_str(), nullptr, 10);
    if (errno == ERANGE || n < INT_MIN || n > INT_MAX)
        return false;
    number = static_cast<int>(n);
    return true;
}

// Level of value within [lo, hi]; 0 for an empty range.
int colour_level(double value, double lo, double hi)
{
    double step = (hi - lo) / 128;
    if (step == 0)
        return 0;
    double level = std::trunc(std::trunc((value - lo) / step) * kLevelTop / 128);
    if (!(level > 0))
        return 0;
    return level > kLevelTop ? kLevelTop : static_cast<int>(level);
}

}  // namespace

int ViewModel::ReadFileResult(const std::string& path)
{
    std::vector<double> weight;
    try {
        if (m_MeshAllocFault && m_MeshAllocFault())
            throw std::bad_alloc();
        weight.assign(static_cast<std::size_t>(m_NodeCount), 0.0);
    } catch (const std::bad_alloc&) {
        ShowGLError(kErrResultMalloc);
        return 1;
    }
    std::unique_ptr<FILE, FileCloser> fp(std::fopen(path.c_str(), "rb"));
    if (!fp) {
        ShowGLError(kErrResultOpen);
        return 1;
    }
    for (long n = 0; n < m_NodeCount; ++n) {
        MeshNode& node = m_MeshNodes.at(n);
        for (int k = 0; k < kQuantities; ++k) {
            node.quantities[k] = 0;
            node.result_counts[k] = 0;
        }
    }

    MtScan scan(fp.get());
    NodeLookup lookup(*this);
    bool failed = false;
    auto fail = [&](int code) {
        ShowGLError(code);
        failed = true;
    };
    if (!find_token(scan, "GVAL"))
        fail(kErrResultRead);
    for (long pos = 0; !failed;) {
        int number;
        double value;
        if (!record_number(scan, number)) {
            fail(kErrResultRead);
            break;
        }
        if (number == -1)
            break;
        if (!scan.real_value(value)) {
            fail(kErrResultRead);
            break;
        }
        if (pos >= m_NodeCount || m_MeshNodes.at(pos).number != number) {
            fail(kErrResultNode);
            break;
        }
        m_MeshNodes.at(pos++).quantities[kNodeValue] = value;
    }
    if (!failed && !find_token(scan, "EVAL"))
        fail(kErrResultRead);
    for (long pos = 0; !failed;) {
        int number;
        if (!record_number(scan, number)) {
            fail(kErrResultRead);
            break;
        }
        if (number == -1)
            break;
        double v[9];
        bool ok = true;
        for (int a = 0; a < 9 && ok; ++a)
            ok = (a == 0 || scan.literal(',')) && scan.real_value(v[a]);
        if (!ok) {
            fail(kErrResultRead);
            break;
        }
        if (pos >= m_ElementCount || m_MeshElements.at(pos).number != number) {
            fail(kErrResultElement);
            break;
        }
        const MeshElement& e = m_MeshElements.at(pos++);
        const double q[5] = {v[0], v[1], v[2], v[3], v[8]};
        for (int s = 0; s < 3; ++s) {
            long at = lookup.find(e.nodes[s]);
            if (at < 0)
                continue;    // no node of that number: no contribution
            MeshNode& node = m_MeshNodes.at(at);
            double d = std::sqrt((node.x - v[4]) * (node.x - v[4]) +
                                 (node.y - v[5]) * (node.y - v[5]) +
                                 (node.z - v[6]) * (node.z - v[6]));
            if (!(d > 0))
                continue;    // a node on the centre has no weight
            for (int k = 0; k < 5; ++k)
                node.quantities[k] += q[k] / d;
            weight[at] += 1 / d;
            ++node.result_counts[0];
        }
    }
    fp.reset();

    // Element quantities as the inverse-distance mean sum(q/d) / sum(1/d),
    // which keeps a node's value inside its elements' range (the product
    // mean(q/d) * mean(d) drew a uniform field uneven on an irregular mesh
    // and overshot at region borders); a node no element reached has no
    // value and stays out of the ranges.
    std::array<bool, kQuantities> seen{};
    for (long n = 0; n < m_NodeCount; ++n) {
        MeshNode& node = m_MeshNodes.at(n);
        int count = node.result_counts[0];
        for (int k = 0; k < kQuantities; ++k) {
            if (k < kNodeValue) {
                if (count == 0)
                    continue;
                node.quantities[k] = node.quantities[k] / weight[n];
            }
            double value = node.quantities[k];
            if (!seen[k] || value < m_ResultMin[k])
                m_ResultMin[k] = value;
            if (!seen[k] || value > m_ResultMax[k])
                m_ResultMax[k] = value;
            seen[k] = true;
        }
    }
    for (int k = 0; k < kQuantities; ++k) {
        if (!seen[k])
            m_ResultMin[k] = m_ResultMax[k] = 0;
    }
    for (long n = 0; n < m_NodeCount; ++n) {
        MeshNode& node = m_MeshNodes.at(n);
        bool reached = node.result_counts[0] > 0;
        for (int k = 0; k < kQuantities; ++k) {
            bool has_value = k == kNodeValue || reached;
            node.result_counts[k] = static_cast<std::int16_t>(
                has_value ? colour_level(node.quantities[k], m_ResultMin[k], m_ResultMax[k]) : 0);
        }
    }
    // A failed read takes the busy screen down too.
    m_Loading = 0;
    ReDraw(10);
    return failed ? 1 : 0;
}

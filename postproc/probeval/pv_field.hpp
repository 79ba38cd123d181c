// probeval's scattered data sets and their interpolation at a point: the
// records of one set (magnetic or electric), the candidate search, the
// quadrant choice and the bilinear fit.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

// Position (x, y, z) and vector of one element centre.
struct FieldRecord {
    std::array<double, 3> pos{};
    std::array<double, 3> vec{};
};

// One data set. With the records stored (memory switch 0) they are read
// from `records`; otherwise each is built from the position and vector
// segments when a search needs it. Both give the same records.
struct FieldSet {
    std::vector<double> pos;             // 3 per element
    std::vector<double> vec;             // 3 per element
    std::vector<FieldRecord> records;    // stored records, or empty
    bool stored = false;
    double h = 0.0;                      // characteristic size
    double radius = 0.0;                 // search radius, 3 h at every call

    std::int64_t count() const { return static_cast<std::int64_t>(pos.size() / 3); }
    FieldRecord record(std::int64_t i) const;
};

inline constexpr int pv_quadrants = 4;      // n: quadrant points of the planar fit
inline constexpr int pv_octant_limit = 50000;

// Candidates: record numbers (0-based) within the radius, with their
// squared distances from q, in record order.
void fldcand(const std::array<double, 3>& q, FieldSet& set, std::vector<std::int64_t>& cand,
             std::vector<double>& dist);

// The nearest record of each of the first n octants around q among the
// selection (record numbers and squared distances); false when one is
// empty. An octant of more than 50,000 entries is refused.
bool octsel(const std::vector<std::int64_t>& sel, const std::vector<double>& seld,
            const FieldSet& set, const std::array<double, 3>& q, int n,
            std::array<FieldRecord, pv_quadrants>& chosen, FILE* log);

// The set's value at p: components 1 and 2 of the bilinear fit through the
// quadrant records (the mean of their vectors when the fit is singular).
std::array<double, 3> fldint(const std::array<double, 3>& p, FieldSet& set, FILE* log);

// The element areas (m², the post file's volumes per metre of depth) in
// element order, beside the positions of the electric set.
struct PvReach {
    std::vector<double> area;
};

// Whether p may lie in an element: the post file holds centres and areas
// only, so an element is taken to reach three times the square root of its
// area from its centre in the x-y plane (a triangle with no angle below
// about 6 degrees reaches no farther). A point beyond every element's reach
// lies in no element. Without any positive area nothing can be told and
// every point may.
bool pv_in_reach(const std::array<double, 3>& p, const FieldSet& set, const PvReach& reach);

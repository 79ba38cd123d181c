// What differs between the kit builds, as compile-time values: the complex
// solver's build compiles the same sources with SELKA_KIT_ZCGSOLV defined.
#pragma once

namespace selka::kit {

#ifndef SELKA_KIT_ZCGSOLV
// sorin_dns starts from X = 0.
inline constexpr bool sorin_dns_clears_x = true;
// Edge of the cubic tiles of sorin2_sst.
inline constexpr int sorin2_tile = 64;
// sorinnlt_sns and sorinnlkn_sns carry their last level or sum to the next call.
inline constexpr bool stopping_sweeps_keep_state = true;
// A set flag as written, and the test of a flag.
inline constexpr int flag_true = -1;
inline constexpr bool flag_set(int f) { return (f & 1) != 0; }
#else
inline constexpr bool sorin_dns_clears_x = false;
inline constexpr int sorin2_tile = 1 << 30;  // one tile: the plain sweep
inline constexpr bool stopping_sweeps_keep_state = false;
inline constexpr int flag_true = 1;
inline constexpr bool flag_set(int f) { return f != 0; }
#endif

} // namespace selka::kit

namespace selka::kit {

// Blanks between a banner's title and its closing asterisks in the
// information files ("Solver Infomation" has its own run).
#ifndef SELKA_KIT_ZCGSOLV
inline constexpr int banner_gap = 1;
inline constexpr int banner_gap_solver = 1;
#else
inline constexpr int banner_gap = 22;
inline constexpr int banner_gap_solver = 12;
#endif

} // namespace selka::kit

// What differs between the kit builds, as compile-time values; the complex
// solver's build defines SELKA_KIT_ZCGSOLV and overrides them here.
#pragma once

namespace selka::kit {

#ifndef SELKA_KIT_ZCGSOLV
// sorin_dns starts from X = 0.
inline constexpr bool sorin_dns_clears_x = true;
// Edge of the cubic tiles of sorin2_sst.
inline constexpr int sorin2_tile = 64;
#endif

} // namespace selka::kit

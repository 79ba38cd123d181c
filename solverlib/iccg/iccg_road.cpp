// The templates of the ICCG libraries for the in-process tests; nothing of
// its own.
#include "blockiccg.hpp"

// Resident and virtual bytes of this process from /proc/self/statm: the
// tests of storage made with its pages untouched.
#pragma once

#include <unistd.h>

#include <fstream>

namespace selka_test {

inline void statm(long long& resident, long long& virt)
{
    std::ifstream in("/proc/self/statm");
    long long size = 0, res = 0;
    in >> size >> res;
    const long long page = sysconf(_SC_PAGESIZE);
    resident = res * page;
    virt = size * page;
}

} // namespace selka_test

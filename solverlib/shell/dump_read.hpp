// Reading a row-storage dump (kinds 0 and 20) back into arrays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct orx_ns22_dump {
    std::string magic;
    std::string header;
    std::string ncall;
    std::string stamp;
    int elemsize = 0;
    int nd = 0;
    int ns = 0;
    int nb = 0;
    int nx = 0;
    std::vector<double> ad;   // elemsize / 8 doubles per element
    std::vector<std::int32_t> lnd;
    std::vector<double> alu;
    std::vector<std::int32_t> lnt;
    std::vector<double> b;
    std::vector<double> x;
};

// Reads the file; on failure returns false with a message naming the file
// and the record.
bool orx_read_ns22_dump(const std::string& path, orx_ns22_dump& out, std::string& error);

// Sequential unformatted records: a 32-bit little-endian byte count, the
// bytes, the count again.
#pragma once

#include <cstdio>

extern "C" {
// Returns count when the whole record was written, else 0.
int unfwrite(const void* data, int size, int count, FILE* stream);
// Returns count when a record of exactly size * count bytes was read whole,
// else 0.
int unfread(void* buffer, int size, int count, FILE* stream);
}

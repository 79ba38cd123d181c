// Binary file copy in place of the command shell's "copy", and the
// descriptor-level writes under it.
#pragma once

#include <cstddef>
#include <string>

// Copies src over dst (dst is replaced). Returns false, leaving dst as it
// was, when src cannot be read; false too when dst cannot be written whole.
// No memory for a stream throws std::bad_alloc: it is no missing file.
bool copy_file(const std::string& src, const std::string& dst);

// Writes the n bytes at p to fd whole, a write that a signal interrupted
// taken up again; false with errno set when fd takes no more. Needs no heap
// and makes only calls a signal handler may.
bool write_all(int fd, const void* p, std::size_t n);

// Copies what the descriptor from holds from its position to its end onto
// to; false with errno set on a failure. Needs no heap.
bool copy_descriptor(int from, int to);

// Binary file copy in place of the command shell's "copy".
#pragma once

#include <string>

// Copies src over dst (dst is replaced). Returns false, leaving dst as it
// was, when src cannot be read; false too when dst cannot be written whole.
// No memory for a stream throws std::bad_alloc: it is no missing file.
bool copy_file(const std::string& src, const std::string& dst);

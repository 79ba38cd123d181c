// probeval's driver: four paths (control, output, post file, log).
#pragma once

#include <cstdint>

// Runs probeval with maxlen words of working storage; returns the exit
// status (0, or 1 after an error).
int probeval_run(int argc, char** argv, std::int64_t maxlen);

// Ticks, CPU times and memory figures of the running process.
#pragma once

#include <cstdint>

// Milliseconds of the monotonic clock, wrapping at 2^32 like a tick counter.
std::uint32_t trap_tick_ms();

// Milliseconds of the monotonic clock since the first call in this process.
double trap_run_ms();

// User and kernel CPU seconds of the calling thread.
void trap_thread_cpu(double& user, double& kernel);

// CPU seconds (user and kernel) of the whole process.
double trap_process_cpu();

// Resident and virtual bytes of the process (from /proc/self/statm); false
// when it cannot be read.
bool trap_memory_bytes(std::int64_t& resident, std::int64_t& virtual_bytes);

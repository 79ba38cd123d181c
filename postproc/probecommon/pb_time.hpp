// Time stamps of the probe tools' logs.
#pragma once

#include <chrono>
#include <string>

// Local time as "yyyy/mm/dd hh:mm:ss.mmm".
std::string pb_time_stamp();
// Time since start as "hhhh:mm:ss".
std::string pb_elapsed(std::chrono::steady_clock::time_point start);

/*
 * Formats clock readings as log text: the system clock gives the date, the steady clock the run's
 * length, which resetting the system time leaves unchanged.
 */
#include "pb_time.hpp"

#include <cstdio>
#include <ctime>

std::string pb_time_stamp()
{
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    // Taken from the same reading as t, so fraction and second belong together.
    int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%4d/%02d/%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
    return buf;
}

std::string pb_elapsed(std::chrono::steady_clock::time_point start)
{
    long long s = std::chrono::duration_cast<std::chrono::seconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
    char buf[64];
    // Part seconds are dropped and hours run past 24: 90125 s gives 0025:02:05.
    std::snprintf(buf, sizeof buf, "%04d:%02d:%02d", static_cast<int>(s / 3600),
                  static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
    return buf;
}

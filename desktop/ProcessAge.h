#pragma once
// How long ago the kernel started this process. A clock read in main misses the loading of the
// program and its hundred-odd libraries before it; the kernel's start stamp does not. The stamp
// is kept in clock ticks (10 ms on most systems) and rounded down, so the age reads up to one
// tick high, never low.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::desktop {

// The start time (clock ticks after boot) of a /proc/<pid>/stat line; nullopt when the line
// has none.
std::optional<uint64_t> StartTicksOf(std::string_view statLine);

// Seconds since this process was started; nullopt without /proc.
std::optional<double> ProcessAgeSec();

}  // namespace engine::desktop

/*
 * Takes the process's start stamp from /proc, turns it from ticks into seconds after boot and
 * subtracts it from the time since boot.
 */
#include "desktop/ProcessAge.h"

#include <time.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <string>

namespace engine::desktop {

std::optional<uint64_t> StartTicksOf(std::string_view statLine) {
    // The command name (field 2) may hold spaces and parentheses: fields are counted from the
    // last ')'. The state is field 3 and the start time field 22.
    const size_t close = statLine.rfind(')');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view rest = statLine.substr(close + 1);
    constexpr int kStartField = 22, kFirstField = 3;
    // Each round skips blanks, then takes one token. In "7 (a) b) S 1 ..." the rest starts after
    // the second ')', so S is counted as field 3.
    for (int field = kFirstField;; ++field) {
        const size_t begin = rest.find_first_not_of(" \n");
        if (begin == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(begin);
        const size_t end = std::min(rest.find_first_of(" \n"), rest.size());
        if (field == kStartField) {
            uint64_t ticks = 0;
            // The whole token has to be digits; "12x" gives nullopt rather than 12.
            const auto [used, ec] = std::from_chars(rest.data(), rest.data() + end, ticks);
            if (ec != std::errc() || used != rest.data() + end) return std::nullopt;
            return ticks;
        }
        rest.remove_prefix(end);
    }
}

std::optional<double> ProcessAgeSec() {
    std::ifstream in("/proc/self/stat");
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    const std::optional<uint64_t> ticks = StartTicksOf(line);
    const long perSec = sysconf(_SC_CLK_TCK);
    timespec now{};
    // This clock includes time spent suspended, as the kernel's stamp does. At 100 ticks a second,
    // stamp 12345 means 123.45 s, so a clock of 125.00 gives an age of 1.55 s.
    if (!ticks || perSec <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
    const double started = static_cast<double>(*ticks) / static_cast<double>(perSec);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started;
}

}  // namespace engine::desktop

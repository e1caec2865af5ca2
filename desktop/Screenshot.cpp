/*
 * Builds a file name from the local time and counts up from 2 until it finds one not in use.
 */
#include "desktop/Screenshot.h"

#include <system_error>

namespace engine::desktop {

std::filesystem::path ScreenshotPath(const std::filesystem::path& dir, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "vantrel-%Y-%m-%d-%H-%M-%S", &local);
    std::filesystem::path file = dir / (std::string(stamp) + ".png");
    std::error_code ec;
    // A failed lookup counts as a free name, which ends the loop; the name is not reserved.
    for (int n = 2; std::filesystem::exists(file, ec); ++n)
        file = dir / (std::string(stamp) + "-" + std::to_string(n) + ".png");
    return file;
}

}  // namespace engine::desktop

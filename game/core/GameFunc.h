#pragma once
// Small shared functions: unit letters of gold amounts, canvas mapping, elapsed time for
// offline earnings and tasks, splitting of separated lists.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace vantrel {

// 100 ns ticks, the unit of the saved time stamps.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

class GameFunc {
  public:
    // Unit letters by unit index; unit u stands for 1000^u.
    static constexpr std::array<std::string_view, 23> Units = {
        "",   "K",  "M",  "G",  "T",  "P",  "E",  "Z",  "Y",  "aa", "ab", "ac",
        "ad", "ae", "af", "ag", "ah", "ai", "aj", "ak", "al", "am", "an"};

    // Appends the letter of `unit`. Past "an" (unit 22) the two-letter run simply goes on
    // ("ao" ... "az", "ba" ... "zz", up to unit 684), so a larger amount never reads as a
    // smaller one; outside that range (and for negative units) it is "e" and the power of ten,
    // e.g. "12e2055".
    static void AppendUnitLetter(std::string& out, int unit);

    // Position of a screen point (pixels from the bottom-left) on the 720 x 1280 reference
    // canvas: scaled by height on screens wider than 0.65, by width otherwise. z is 0.
    static glm::vec3 CanvasPointLeftFromScreen(glm::vec2 screenPoint, glm::vec2 screenSize);

    // Whether the pointer is over a user-interface element, and the top-most one it is over
    // (null when none), in the current world.
    static bool IsPointerOverUIObject();
    static engine::GameObject* PointerOverUIObject();

    // Current local date-time in ticks since 0001-01-01 (the saved time stamps' clock).
    static std::int64_t NowTicks();
    // Fixes `world`'s clock (headless --clock, tests); nullopt gives it the real clock back.
    static void SetFixedNowTicks(engine::World& world, std::optional<std::int64_t> ticks);
    // |now - ticks|: never negative, also when the stamp lies in the future.
    static Ticks CoutTimeNumber(std::int64_t ticks);

    // "1q2q3" with "q" gives 1, 2, 3; "1qq2" gives 1, "", 2; an empty or missing text gives none.
    static std::vector<std::string> getStrListWithChar(std::string_view str,
                                                       std::string_view tagert);
    // The parts as numbers; a part that does not parse is skipped and logged.
    static std::vector<int> getIntListWithChar(std::string_view str, std::string_view tagert);
    static std::vector<float> getFlatListWithChar(std::string_view str, std::string_view tagert);
};

}  // namespace vantrel

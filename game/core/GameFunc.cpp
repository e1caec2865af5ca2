/*
 * Helpers for unit suffixes, screen-to-canvas conversion, pointer queries, clock readings and
 * splitting text into lists. The pointer queries ask the current world's event system and report
 * no hit without one. Number lists are split by getStrListWithChar and parsed in ParseList.
 */
#include "game/core/GameFunc.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "game/core/DateTimeTicks.h"

#include <charconv>
#include <ctime>

namespace vantrel {
namespace {

// The 26 * 26 letter pairs start at unit 9 with aa, so zz falls on 684.
constexpr int kLastTwoLetterUnit = 9 + 26 * 26 - 1;

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Outer blanks and one leading plus are allowed; from_chars would refuse both. A part that is
// empty, out of range or has trailing characters is logged and dropped, so later values move up:
// 1, +2,x,4 split on commas gives 1, 2, 4.
template <typename T>
std::vector<T> ParseList(std::string_view str, std::string_view tagert, const char* typeName) {
    std::vector<T> values;
    for (const std::string& part : GameFunc::getStrListWithChar(str, tagert)) {
        std::string_view text = Trim(part);
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        T value{};
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) {
            engine::log::Error().error("{} can't covert to {}", part, typeName);
            continue;
        }
        values.push_back(value);
    }
    return values;
}

}  // namespace

void GameFunc::AppendUnitLetter(std::string& out, int unit) {
    if (unit >= 0 && unit < static_cast<int>(Units.size())) {
        out.append(Units[static_cast<std::size_t>(unit)]);
    } else if (unit > 0 && unit <= kLastTwoLetterUnit) {
        // Unit 35 gives index 26 and so ba.
        int index = unit - 9;
        out.push_back(static_cast<char>('a' + index / 26));
        out.push_back(static_cast<char>('a' + index % 26));
    } else {
        char digits[16];
        // The long long factor keeps a large unit from overflowing int. Unit 685 becomes e2055.
        auto [end, ec] = std::to_chars(digits, digits + sizeof(digits), 3LL * unit);
        (void)ec;
        out.push_back('e');
        out.append(digits, end);
    }
}

glm::vec3 GameFunc::CanvasPointLeftFromScreen(glm::vec2 screenPoint, glm::vec2 screenSize) {
    // Wider screens are fitted to a height of 1280, others to a width of 720: 1080 by 1920 has
    // ratio 0.5625, so x 540 becomes 360. Both sizes must be nonzero.
    float scale =
        screenSize.x / screenSize.y > 0.65f ? 1280.0f / screenSize.y : 720.0f / screenSize.x;
    return glm::vec3(screenPoint.x * scale, screenPoint.y * scale, 0.0f);
}

bool GameFunc::IsPointerOverUIObject() {
    engine::World* world = engine::World::Current();
    engine::ui::EventSystem* events = world ? world->GetSystem<engine::ui::EventSystem>() : nullptr;
    return events && events->IsPointerOverUI();
}

engine::GameObject* GameFunc::PointerOverUIObject() {
    engine::World* world = engine::World::Current();
    engine::ui::EventSystem* events = world ? world->GetSystem<engine::ui::EventSystem>() : nullptr;
    return events ? events->FirstHit() : nullptr;
}

std::int64_t GameFunc::NowTicks() {
    return vantrel::NowTicks();
}

void GameFunc::SetFixedNowTicks(engine::World& world, std::optional<std::int64_t> ticks) {
    if (ticks)
        SetTicksSource(world, [fixed = *ticks] { return fixed; });
    else
        SetTicksSource(world, {});
}

Ticks GameFunc::CoutTimeNumber(std::int64_t ticks) {
    std::int64_t now = NowTicks();
    // The distance in either direction, so a stamp ahead of the clock also counts as positive.
    return Ticks(now >= ticks ? now - ticks : ticks - now);
}

// Empty text gives no parts, yet empty parts around separators are kept: a,,b split on commas
// gives a, an empty part and b.
std::vector<std::string> GameFunc::getStrListWithChar(std::string_view str,
                                                      std::string_view tagert) {
    std::vector<std::string> parts;
    if (str.empty()) return parts;
    // An empty separator would match at 0 forever and the loop below would not end.
    if (tagert.empty()) {
        parts.emplace_back(str);
        return parts;
    }
    std::size_t at;
    // The whole separator is skipped, so a separator longer than one character leaves none of
    // itself in the next part.
    while ((at = str.find(tagert)) != std::string_view::npos) {
        parts.emplace_back(str.substr(0, at));
        str.remove_prefix(at + tagert.size());
    }
    parts.emplace_back(str);
    return parts;
}

std::vector<int> GameFunc::getIntListWithChar(std::string_view str, std::string_view tagert) {
    return ParseList<int>(str, tagert, "int");
}

std::vector<float> GameFunc::getFlatListWithChar(std::string_view str, std::string_view tagert) {
    return ParseList<float>(str, tagert, "float");
}

}  // namespace vantrel

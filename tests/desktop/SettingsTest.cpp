/*
 * Checks that the window and volume settings survive a trip through their JSON file, that damaged
 * files fall back to defaults with a report, and that pointer positions become screen pixels. The
 * file tests share a fixture that supplies the path and the raw reads and writes; they put text or
 * settings in place, then compare what LoadSettings returns. Where log lines matter, a Capture has
 * to exist before the call that may write them. The pointer test needs no file and only compares
 * computed points.
 */
#include "SettingsFileTest.h"
#include "desktop/PointerMapping.h"
#include "desktop/Settings.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

using namespace engine::desktop;
namespace fs = std::filesystem;

namespace {

TEST_F(SettingsFileTest, AMissingFileGivesThePortraitDefaultsQuietly) {
    engine::log::Capture capture;
    EXPECT_EQ(LoadSettings(file), DesktopSettings{});
    // The sizes are spelled out because the comparison above would still hold if the defaults
    // themselves changed.
    EXPECT_EQ(DesktopSettings{}.windowWidth, 450);
    EXPECT_EQ(DesktopSettings{}.windowHeight, 800);
    EXPECT_TRUE(capture.ErrorLines().empty());
}

TEST_F(SettingsFileTest, SavedValuesComeBackAndOtherSectionsAreKept) {
    Write(R"({"server": {"base": "x"}, "window": {"width": 300, "extra": 1}})");
    // Each of the four values set here differs from its default, so one lost in saving or loading
    // shows up in the comparison.
    DesktopSettings s;
    s.windowWidth = 600;
    s.windowHeight = 1000;
    s.fullscreen = true;
    s.volume = 0.25f;
    ASSERT_TRUE(SaveSettings(file, s));
    EXPECT_EQ(LoadSettings(file), s);
    // Saving merges into the document already there: the width of 300 is replaced by 600, while a
    // section and a key that the settings do not know stay.
    const nlohmann::json doc = Read();
    EXPECT_EQ(doc["server"]["base"], "x");
    EXPECT_EQ(doc["window"]["extra"], 1);
}

TEST_F(SettingsFileTest, SavingCreatesTheFolderAndKeepsABrokenFileAside) {
    Write("{not json");
    engine::log::Capture capture;
    ASSERT_TRUE(SaveSettings(file, DesktopSettings{}));
    EXPECT_EQ(LoadSettings(file), DesktopSettings{});
    std::ifstream broken(dir / "settings.json.broken");
    std::string text;
    std::getline(broken, text);
    EXPECT_EQ(text, "{not json");
    EXPECT_TRUE(capture.HasError("settings.json.broken"));

    // With the whole folder gone, the save has to create it again before it can write.
    fs::remove_all(dir);
    ASSERT_TRUE(SaveSettings(file, DesktopSettings{}));
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(SettingsFileTest, BadValuesAreReportedByFieldAndFallBackAlone) {
    const struct {
        const char* text;
        const char* reported;  // a text the error line contains
        DesktopSettings expected;
    } cases[] = {
        {"[1, 2]", "not a JSON object", {}},
        {"{\"window\": ", "not a JSON object", {}},
        {R"({"volume": 1e400})", "number overflow", {}},
        {R"({"window": {"width": "wide", "height": 900}})", "window.width", {450, 900, false, 1}},
        {R"({"window": {"width": 20, "fullscreen": true}})", "window.width", {450, 800, true, 1}},
        {R"({"window": {"height": 700.5}})", "window.height", {450, 800, false, 1}},
        {R"({"window": {"fullscreen": 1}, "volume": 0.5})",
         "window.fullscreen",
         {450, 800, false, 0.5f}},
        {R"({"window": 3, "volume": 0.5})", "'window'", {450, 800, false, 0.5f}},
        {R"({"window": {"width": 500}, "volume": 2})", "volume", {500, 800, false, 1}},
    };
    // Exactly one error line per case means that good fields beside a bad one are neither reported
    // nor reset. A width of "wide" falls back to 450 while the height of 900 is kept; a width of
    // 20 is a proper number but is refused as well. Text that does not parse, such as 1e400, which
    // is too large for a double, gives the defaults throughout.
    for (const auto& c : cases) {
        Write(c.text);
        engine::log::Capture capture;
        EXPECT_EQ(LoadSettings(file), c.expected) << c.text;
        ASSERT_EQ(capture.ErrorLines().size(), 1u) << c.text;
        EXPECT_TRUE(capture.HasError(c.reported)) << c.text << ": " << capture.ErrorLines()[0];
        EXPECT_TRUE(capture.HasError(file.string())) << c.text;
    }
}

TEST(PointerMappingTest, WindowPointsBecomeScreenPixelsFromTheBottomLeft) {
    const struct {
        glm::vec2 window;
        glm::ivec2 windowSize, screenSize;
        glm::vec2 expected;
    } cases[] = {
        {{0, 0}, {450, 800}, {450, 800}, {0, 800}},          // top-left corner
        {{450, 800}, {450, 800}, {450, 800}, {450, 0}},      // bottom-right corner
        {{100, 200}, {450, 800}, {900, 1600}, {200, 1200}},  // high-density drawable
        {{225, 400}, {450, 800}, {720, 1280}, {360, 640}},   // centre to centre
    };
    for (const auto& c : cases) {
        // The point is scaled by screen over window, then y is flipped. In the third case {100,
        // 200} doubles to {200, 400}, and 1600 - 400 gives y = 1200.
        const glm::vec2 p = WindowToScreen(c.window, c.windowSize, c.screenSize);
        EXPECT_FLOAT_EQ(p.x, c.expected.x);
        EXPECT_FLOAT_EQ(p.y, c.expected.y);
    }
    // Touches come as fractions of the window from its top left: 0.25 * 720 = 180, and (1 - 0.25)
    // * 1280 = 960.
    const glm::vec2 touch = TouchToScreen({0.25f, 0.25f}, {720, 1280});
    EXPECT_FLOAT_EQ(touch.x, 180.0f);
    EXPECT_FLOAT_EQ(touch.y, 960.0f);
}

}  // namespace

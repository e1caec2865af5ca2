// The player's choices in settings.json: kept across a restart beside the other owners' keys.
#include "SettingsFileTest.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

using PlayerSettingsFile = SettingsFileTest;

TEST_F(PlayerSettingsFile, ChoicesSurviveARestartAndLeaveOtherSectionsAlone) {
    Write(R"({"window": {"width": 500, "height": 900, "fullscreen": false}, "server": "x"})");
    {
        // The block ends this instance before the file is looked at, as a restart would.
        PlayerSettings settings(file);
        PlayerChoices c = settings.choices();
        c.musicVolume = 0.3f;
        c.musicMuted = true;
        c.quietHours = true;
        // Times of day are held as minutes since midnight: 23 * 60 + 30 is 1410, stored in the
        // file as "23:30".
        c.quietFromMinute = 23 * 60 + 30;
        c.quietToMinute = 7 * 60;
        c.fullscreen = true;
        ASSERT_TRUE(settings.Set(c));
    }
    const nlohmann::json doc = Read();
    EXPECT_EQ(doc["server"], "x");
    EXPECT_EQ(doc["window"]["width"], 500);
    // Fullscreen is written to the window section, beside the width that was there already, and
    // not under "player".
    EXPECT_EQ(doc["window"]["fullscreen"], true);
    EXPECT_EQ(doc["player"]["quietFrom"], "23:30");
    EXPECT_EQ(doc["player"]["musicMuted"], true);

    // A new instance has nothing but the file to go by.
    const PlayerChoices back = PlayerSettings(file).choices();
    EXPECT_FLOAT_EQ(back.musicVolume, 0.3f);
    EXPECT_TRUE(back.musicMuted);
    EXPECT_EQ(back.quietFromMinute, 23 * 60 + 30);
    EXPECT_EQ(back.quietToMinute, 7 * 60);
    EXPECT_TRUE(back.fullscreen);
    // Muting leaves the stored volume at 0.3, so unmuting can bring it back.
    EXPECT_EQ(back.MusicLevel(), 0.0f) << "muted plays at 0";
}

TEST_F(PlayerSettingsFile, ABadFieldKeepsItsDefaultAndIsNamed) {
    // A volume of 3 and an hour of 25 are out of range. Each must be reported under its own key,
    // without costing the player the valid field.
    Write(R"({"player": {"musicVolume": 3, "quietFrom": "25:00", "effectsMuted": true}})");
    log::Capture capture;
    const PlayerChoices c = PlayerSettings(file).choices();
    EXPECT_FLOAT_EQ(c.musicVolume, PlayerChoices{}.musicVolume);
    EXPECT_EQ(c.quietFromMinute, PlayerChoices{}.quietFromMinute);
    EXPECT_TRUE(c.effectsMuted) << "the good fields still count";
    EXPECT_TRUE(capture.HasError("player.musicVolume"));
    EXPECT_TRUE(capture.HasError("player.quietFrom"));
}

TEST_F(PlayerSettingsFile, ASliderWritesWhenLetGoNotOnEveryStep) {
    PlayerSettings settings(file);
    PlayerChoices c = settings.choices();
    for (float v : {0.1f, 0.2f, 0.4f}) {
        c.effectsVolume = v;
        // With false the choice is taken on in memory only. The explicit Write below then saves
        // the last of the three values, 0.4.
        settings.Set(c, false);
    }
    EXPECT_FALSE(fs::exists(file));
    ASSERT_TRUE(settings.Write());
    EXPECT_FLOAT_EQ(Read()["player"]["effectsVolume"].get<float>(), 0.4f);
}

}  // namespace
}  // namespace engine

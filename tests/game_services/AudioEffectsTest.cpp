/*
 * Tests sound playback, effect spawning and screen adaptation against small engine worlds built in
 * code. The sound tests share a fixture that registers the clips and starts an AudioManager; they
 * then request sounds or advance the clock by hand and read the audio system's recorder to see
 * what was played. The effect test captures the log to see a failed lookup reported, and the
 * screen test builds a new world for each resolution.
 */
#include "content/audio/SoundBank.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/services/AudioManager.h"
#include "game/services/EffectManager.h"
#include "game/services/ScreenAdaptation.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vantrel;

namespace {

// GoogleTest constructs a new fixture for each test, so sounds recorded or time elapsed in one
// test cannot affect another.
class AudioManagerTest : public ::testing::Test {
  protected:
    AudioManagerTest() {
        // Registration comes before the manager is created, so the clips are available when the
        // step below starts it.
        content::RegisterSounds(world);
        audio = world.CreateObject("AudioManager")->AddComponent<AudioManager>();
        world.Step(0.02f);  // starts
    }
    int Played(const std::string& clip) {
        return engine::AudioSystem::Of(world).recorder()->CountOf(clip);
    }
    engine::World world;
    AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, EveryClipTheGameNamesIsLoaded) {
    for (const std::string& name : content::SoundNames())
        EXPECT_TRUE(audio->clipsDict.count(name)) << name;
    // Firing looks clips up by weapon id, so the names FireClipOf derives must be loaded too.
    for (int id : {1000, 1020, 1060, 1130, 1191, 1192, 23})
        EXPECT_TRUE(audio->clipsDict.count(AudioManager::FireClipOf(id))) << id;
}

// The lengths are known before the sounds are made (a silent world never makes them) and
// match what is made.
TEST_F(AudioManagerTest, EveryClipIsAsLongAsItsSynthesisedSamples) {
    for (const std::string& name : content::SoundNames()) {
        SCOPED_TRACE(name);
        const auto clip = world.resources().Load<engine::AudioClip>("Audio/" + name);
        ASSERT_TRUE(clip);
        ASSERT_GT(clip->length, 0.0f);
        const std::vector<int16_t>& samples = clip->Samples();
        // The comparison is exact, so length must be the same float that dividing the sample count
        // by the sample rate gives.
        EXPECT_EQ(static_cast<float>(samples.size()) / static_cast<float>(clip->sampleRate),
                  clip->length);
        EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](int16_t s) { return s != 0; }));
    }
}

// Ten requests at 0.00 to 0.09 s yield one play. The 40 paused steps add no game time, and the
// last 25 bring the total to 0.10 + 0.25 = 0.35 s, past the gate.
TEST_F(AudioManagerTest, CoinSoundPlaysAtMostOncePerThreeTenthsOfGameTime) {
    for (int i = 0; i < 10; ++i) {
        audio->PlayGoldGet("jinbiGet");
        world.Step(0.01f);
    }
    EXPECT_EQ(Played("jinbiGet"), 1);
    world.time().timeScale = 0.0f;  // the gate stays closed while game time stands still
    for (int i = 0; i < 40; ++i) world.Step(0.02f);
    audio->PlayGoldGet("jinbiGet");
    EXPECT_EQ(Played("jinbiGet"), 1);
    world.time().timeScale = 1.0f;
    for (int i = 0; i < 25; ++i) world.Step(0.01f);  // 0.35 s after the first
    audio->PlayGoldGet("jinbiGet");
    EXPECT_EQ(Played("jinbiGet"), 2);
}

TEST_F(AudioManagerTest, UnknownNamesAndIdsPlayNothing) {
    struct Case {
        int weaponId;
        const char* clip;
    };
    const Case cases[] = {{1060, "lv4_7"}, {1000, "lv1_2_8_11"}, {23, "lv23"}, {1193, ""}, {0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weaponId);
        auto* rec = engine::AudioSystem::Of(world).recorder();
        // Without this, clips from earlier cases would still be counted.
        rec->Clear();
        audio->FireAudio(c.weaponId);
        if (*c.clip) {
            EXPECT_EQ(rec->CountOf(c.clip), 1);
        } else {
            EXPECT_TRUE(rec->played().empty());
        }
    }
    // The recorder is still empty here because the last case in the table plays nothing; a playing
    // case added at the end would need another Clear.
    audio->Play("no-such-clip");
    EXPECT_TRUE(engine::AudioSystem::Of(world).recorder()->played().empty());
}

TEST(EffectManager, MissingEffectIsReportedAndKnownOnesAreCopied) {
    engine::World world;
    // Templates are registered under the "Effect/" prefix, while callers below pass the bare name.
    world.resources().RegisterTemplate("Effect/Spark", [](engine::GameObject&) {});
    auto* effects = world.CreateObject("EffectManager")->AddComponent<EffectManager>();
    world.Step(0.02f);
    engine::log::Capture capture;
    EXPECT_EQ(effects->SpawnEffect("Smoke"), nullptr);
    EXPECT_TRUE(capture.HasError("Effect was not found"));
    EXPECT_EQ(effects->Instantiate("Smoke", glm::vec3(0), glm::quat(1, 0, 0, 0)), nullptr);
    engine::GameObject* copy =
        effects->Instantiate("Spark", glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->transform().position(), glm::vec3(1, 2, 3));
}

TEST(ScreenAdaptation, WideScreensNarrowTheViewAndMatchHeight) {
    struct Case {
        int width, height;
        bool wide;
    };
    // Width over height decides the case: 650/1000 = 0.65 still counts as narrow and 1536/2048 =
    // 0.75 as wide, so the limit lies between them.
    const Case cases[] = {{1080, 1920, false},
                          {1536, 2048, true},
                          {650, 1000, false},
                          {720, 1280, false},
                          {1280, 720, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        engine::WorldOptions options;
        options.screenWidth = c.width;
        options.screenHeight = c.height;
        engine::World world(std::move(options));
        engine::Camera* camera = nullptr;
        engine::ui::CanvasScaler* scaler = nullptr;
        world.Build([&] {
            engine::GameObject* cam = world.CreateObject("camera");
            camera = cam->AddComponent<engine::Camera>();
            // The field of view, like matchWidthOrHeight below, starts at the value a narrow
            // screen must keep, so narrow cases prove that nothing was changed.
            camera->SetFieldOfView(40.0f);
            cam->AddComponent<AdaptiveCamera>();
            engine::GameObject* canvas = world.CreateObject("canvas");
            scaler = canvas->AddComponent<engine::ui::CanvasScaler>();
            scaler->matchWidthOrHeight = 0.0f;
            canvas->AddComponent<AdaptiveCanvas>();
        });
        EXPECT_EQ(camera->fieldOfView(), c.wide ? 16.0f : 40.0f);
        EXPECT_EQ(scaler->matchWidthOrHeight, c.wide ? 1.0f : 0.0f);
    }
}

}  // namespace

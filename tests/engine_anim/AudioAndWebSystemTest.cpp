/*
 * Checks sound playback and web replies without a sound device or a network. Audio sources play
 * into a recording backend that keeps a list of plays and tracks which are still sounding as the
 * world steps. Clips that make their own samples are checked for doing so late and once. The web
 * test answers a request by hand and checks that its callback waits for the next frame.
 */
#include "engine/audio/Audio.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/net/FakeWebClient.h"
#include "engine/net/WebSystem.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// Carries a name and a length but no samples, which is enough for the recorder to tell plays apart
// and know when they end.
std::shared_ptr<AudioClip> Clip(const char* name, float length) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->length = length;
    return c;
}

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.resources().Register<AudioClip>("Audio/jinbiGet", Clip("jinbiGet", 1.0f));
        world.resources().Register<AudioClip>("Audio/bgm", Clip("bgm", 30.0f));
        source = world.CreateObject("AudioManager")->AddComponent<AudioSource>();
        recorder = AudioSystem::Of(world).recorder();
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f) world.Step(0.05f);
    }
    World world;
    AudioSource* source = nullptr;
    RecordingAudioBackend* recorder = nullptr;
};

// A synthesised clip is made once: not before anything asks for its samples, then on the first
// ask, never again.
TEST(SynthesisedClip, IsMadeOnceOnFirstNeed) {
    int made = 0;
    AudioClip clip;
    clip.synthesised = std::make_shared<LazySamples>([&made] {
        ++made;
        return std::vector<int16_t>{1, -2, 3};
    });
    EXPECT_EQ(made, 0);
    EXPECT_EQ(clip.Samples(), (std::vector<int16_t>{1, -2, 3}));
    // A second request must be answered from the samples already made, so the counter stays at 1.
    EXPECT_EQ(clip.Samples().size(), 3u);
    EXPECT_EQ(made, 1);
}

TEST(SynthesisedClip, ARecordingBackendNeverAsksForSamples) {
    World world;
    int made = 0;
    auto clip = Clip("bgm", 2.0f);
    clip->synthesised = std::make_shared<LazySamples>([&made] {
        ++made;
        return std::vector<int16_t>(10, 0);
    });
    // Both preparing and playing the clip go through the recorder, and neither may trigger the
    // synthesis.
    AudioSystem::Of(world).backend().Prepare(clip);
    auto* source = world.CreateObject("music")->AddComponent<AudioSource>();
    source->clip = clip;
    source->Play();
    world.Step(0.1f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(made, 0);
}

TEST_F(AudioTest, OneShotsOverlapAndAreRecordedWithVolumeAndTime) {
    const auto clips = world.resources().LoadAll<AudioClip>("Audio");
    ASSERT_EQ(clips.size(), 2u);
    const auto coin = world.resources().Load<AudioClip>("Audio/jinbiGet");
    source->SetVolume(0.5f);
    Run(0.2f);
    source->PlayOneShot(*coin, 0.8f);
    Run(0.5f);
    source->PlayOneShot(*coin);
    ASSERT_NE(recorder, nullptr);
    ASSERT_EQ(recorder->played().size(), 2u);
    // The recorded volume is the source's times the shot's own: 0.5 * 0.8 = 0.4. The second shot
    // passes no scale and keeps 0.5.
    EXPECT_FLOAT_EQ(recorder->played()[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(recorder->played()[1].volume, 0.5f);
    EXPECT_NEAR(recorder->played()[1].time - recorder->played()[0].time, 0.5, 1e-4);
    EXPECT_EQ(recorder->PlayingCount(), 2u);
    // The 1 s shots started 0.5 s apart. After this run the first is 1.1 s old and over, while the
    // second is at 0.6 s and ends during the next run.
    Run(0.6f);
    EXPECT_EQ(recorder->PlayingCount(), 1u);
    EXPECT_TRUE(source->isPlaying());
    Run(0.5f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, ALongRunKeepsTheLatestPlaysAndCountsThemAll) {
    const auto coin = world.resources().Load<AudioClip>("Audio/jinbiGet");
    const auto bgm = world.resources().Load<AudioClip>("Audio/bgm");
    // More plays than the recorder may keep, so its list has to drop old entries while the counts
    // still cover them all.
    const size_t many = 3 * RecordingAudioBackend::kKept + 7;
    for (size_t i = 0; i < many; ++i) {
        if (i % 100 == 0) source->PlayOneShot(*bgm);
        source->PlayOneShot(*coin);
    }
    source->PlayOneShot(*bgm);
    EXPECT_EQ(recorder->CountOf("jinbiGet"), static_cast<int>(many));
    // The loop plays bgm at 0, 100, 200 and so on, and once more follows it. With 307 rounds that
    // is 4 + 1 = 5, which equals 307 / 100 + 2.
    EXPECT_EQ(recorder->CountOf("bgm"), static_cast<int>(many / 100 + 2));
    EXPECT_EQ(recorder->CountOf("nothing"), 0);
    EXPECT_GE(recorder->played().size(), RecordingAudioBackend::kKept);
    EXPECT_LE(recorder->played().size(), 2 * RecordingAudioBackend::kKept);
    EXPECT_EQ(recorder->played().back().clip, "bgm") << "the latest is kept";
    EXPECT_EQ(recorder->played()[recorder->played().size() - 2].clip, "jinbiGet");
    recorder->Clear();
    EXPECT_EQ(recorder->CountOf("jinbiGet"), 0);
}

TEST_F(AudioTest, PlayReplacesTheOwnClipAndDisablingStopsEverything) {
    source->clip = world.resources().Load<AudioClip>("Audio/bgm");
    source->loop = true;
    source->Play();
    source->Play();
    source->PlayOneShot(*world.resources().Load<AudioClip>("Audio/jinbiGet"));
    EXPECT_EQ(recorder->PlayingCount(), 2u);  // one bgm voice, one shot
    EXPECT_TRUE(recorder->played()[0].loop);
    // Twice the 30 s length of the clip, so looping is what keeps it playing.
    Run(60.0f);
    EXPECT_TRUE(source->isPlaying());
    source->gameObject().SetActive(false);
    EXPECT_EQ(recorder->PlayingCount(), 0u);
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot(*source->clip);  // an inactive source stays silent
    // The two calls to Play both count although the second replaced the first voice. The shot from
    // the inactive source is not recorded.
    EXPECT_EQ(recorder->CountOf("bgm"), 2);
}

TEST(WebSystem, ResultsArriveInsideTheFrame) {
    World world;
    auto fake = std::make_unique<FakeWebClient>();
    // Taken before the move below, so the test can still answer requests once the system owns the
    // client.
    FakeWebClient& client = *fake;
    world.AddSystem<WebSystem>(std::move(fake));
    int64_t deliveredInFrame = -1;
    client.Post("https://example.invalid/report", {{"a", "1"}}, [&](const WebResult& r) {
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(world.inFrame());
        deliveredInFrame = world.time().frameCount;
    });
    world.Step(0.02f);
    // Answers the first pending request between two frames. The callback must not run here but in
    // the next step, which is frame 2.
    client.RespondOk(0, "ok");
    EXPECT_EQ(deliveredInFrame, -1);
    world.Step(0.02f);
    EXPECT_EQ(deliveredInFrame, 2);
    EXPECT_EQ(world.GetSystem<WebSystem>()->client().PendingCount(), 0u);
}

}  // namespace

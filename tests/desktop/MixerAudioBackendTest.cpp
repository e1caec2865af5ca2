// The mixer backend on SDL's dummy audio driver, which mixes in real time without hardware,
// and with a driver that cannot open.
#include "desktop/DesktopServices.h"
#include "desktop/MixerAudioBackend.h"
#include "desktop/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace engine::desktop {
namespace {

// Mono 16-bit test sound. The sample count is seconds times rate, cut to a whole number, so 0.2 s
// at 22050 gives 4410 samples. The sine moves 0.1 radian per sample, about 63 samples a cycle, and
// its peak of 8000 stays well inside int16_t, so the cast cannot overflow.
AudioClip Tone(const std::string& name, float seconds, int rate = 22050) {
    AudioClip clip;
    clip.name = name;
    clip.length = seconds;
    clip.sampleRate = rate;
    clip.channels = 1;
    clip.samples.resize(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = static_cast<int16_t>(8000.0 * std::sin(static_cast<double>(i) * 0.1));
    return clip;
}

MixerOptions Dummy() {
    MixerOptions o;
    o.driver = "dummy";
    return o;
}

// Waits on the wall clock, as the device does, and lets the backend see the time.
void Wait(MixerAudioBackend& mixer, double& now, double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    // The caller owns the clock: it is passed by reference so that successive waits hand Update a
    // rising time.
    now += seconds;
    mixer.Update(now);
}

TEST(MixerAudioBackend, OneShotsOverlapAndEndAfterTheirLengthWhileALoopKeepsPlaying) {
    MixerAudioBackend mixer(Dummy());
    ASSERT_TRUE(mixer.audible()) << "the dummy driver did not open";
    const AudioClip shot = Tone("shot", 0.2f), music = Tone("bgm", 0.1f);
    double now = 0.0;
    const uint64_t a = mixer.Play(shot, 1.0f, false);
    const uint64_t b = mixer.Play(shot, 0.5f, false);  // the same clip again, on top
    const uint64_t loop = mixer.Play(music, 0.3f, true);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(mixer.IsPlaying(a));
    EXPECT_TRUE(mixer.IsPlaying(b));

    mixer.Stop(b);  // stopping one voice leaves the other
    EXPECT_FALSE(mixer.IsPlaying(b));
    EXPECT_TRUE(mixer.IsPlaying(a));

    // 0.6 s is three times the shot's length and six times the music's, so the shot has ended with
    // time to spare and a loop that stopped after one pass would be caught.
    Wait(mixer, now, 0.6);
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_TRUE(mixer.IsPlaying(loop)) << "a loop outlives its clip";
    // A new voice may take the ended one's channel; the old id must not read as playing.
    const uint64_t c = mixer.Play(shot, 1.0f, false);
    EXPECT_TRUE(mixer.IsPlaying(c));
    EXPECT_FALSE(mixer.IsPlaying(a));
    mixer.Stop(loop);
    EXPECT_FALSE(mixer.IsPlaying(loop));
}

TEST(MixerAudioBackend, ManyOverlappingOneShotsAllStart) {
    MixerAudioBackend mixer(Dummy());
    ASSERT_TRUE(mixer.audible());
    // Half a second is long enough for the early shots to be still sounding while the later ones
    // start, so the voices really pile up.
    const AudioClip shot = Tone("shot", 0.5f);
    for (int i = 0; i < 40; ++i) {  // more than the first channels
        const uint64_t v = mixer.Play(shot, 1.0f, false);
        ASSERT_NE(v, 0u) << "shot " << i;
        EXPECT_TRUE(mixer.IsPlaying(v));
    }
}

TEST(MixerAudioBackend, AClipThatCannotBeConvertedIsReportedOnceAndNotPlayed) {
    // A clip can reach conversion by two ways, ahead of time through Prepare or on the spot in
    // Play, and both must fail alike.
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared);
        MixerAudioBackend mixer(Dummy());
        ASSERT_TRUE(mixer.audible());
        auto broken = std::make_shared<AudioClip>(Tone("hit", 0.1f));
        // The samples are left in place; only the rate of zero makes the clip impossible to
        // convert.
        broken->sampleRate = 0;
        log::Capture capture;
        if (prepared) mixer.Prepare(broken);
        EXPECT_EQ(mixer.Play(*broken, 1.0f, false), 0u);
        EXPECT_EQ(mixer.Play(*broken, 1.0f, false), 0u);
        // Two plays, and in the second round a Prepare before them, add up to one error line, so
        // the failure has to be remembered for the clip and not met afresh at each call.
        ASSERT_EQ(capture.ErrorLines().size(), 1u);
        EXPECT_TRUE(capture.HasError("hit"));
    }
}

// A synthesised clip handed over ahead is made and converted once, off the game thread, and
// plays as one converted on the spot does; a silent mixer never has it made.
TEST(MixerAudioBackend, APreparedSynthesisedClipIsMadeOnceAndPlays) {
    struct Case {
        const char* driver;
        bool prepare;
    };
    for (const Case c : {Case{"dummy", true}, Case{"dummy", false}, Case{"no-such-driver", true}}) {
        SCOPED_TRACE(std::string(c.driver) + (c.prepare ? " prepared" : ""));
        MixerOptions options;
        options.driver = c.driver;
        MixerAudioBackend mixer(options);
        // Atomic because the samples may be made on another thread while the test reads the count.
        std::atomic<int> made{0};
        auto clip = std::make_shared<AudioClip>(Tone("bgm", 0.3f));
        // The samples are copied out before the clip is emptied. Its length and rate stay, but
        // from here on the sound can come only from the function below, which counts its calls.
        const std::vector<int16_t> samples = clip->samples;
        clip->samples.clear();
        clip->synthesised = std::make_shared<LazySamples>([&made, samples] {
            ++made;
            return samples;
        });
        if (c.prepare) mixer.Prepare(clip);
        // The case with the driver that cannot open ends here: its clip was handed to Prepare, yet
        // nothing may have been made.
        if (!mixer.audible()) {
            EXPECT_EQ(made.load(), 0);
            continue;
        }
        const uint64_t voice = mixer.Play(*clip, 1.0f, true);
        ASSERT_NE(voice, 0u);
        EXPECT_TRUE(mixer.IsPlaying(voice));
        mixer.Prepare(clip);  // converted already: nothing more to do
        EXPECT_NE(mixer.Play(*clip, 1.0f, false), 0u);
        // Two plays and up to two Prepare calls have gone by, and the looping and the single voice
        // share one conversion.
        EXPECT_EQ(made.load(), 1);
    }
}

TEST(MixerAudioBackend, WithoutADeviceItIsSilentSaysSoOnceAndVoicesRunTheirLength) {
    // The capture starts before the mixer is built, so a line logged while the device is being
    // opened is counted too.
    log::Capture capture;
    MixerOptions none;
    none.driver = "no-such-driver";
    MixerAudioBackend mixer(none);
    EXPECT_FALSE(mixer.audible());
    const AudioClip shot = Tone("shot", 0.2f);
    // Without a device, time comes only from Update, so no sleeping is needed. The voice starts at
    // 10.0 and lasts 0.2 s: it still plays at 10.1 and has ended at 10.25.
    mixer.Update(10.0);
    const uint64_t a = mixer.Play(shot, 1.0f, false);
    const uint64_t loop = mixer.Play(shot, 1.0f, true);
    ASSERT_NE(a, 0u);
    EXPECT_TRUE(mixer.IsPlaying(a));
    mixer.Update(10.1);
    EXPECT_TRUE(mixer.IsPlaying(a));
    mixer.Update(10.25);
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_TRUE(mixer.IsPlaying(loop));
    // One more play after the others, to show that playing does not repeat the message counted
    // below.
    mixer.Play(shot, 1.0f, false);

    int said = 0;
    for (const std::string& line : capture.DevLines())
        if (line.find("no audio device") != std::string::npos) ++said;
    EXPECT_EQ(said, 1);
    EXPECT_TRUE(capture.ErrorLines().empty());
}

TEST(DesktopServices, TheWorldPlaysThroughTheMixerAtTheSettingsVolume) {
    // The process id in the name keeps test processes that run at the same time from sharing a
    // file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("vantrel-audio-" + std::to_string(getpid()) + ".json");
    DesktopSettings settings;
    settings.volume = 0.25f;
    ASSERT_TRUE(SaveSettings(file, settings));
    World world;
    ASSERT_TRUE(InstallDesktopServices(world, file));
    // The cast gives null if the world has any other kind of backend, so the check below also
    // proves which one was installed.
    auto* mixer = dynamic_cast<MixerAudioBackend*>(&AudioSystem::Of(world).backend());
    ASSERT_NE(mixer, nullptr);
    EXPECT_FLOAT_EQ(mixer->masterVolume(), 0.25f);
    EXPECT_FALSE(InstallDesktopServices(world, file)) << "sound is set up once";
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace engine::desktop

/*
 * Drives the simulated advert network through a real World and checks which listener events
 * arrive, in what order and when. Calls such as Load and Show go straight to the network, while
 * the resulting events are delivered as the world steps, so the tests alternate between calls and
 * runs of frames. AdWorld holds the world, a pointer to its network and the log of events. The
 * later tests read settings from an ads.json in a temporary folder and check both good values and
 * the fall back to defaults.
 */
#include "engine/ads/AdNetwork.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/DataDir.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

// 45 steps make one second, which is how the step counts below turn into times.
constexpr float kFrame = 1.0f / 45.0f;

// A world with the simulated network; every event is written down with the world's state at
// the moment it arrived.
class AdWorld {
  public:
    // One entry per listener call. The time is taken from the unscaled clock, so it keeps moving
    // when a test sets timeScale to 0.
    struct Seen {
        std::string what;
        bool inFrame;
        std::thread::id thread;
        double unscaledSec;
    };

    // The listeners from Make hold a pointer to this object, so an AdWorld has to stay where it
    // was built for as long as its adverts can report.
    explicit AdWorld(AdNetworkSettings settings, uint32_t seed = 7) {
        auto owned = std::make_unique<SimulatedAdNetwork>(std::move(settings), seed);
        // The raw pointer is taken before the move because owned is null afterwards. The network
        // then belongs to the ad system inside world, so net is usable as long as world is.
        net = owned.get();
        world.AddSystem<AdSystem>(world, std::move(owned));
        net->Initialize("app");
    }

    // Hooks up each listener callback so that an unexpected event shows up in the log as well. The
    // strings are what the tests compare: a reward of type coins and amount 1 becomes
    // "reward:coins:1", with any fraction of the amount cut off.
    AdId Make(AdFormat format, const std::string& unit = "unit") {
        AdListener l;
        l.loaded = [this] { Note("loaded"); };
        l.failedToLoad = [this](const std::string& m) { Note("failed:" + m); };
        l.opening = [this] { Note("opening"); };
        l.failedToShow = [this](const std::string& m) { Note("failedToShow:" + m); };
        l.earnedReward = [this](const AdReward& r) {
            Note("reward:" + r.type + ":" + std::to_string(static_cast<int>(r.amount)));
        };
        l.closed = [this] { Note("closed"); };
        return net->Create(format, unit, std::move(l));
    }
    // Runs whole frames until the time is covered, so it may overshoot by part of a frame:
    // Run(0.3f) makes 14 steps, about 0.311 s. The small margin stops float rounding from adding
    // one more step when the time is an exact number of frames.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) world.Step(kFrame);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Seen& s : seen) out.push_back(s.what);
        return out;
    }

    World world;
    SimulatedAdNetwork* net = nullptr;
    std::vector<Seen> seen;

  private:
    void Note(std::string what) {
        seen.push_back({std::move(what), world.inFrame(), std::this_thread::get_id(),
                        world.time().unscaledTime});
    }
};

// Lists no units, and any unit id then loads with these defaults. The 5 second advert length is
// what the run times and remaining seconds in the tests are worked out from.
AdNetworkSettings Settings(float fillRate, float loadSec = 0.5f) {
    AdNetworkSettings s;
    s.defaults = {fillRate, loadSec};
    s.advertSec = 5.0f;
    return s;
}

TEST(SimulatedAdNetwork, FillsAboutItsFillRateAndRepeatsWithTheSameSeed) {
    struct Case {
        float fillRate;
        // The limits leave room around the expected count: 0.7 of 400 is 280, so 250 to 310
        // passes, while rates 0 and 1 must be exact.
        int minFilled, maxFilled;  // of 400 loads
    } cases[] = {{0.0f, 0, 0}, {1.0f, 400, 400}, {0.7f, 250, 310}, {0.9f, 340, 380}};
    for (const Case& c : cases) {
        std::vector<std::string> runs[2];
        for (auto& run : runs) {
            // A load time of 0 lets the single frame below settle all 400 loads. Both runs use
            // seed 99, so they must draw the same fills.
            AdWorld w(Settings(c.fillRate, 0.0f), 99);
            for (int i = 0; i < 400; ++i) w.net->Load(w.Make(AdFormat::Interstitial));
            w.Run(kFrame);
            run = w.Names();
        }
        const auto filled = std::count(runs[0].begin(), runs[0].end(), "loaded");
        EXPECT_GE(filled, c.minFilled) << c.fillRate;
        EXPECT_LE(filled, c.maxFilled) << c.fillRate;
        // Each load has to report exactly once, either as loaded or as failed.
        EXPECT_EQ(runs[0].size(), 400u);
        EXPECT_EQ(runs[0], runs[1]) << "same seed, same fills";
        if (filled < 400) {
            EXPECT_NE(std::find(runs[0].begin(), runs[0].end(), "failed:No fill"), runs[0].end());
        }
    }
}

TEST(SimulatedAdNetwork, EventsArriveOnlyDuringAFrameOnTheGameThreadAfterTheLoadTime) {
    AdWorld w(Settings(1.0f, 0.5f));
    const AdId ad = w.Make(AdFormat::Rewarded);
    w.net->Load(ad);
    w.world.time().timeScale = 0.0f;  // loading is the network's business: unscaled time
    // 21 steps, about 0.467 s, which is still short of the 0.5 s load time. The 5 steps of the
    // next run bring the total to about 0.578 s.
    w.Run(0.45f);
    EXPECT_TRUE(w.seen.empty());
    EXPECT_FALSE(w.net->IsLoaded(ad));
    w.Run(0.1f);
    ASSERT_EQ(w.Names(), std::vector<std::string>{"loaded"});
    EXPECT_GE(w.seen[0].unscaledSec, 0.5);
    w.net->Show(ad);
    EXPECT_EQ(w.seen.size(), 1u) << "no listener runs inside a call to the network";
    w.Run(6.0f);
    EXPECT_EQ(w.Names(),
              (std::vector<std::string>{"loaded", "opening", "reward:coins:1", "closed"}));
    for (const auto& s : w.seen) {
        EXPECT_TRUE(s.inFrame) << s.what;
        EXPECT_EQ(s.thread, std::this_thread::get_id()) << s.what;
    }
    // Entry 1 is the opening and entry 3 the closing. Events arrive on frame steps, so the gap may
    // miss the 5 second advert length by up to two frames.
    EXPECT_NEAR(w.seen[3].unscaledSec - w.seen[1].unscaledSec, 5.0, 2 * kFrame);
}

TEST(SimulatedAdNetwork, ShownAdvertEndsByItselfByScriptOrByTheCloseButton) {
    // With an empty script and no click the advert runs to its end. The format decides whether
    // that earns a reward, and closing early loses it.
    struct Case {
        const char* name;
        AdFormat format;
        std::vector<AdScriptStep> script;
        bool clickClose;
        std::vector<std::string> events;
    } cases[] = {
        {"rewarded to the end",
         AdFormat::Rewarded,
         {},
         false,
         {"loaded", "opening", "reward:coins:1", "closed"}},
        {"interstitial to the end",
         AdFormat::Interstitial,
         {},
         false,
         {"loaded", "opening", "closed"}},
        {"script closes early",
         AdFormat::Rewarded,
         {AdScriptStep::CloseEarly},
         false,
         {"loaded", "opening", "closed"}},
        {"script watches",
         AdFormat::Rewarded,
         {AdScriptStep::WatchToEnd},
         false,
         {"loaded", "opening", "reward:coins:1", "closed"}},
        {"viewer clicks close", AdFormat::Rewarded, {}, true, {"loaded", "opening", "closed"}},
        {"script fails the load",
         AdFormat::Rewarded,
         {AdScriptStep::FailToLoad},
         false,
         {"failed:No fill", "failedToShow:The advert is not ready"}},
    };
    for (const Case& c : cases) {
        AdNetworkSettings s = Settings(1.0f, 0.2f);
        s.script.assign(c.script.begin(), c.script.end());
        AdWorld w(std::move(s));
        const AdId ad = w.Make(c.format);
        w.net->Load(ad);
        w.Run(0.3f);
        // Called in the failed load case too, where it must answer with failedToShow instead of
        // opening anything.
        w.net->Show(ad);
        w.Run(0.5f);
        const glm::ivec2 screen = w.world.screenSize();
        const AdOverlay shown = w.net->Overlay(screen);
        if (c.clickClose) {
            ASSERT_TRUE(shown.fullScreen) << c.name;
            // The advert has been up for the 23 steps of Run(0.5f), about 0.51 s of its 5, which
            // leaves about 4.49.
            EXPECT_NEAR(shown.secondsLeft, 4.5f, 0.1f) << c.name;
            const AdRect b = shown.closeButton;
            // A point just outside the corner of the button is refused and the advert stays up.
            // The centre of the button is accepted and closes it.
            EXPECT_FALSE(w.net->ClickAt({b.x - 5.0f, b.y - 5.0f}, screen)) << c.name;
            EXPECT_TRUE(w.net->ClickAt({b.x + b.width / 2, b.y + b.height / 2}, screen)) << c.name;
        }
        // Longer than the time an advert has left, so one that was closed early would also show a
        // late reward or a second closing here.
        w.Run(6.0f);
        EXPECT_EQ(w.Names(), c.events) << c.name;
        EXPECT_FALSE(w.net->Overlay(screen).fullScreen) << c.name;
    }
}

TEST(SimulatedAdNetwork, FullScreenAdvertTakesEveryPressOnlyTheCloseButtonCloses) {
    {
        World bare;  // one world at a time: gone before the next is made
        // Without an ad system in the world both helpers answer as if nothing were shown, and they
        // must not create one as a side effect.
        EXPECT_FALSE(TakeAdOverlayPress(bare, {10.0f, 10.0f}));
        EXPECT_FALSE(CurrentAdOverlay(bare).fullScreen);
        EXPECT_EQ(bare.GetSystem<AdSystem>(), nullptr) << "asking makes no network";
    }

    AdWorld w(Settings(1.0f, 0.0f));
    const AdId ad = w.Make(AdFormat::Rewarded);
    w.net->Load(ad);
    w.Run(0.1f);
    EXPECT_FALSE(TakeAdOverlayPress(w.world, {10.0f, 10.0f})) << "nothing shown: the game's";
    w.net->Show(ad);
    // The overlay is up straight after Show, before any frame has run. The opening event itself
    // waits for the run at the end.
    const AdRect b = CurrentAdOverlay(w.world).closeButton;
    // Unlike ClickAt, this reports a press beside the button as taken, so the game underneath must
    // not act on it. The advert stays open.
    EXPECT_TRUE(TakeAdOverlayPress(w.world, {10.0f, 10.0f}));
    EXPECT_TRUE(CurrentAdOverlay(w.world).fullScreen);
    EXPECT_TRUE(TakeAdOverlayPress(w.world, {b.x + 2.0f, b.y + 2.0f}));
    EXPECT_FALSE(CurrentAdOverlay(w.world).fullScreen);
    w.Run(0.1f);
    EXPECT_EQ(w.Names(), (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST(SimulatedAdNetwork, BannerShowsAtTheTopOnceLoadedAndGoesWithDestroy) {
    AdWorld w(Settings(1.0f, 0.2f));
    const AdId banner = w.Make(AdFormat::Banner, "top");
    w.net->Load(banner);
    w.Run(0.3f);
    w.net->Show(banner);
    const glm::ivec2 screen = w.world.screenSize();
    AdOverlay o = w.net->Overlay(screen);
    ASSERT_TRUE(o.banner);
    EXPECT_EQ(o.bannerUnitId, "top");
    // Screen y grows upwards: the upper edge of the banner, y plus height, lies exactly on the
    // screen height.
    EXPECT_FLOAT_EQ(o.bannerRect.y + o.bannerRect.height, static_cast<float>(screen.y));
    EXPECT_FALSE(o.fullScreen);
    // Takes the banner down at once, with no frame needed in between.
    w.net->Destroy(banner);
    EXPECT_FALSE(w.net->Overlay(screen).banner);
}

TEST(SimulatedAdNetwork, DestroyedAdvertGetsNoQueuedEvents) {
    AdWorld w(Settings(1.0f, 0.0f));
    const AdId ad = w.Make(AdFormat::Rewarded);
    w.net->Load(ad);
    // Advance is called directly instead of through a world step, so time passes for the network
    // but no listener runs. That leaves the event waiting when Destroy is called.
    w.net->Advance(1.0);  // the load is done and its event queued
    w.net->Destroy(ad);
    w.Run(0.1f);
    EXPECT_TRUE(w.seen.empty());
}

class AdSettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("vantrel_ads_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    WorldOptions ReadingDir() const {
        WorldOptions options;
        options.configDir = dir;
        return options;
    }
    // Replaces the previous text, and the stream closes at the end of the statement, so the file
    // is complete before it is read.
    void Write(const std::string& text) { std::ofstream(dir / "ads.json") << text; }

    std::filesystem::path dir;
};

TEST_F(AdSettingsFile, UnitsFillAndTimesComeFromTheFile) {
    Write(R"({"advertSec": 3, "rewardType": "gold", "rewardAmount": 2,
              "units": {"sure": {"fillRate": 1, "loadSec": 0.1}, "never": {"fillRate": 0}},
              "script": ["close"]})");
    World world(ReadingDir());
    AdNetwork& net = AdSystem::Of(world);
    EXPECT_EQ(&net, &AdSystem::Of(world));
    std::vector<std::string> seen;
    // Creates and loads a rewarded advert whose listener writes to seen. The unit name is captured
    // by value because the callbacks run long after this call has returned. There is no opening
    // callback, so that event leaves no entry.
    auto make = [&](const std::string& unit) {
        AdListener l;
        l.loaded = [&seen, unit] { seen.push_back(unit + " loaded"); };
        l.failedToLoad = [&seen, unit](const std::string& m) { seen.push_back(unit + " " + m); };
        l.earnedReward = [&seen](const AdReward& r) {
            seen.push_back(r.type + std::to_string(static_cast<int>(r.amount)));
        };
        l.closed = [&seen] { seen.push_back("closed"); };
        const AdId id = net.Create(AdFormat::Rewarded, unit, std::move(l));
        net.Load(id);
        return id;
    };
    net.Initialize("app");
    const AdId sure = make("sure");
    make("never");
    make("unknown");
    // One second of frames, enough for the 0.1 s load of "sure" and for both failures to be
    // reported.
    for (int i = 0; i < 45; ++i) world.Step(kFrame);
    EXPECT_EQ(seen, (std::vector<std::string>{"sure loaded", "never No fill",
                                              "unknown No ad unit 'unknown' in the ad settings"}));
    seen.clear();
    net.Show(sure);  // the script closes this one early
    // Four seconds, past the 3 second advert length, so a reward would have shown up if closing
    // early still paid one.
    for (int i = 0; i < 180; ++i) world.Step(kFrame);
    const AdId again = make("sure");
    for (int i = 0; i < 10; ++i) world.Step(kFrame);
    // The script had a single step and the first show used it up, so this advert runs to its end
    // and pays before it closes.
    net.Show(again);
    for (int i = 0; i < 180; ++i) world.Step(kFrame);
    EXPECT_EQ(seen, (std::vector<std::string>{"closed", "sure loaded", "gold2", "closed"}));
}

TEST_F(AdSettingsFile, BadFileOrFieldIsReportedAndDefaultsUsed) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"{not json", "not a JSON object; defaults used"},
        {R"({"fillRate": 1e400})", "number overflow"},
        {R"({"fillRate": 2})", "\"fillRate\" must be a number from 0 to 1"},
        {R"({"units": {"u": {"loadSec": "soon"}}})", "units \"u\": \"loadSec\" must be a number"},
        {R"({"script": ["watch", "skip"]})", "script step 1 must be"},
    };
    for (const Case& c : cases) {
        Write(c.text);
        // A fresh capture for each case, so an error logged by an earlier one cannot satisfy the
        // checks.
        log::Capture capture;
        const AdNetworkSettings s = LoadAdSettings(dir / "ads.json");
        EXPECT_TRUE(capture.HasError(c.error)) << c.text;
        EXPECT_TRUE(capture.HasError((dir / "ads.json").string())) << c.text;
        // Compared with freshly built settings instead of fixed numbers, so the test still holds
        // when the defaults change.
        EXPECT_FLOAT_EQ(s.defaults.fillRate, AdUnitSettings{}.fillRate) << c.text;
        EXPECT_FLOAT_EQ(s.advertSec, AdNetworkSettings{}.advertSec) << c.text;
    }
}

TEST(SimulatedAdNetworkDefaults, FillMostRequestsWithinASecond) {
    // Uses the built-in settings with the fixed seed 7, so the count is the same from run to run.
    AdWorld w(AdNetworkSettings{});
    for (int i = 0; i < 100; ++i) w.net->Load(w.Make(AdFormat::Rewarded));
    w.Run(1.0f);
    const auto names = w.Names();
    EXPECT_GE(std::count(names.begin(), names.end(), "loaded"), 80);
}

}  // namespace
}  // namespace engine

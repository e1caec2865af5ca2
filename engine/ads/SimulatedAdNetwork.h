#pragma once
// The default ad network: no outside service, adverts are simulated. Each load finishes after
// its unit's load time and fills with the unit's fill rate (random numbers seeded from the
// world's, so a run repeats); a shown full-screen advert runs for `advertSec` of unscaled time
// and then completes by itself (rewarded: reward, then close), unless a script step or the
// viewer says otherwise.
#include "engine/ads/AdNetwork.h"
#include "engine/core/Random.h"

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace engine {

struct AdUnitSettings {
    float fillRate = 0.9f;
    float loadSec = 0.6f;
};

// What a shown advert or a load does instead of its normal course.
enum class AdScriptStep { WatchToEnd, CloseEarly, FailToLoad };

struct AdNetworkSettings {
    AdUnitSettings defaults;
    // When not empty only these units exist; a load of any other unit fails.
    std::map<std::string, AdUnitSettings> units;
    float advertSec = 5.0f;
    float closeEarlySec = 1.0f;  // when a script closes an advert early
    std::string rewardType = "coins";
    double rewardAmount = 1.0;
    // Consumed in order: FailToLoad by the next load, the others by the next shown advert.
    std::deque<AdScriptStep> script;
};

// "ads.json": {"advertSec": 5, "closeEarlySec": 1, "rewardType": "coins", "rewardAmount": 1,
//  "fillRate": 0.9, "loadSec": 0.6, "units": {"<ad unit>": {"fillRate": 1, "loadSec": 0.2}},
//  "script": ["watch", "close", "failLoad"]}. A missing file gives the defaults quietly; an
// unreadable or malformed file, or a bad field, is reported on the error log (naming the file
// and the field) and that part keeps its default.
AdNetworkSettings LoadAdSettings(const std::filesystem::path& file);

class SimulatedAdNetwork final : public AdNetwork {
  public:
    SimulatedAdNetwork(AdNetworkSettings settings, uint32_t seed);

    void Initialize(const std::string& appId) override;
    AdId Create(AdFormat format, const std::string& adUnitId, AdListener listener) override;
    void Load(AdId id) override;
    bool IsLoaded(AdId id) const override;
    void Show(AdId id) override;
    void Destroy(AdId id) override;
    void Advance(double unscaledNowSec) override;
    void DeliverEvents() override { queue_.Deliver(); }
    AdOverlay Overlay(glm::ivec2 screen) const override;
    void CloseEarly() override;

    // Script steps added while running (a headless script, a test).
    void AddScriptStep(AdScriptStep step) { settings_.script.push_back(step); }
    const std::string& appId() const { return appId_; }
    const AdNetworkSettings& settings() const { return settings_; }

  private:
    enum class State { Idle, Loading, Loaded, Failed, Showing, Done };
    struct Ad {
        AdFormat format;
        std::string unit;
        State state = State::Idle;
        double readyAt = 0.0;  // load end, or end of the showing advert
        bool fills = false;
        std::string failure;
        bool visible = false;    // banners
        bool watchToEnd = true;  // the showing advert runs to its end
    };

    void Finish(AdId id, Ad& ad, bool watched);

    AdNetworkSettings settings_;
    Random random_;
    std::string appId_;
    double now_ = 0.0;
    double shownAt_ = 0.0;
    AdId nextId_ = 1;
    std::map<AdId, Ad> ads_;
    AdId showing_ = 0;
    AdEventQueue queue_;
};

}  // namespace engine

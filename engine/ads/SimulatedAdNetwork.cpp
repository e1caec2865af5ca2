/*
 * Reads the ad settings and runs adverts as a small state machine driven by Advance. Load and Show
 * decide the outcome straight away and store it with an end time; Advance later compares that time
 * with its clock, changes the state and posts the event. Script steps at the front of the list
 * override chance for loads and the full length for shown adverts. One id records which
 * full-screen advert is showing, and Show, Finish and Destroy keep it in step with the advert's
 * state.
 */
#include "engine/ads/SimulatedAdNetwork.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

namespace engine {

namespace {

using nlohmann::json;

// Reads a number field into `target`; a field of another type, or out of [lo, hi], is reported
// and leaves the default.
void ReadNumber(const json& obj, const char* key, float lo, float hi, float& target,
                const std::string& file, const std::string& where) {
    const auto it = obj.find(key);
    if (it == obj.end()) return;
    // The type test has to come first, because get throws on a value such as text. Both bounds are
    // allowed values.
    if (!it->is_number() || it->get<double>() < lo || it->get<double>() > hi) {
        log::Error().error("ad settings {}: {}\"{}\" must be a number from {} to {}; default used",
                           file, where, key, lo, hi);
        return;
    }
    target = it->get<float>();
}

void ReadUnit(const json& obj, AdUnitSettings& unit, const std::string& file,
              const std::string& where) {
    // An absent key leaves the field as it was, so a unit keeps whatever it was copied from.
    ReadNumber(obj, "fillRate", 0.0f, 1.0f, unit.fillRate, file, where);
    ReadNumber(obj, "loadSec", 0.0f, 3600.0f, unit.loadSec, file, where);
}

}  // namespace

AdNetworkSettings LoadAdSettings(const std::filesystem::path& path) {
    AdNetworkSettings settings;
    const std::string file = path.string();
    // With the error code, exists does not throw; a path that cannot be examined counts as
    // missing.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return settings;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        log::Error().error("ad settings {}: cannot be read; defaults used", file);
        return settings;
    }
    json doc;
    std::string why;
    if (!ParseJson(text.str(), doc, why) || !doc.is_object()) {
        log::Error().error("ad settings {}: {}not a JSON object; defaults used", file,
                           why.empty() ? "" : why + ": ");
        return settings;
    }
    // The defaults must be read before the units, which start as copies of them. With a top-level
    // loadSec of 2, a unit giving only fillRate 1 gets fillRate 1 and loadSec 2.
    ReadUnit(doc, settings.defaults, file, "");
    ReadNumber(doc, "advertSec", 0.0f, 3600.0f, settings.advertSec, file, "");
    ReadNumber(doc, "closeEarlySec", 0.0f, 3600.0f, settings.closeEarlySec, file, "");
    // ReadNumber writes floats, so the double takes a detour through one.
    float amount = static_cast<float>(settings.rewardAmount);
    ReadNumber(doc, "rewardAmount", 0.0f, 1e9f, amount, file, "");
    settings.rewardAmount = amount;
    if (const auto it = doc.find("rewardType"); it != doc.end()) {
        if (it->is_string())
            settings.rewardType = it->get<std::string>();
        else
            log::Error().error("ad settings {}: \"rewardType\" must be text; default used", file);
    }
    if (const auto it = doc.find("units"); it != doc.end()) {
        if (!it->is_object()) {
            log::Error().error("ad settings {}: \"units\" must be an object; every unit fills",
                               file);
        } else {
            for (const auto& [unitId, value] : it->items()) {
                AdUnitSettings unit = settings.defaults;
                if (value.is_object())
                    ReadUnit(value, unit, file, "units \"" + unitId + "\": ");
                else
                    log::Error().error(
                        "ad settings {}: units \"{}\" must be an object; defaults used", file,
                        unitId);
                // Stored even when the value was not an object: the id then counts as a known unit
                // and Load accepts it.
                settings.units[unitId] = unit;
            }
        }
    }
    if (const auto it = doc.find("script"); it != doc.end()) {
        // A named empty array gives the reference something that outlives the loop, which then
        // runs zero times.
        const json empty = json::array();
        const json& steps = it->is_array() ? *it : empty;
        if (!it->is_array())
            log::Error().error("ad settings {}: \"script\" must be a list; ignored", file);
        for (size_t i = 0; i < steps.size(); ++i) {
            // A step that is not text becomes an empty string and falls through to the error
            // below. The reported index counts from 0.
            const std::string step = steps[i].is_string() ? steps[i].get<std::string>() : "";
            if (step == "watch")
                settings.script.push_back(AdScriptStep::WatchToEnd);
            else if (step == "close")
                settings.script.push_back(AdScriptStep::CloseEarly);
            else if (step == "failLoad")
                settings.script.push_back(AdScriptStep::FailToLoad);
            else
                log::Error().error(
                    "ad settings {}: script step {} must be \"watch\", \"close\" or \"failLoad\"; "
                    "skipped",
                    file, i);
        }
    }
    return settings;
}

SimulatedAdNetwork::SimulatedAdNetwork(AdNetworkSettings settings, uint32_t seed)
    : settings_(std::move(settings)), random_(seed) {}

void SimulatedAdNetwork::Initialize(const std::string& appId) {
    appId_ = appId;
}

AdId SimulatedAdNetwork::Create(AdFormat format, const std::string& adUnitId, AdListener listener) {
    // Ids start at 1, which leaves 0 free to mean that no advert is showing.
    const AdId id = nextId_++;
    ads_.emplace(id, Ad{format, adUnitId});
    queue_.Add(id, std::move(listener));
    return id;
}

void SimulatedAdNetwork::Load(AdId id) {
    const auto it = ads_.find(id);
    // A repeated load would push back the end time of one under way, and loading a showing advert
    // would lose its end and its Closed event. Both requests are ignored.
    if (it == ads_.end() || it->second.state == State::Loading ||
        it->second.state == State::Showing)
        return;
    Ad& ad = it->second;
    ad.state = State::Loading;
    // Loading takes a banner down, so Show has to follow Load. It may come while the load is still
    // running; the banner then appears once loaded.
    ad.visible = false;
    AdUnitSettings unit = settings_.defaults;
    ad.failure.clear();
    if (appId_.empty()) {
        ad.failure = "The ad network is not initialised";
    } else if (!settings_.units.empty()) {
        const auto u = settings_.units.find(ad.unit);
        if (u == settings_.units.end())
            ad.failure = "No ad unit '" + ad.unit + "' in the ad settings";
        else
            unit = u->second;
    }
    // Drawn on every load so the sequence of draws does not depend on the outcome.
    const float draw = random_.Value();
    // With a fillRate of 0.9, a draw of 0.85 fills and one of 0.95 does not.
    ad.fills = ad.failure.empty() && draw < unit.fillRate;
    // A load that already failed over its settings leaves the step for a later load. Only the
    // front step counts: with "watch" before "failLoad", loads go by chance until an advert has
    // been shown.
    if (ad.failure.empty() && !settings_.script.empty() &&
        settings_.script.front() == AdScriptStep::FailToLoad) {
        settings_.script.pop_front();
        ad.fills = false;
    }
    if (!ad.fills && ad.failure.empty()) ad.failure = "No fill";
    // Failures wait for the load time too. A load begun at 10 with loadSec 0.6 is answered by the
    // first Advance that reaches 10.6.
    ad.readyAt = now_ + unit.loadSec;
}

bool SimulatedAdNetwork::IsLoaded(AdId id) const {
    const auto it = ads_.find(id);
    return it != ads_.end() && it->second.state == State::Loaded;
}

void SimulatedAdNetwork::Show(AdId id) {
    const auto it = ads_.find(id);
    if (it == ads_.end()) return;
    Ad& ad = it->second;
    if (ad.format == AdFormat::Banner) {
        ad.visible = true;
        return;
    }
    // A finished advert is in state Done, so it needs a new load before it can be shown again.
    if (ad.state != State::Loaded) {
        queue_.Post(id, AdEventQueue::Kind::FailedToShow, "The advert is not ready");
        return;
    }
    // The refused advert stays loaded and can be shown later.
    if (showing_ != 0) {
        queue_.Post(id, AdEventQueue::Kind::FailedToShow, "Another advert is showing");
        return;
    }
    bool early = false;
    // Reached only once the show is certain, so a refused show uses up no step. A FailToLoad at
    // the front stays there for the next load, and this advert runs to its end.
    if (!settings_.script.empty() && settings_.script.front() != AdScriptStep::FailToLoad) {
        early = settings_.script.front() == AdScriptStep::CloseEarly;
        settings_.script.pop_front();
    }
    ad.state = State::Showing;
    ad.watchToEnd = !early;
    // Taking the smaller value keeps an early close from outlasting the advert. Shown at 10 with
    // the default 1 and 5 seconds, it ends at 11 if closed early and at 15 otherwise.
    ad.readyAt = now_ + (early ? std::min(settings_.closeEarlySec, settings_.advertSec)
                               : settings_.advertSec);
    shownAt_ = now_;
    showing_ = id;
    queue_.Post(id, AdEventQueue::Kind::Opening);
}

void SimulatedAdNetwork::Destroy(AdId id) {
    // Without this, the id would stay marked as showing and each later full-screen Show would be
    // refused. No Closed event reaches the listener of a destroyed advert.
    if (showing_ == id) showing_ = 0;
    ads_.erase(id);
    queue_.Remove(id);
}

// Shared end for adverts that run out and those closed early. The reward is posted before Closed,
// so a listener knows about it by the time it hears of the close.
void SimulatedAdNetwork::Finish(AdId id, Ad& ad, bool watched) {
    ad.state = State::Done;
    showing_ = 0;
    if (watched && ad.format == AdFormat::Rewarded)
        queue_.Post(id, AdEventQueue::Kind::EarnedReward, {},
                    {settings_.rewardType, settings_.rewardAmount});
    queue_.Post(id, AdEventQueue::Kind::Closed);
}

void SimulatedAdNetwork::Advance(double unscaledNowSec) {
    // The clock never runs backwards, even if a caller passes an earlier time.
    now_ = std::max(now_, unscaledNowSec);
    // Posting only queues, so no handler can create or destroy adverts during this loop. An advert
    // changes state at most once per call.
    for (auto& [id, ad] : ads_) {
        if (ad.state == State::Loading && now_ >= ad.readyAt) {
            ad.state = ad.fills ? State::Loaded : State::Failed;
            if (ad.fills)
                queue_.Post(id, AdEventQueue::Kind::Loaded);
            else
                queue_.Post(id, AdEventQueue::Kind::FailedToLoad, ad.failure);
        } else if (ad.state == State::Showing && now_ >= ad.readyAt) {
            Finish(id, ad, ad.watchToEnd);
        }
    }
}

void SimulatedAdNetwork::CloseEarly() {
    // When nothing is showing the id is 0, which no advert has, so the call does nothing.
    const auto it = ads_.find(showing_);
    if (it != ads_.end()) Finish(it->first, it->second, false);
}

AdOverlay SimulatedAdNetwork::Overlay(glm::ivec2 screen) const {
    AdOverlay overlay;
    if (const auto it = ads_.find(showing_); it != ads_.end()) {
        overlay.fullScreen = true;
        overlay.format = it->second.format;
        overlay.adUnitId = it->second.unit;
        // Counts down from the full length even when a script will close the advert early: with 5
        // and 1 seconds, about 4 are left when it goes.
        overlay.secondsLeft =
            static_cast<float>(std::max(0.0, shownAt_ + settings_.advertSec - now_));
        overlay.closeButton = AdCloseButtonRect(screen);
    }
    for (const auto& [id, ad] : ads_) {
        // A banner needs both a Show and a finished load. With several, the one with the lowest id
        // is drawn.
        if (ad.format == AdFormat::Banner && ad.visible && ad.state == State::Loaded) {
            overlay.banner = true;
            overlay.bannerUnitId = ad.unit;
            overlay.bannerRect = AdBannerRect(screen);
            break;
        }
    }
    return overlay;
}

}  // namespace engine

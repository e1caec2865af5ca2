/*
 * Builds form requests for a reporting server and passes named events to the analytics system.
 * Awake sets the request addresses, so it must run before a request can go out. A request then
 * gathers its fields in the shared postData, cleared first so that nothing of the previous one
 * remains, and leaves through PostUrl. Move and level records need the user id kept in PrefsAds:
 * while that is empty, the call starts a registration instead, and RevertGameUser stores the id
 * once the answer arrives.
 */
#include "game/services/UrlController.h"

#include "game/core/GameFunc.h"
#include "game/services/PrefsAds.h"

#include "engine/analytics/Analytics.h"
#include "engine/analytics/ServiceSettings.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/WebClient.h"
#include "engine/net/WebSystem.h"

#include <charconv>
#include <system_error>

namespace vantrel {

engine::WorldInstance<UrlController> UrlController::instance;

namespace {

constexpr const char* kActionQuery = "index.php?m=GameRec&c=index&a=";

// An empty base gives an empty address, which PostUrl takes as "no server". The test also has to
// come first because back() must not be called on an empty string. A base with or without a
// closing slash gives the same address.
std::string Endpoint(const std::string& base, const char* action) {
    if (base.empty()) return {};
    std::string url = base;
    if (url.back() != '/') url += '/';
    return url + kActionQuery + action;
}

// std::to_chars without a precision writes the shortest text that reads back as the same value,
// whatever the locale. T matters: the float 12.3 gives "12.3", while the same value widened to
// double would need many more digits.
template <class T>
std::string ShortestText(T value) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

// The world's web client, made with the answer cap of the settings when there is none yet.
engine::WebSystem& WebOf(engine::World& w) {
    if (auto* web = w.GetSystem<engine::WebSystem>()) return *web;
    // The answer cap is read only when the client is made here; an existing client is returned as
    // it is.
    return w.AddSystem<engine::WebSystem>(
        std::make_unique<engine::CurlWebClient>(engine::ServiceConfig::Of(w).maxAnswerBytes));
}

// The whole text must be one int: "12x" fails because parsing stops before the end, and so do "
// 5", "+5" and values out of range. Use out only on success, since "12x" still writes 12 to it.
bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

}  // namespace

std::string FirebaseText(const FirebaseValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(int v) const { return std::to_string(v); }
        // Large values can take exponent form, as 1000000.0 gives "1e+06"; the int overload above
        // keeps 1000000 as plain digits.
        std::string operator()(double v) const { return ShortestText(v); }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

void UrlController::Awake() {
    instance = engine::Ref<UrlController>(this);
    engine::World& w = world();
    WebOf(w);
    const std::string& base = engine::ServiceConfig::Of(w).reportingServer;
    m_UploadGameMoveDate = Endpoint(base, "UploadGameMoveDate");
    m_GetGameUser = Endpoint(base, "Get_game_user");
    m_Get_Level_AD = Endpoint(base, "Get_Level_AD");
    m_UserSaveReplay = Endpoint(base, "UserSaveReplay");
    m_UserLoadReplay = Endpoint(base, "UserLoadReplay2");
    userLoadRaceReplay = Endpoint(base, "UserLoadRaceReplay");
    engine::AnalyticsSystem::Of(w);  // the sink exists before the first event
    Invoke("UpFirebase", kFirebaseDelaySec, [this] { UpFirebase(); });
}

void UrlController::OnDestroy() {
    // Another controller may have taken over instance by now, and its entry must stay.
    if (instance.Get() == this) instance.Reset();
}

void UrlController::UploadFirebase(const std::string& EventName, const FirebaseParams& dic,
                                   const UrlAction& /*action*/) {
    if (!FirebaseInitOver) return;
    engine::AnalyticsParams params;
    params.reserve(dic.size());
    for (const auto& [key, value] : dic) params.emplace_back(key, FirebaseText(value));
    engine::AnalyticsSystem::Of(world()).LogEvent(EventName, params);
}

std::string UrlController::GameName() {
    return engine::PlatformName() == "Android" ? "VantrelAndroid" : "VantrelIos";
}

// The comma follows the last entry too: LoseAdLevel 3 and WinAdLevel 5 give
// "LoseAdLevel:3,WinAdLevel:5,". An empty list gives an empty text.
std::string UrlController::BuildParam(const FirebaseParams& dic) {
    std::string param;
    for (const auto& [key, value] : dic) param += key + ":" + FirebaseText(value) + ",";
    return param;
}

void UrlController::SetGameUser() {
    if (!PrefsAds::UserID().empty()) return;
    postData.clear();
    postData.emplace_back("UserName", engine::DeviceUniqueId(world()));
    postData.emplace_back("GameName", GameName());
    postData.emplace_back("IPaddr", GetIP());
    postData.emplace_back("Version", engine::AppVersion());
    // The id is not there yet when this returns. The callback captures nothing, so the answer can
    // be stored even after this controller is gone.
    PostUrl(m_GetGameUser, postData, [](const std::string& body) { RevertGameUser(body); });
}

void UrlController::RevertGameUser(const std::string& data) {
    // A refusal leaves the stored id empty, so a later record upload tries to register again.
    if (data == "0") {
        engine::log::Dev().info("reporting server refused the registration");
        return;
    }
    PrefsAds::SetUserID(data);
    // An answer of "1234" gives the user name "PLAY1234".
    PrefsAds::SetUserName("PLAY" + data);
}

void UrlController::UploadGameMove(const std::string& ModuleName, const std::string& EventName,
                                   const std::string& Param, UrlAction action) {
    const std::string userId = PrefsAds::UserID();
    // Without an id this record is not sent or kept for later, and action is not called.
    if (userId.empty()) {
        SetGameUser();
        return;
    }
    postData.clear();
    postData.emplace_back("GameName", GameName());
    postData.emplace_back("UserID", userId);
    postData.emplace_back("ModuleName", ModuleName);
    postData.emplace_back("EventName", EventName);
    postData.emplace_back("Param", Param);
    postData.emplace_back("Version", engine::AppVersion());
    PostUrl(m_UploadGameMoveDate, postData, std::move(action));
}

void UrlController::UploadGameMove(const std::string& ModuleName, const std::string& EventName,
                                   const FirebaseParams* dic, UrlAction action) {
    // The id is tested here as well as in the text overload, so that a null dic still starts a
    // registration.
    if (PrefsAds::UserID().empty()) {
        SetGameUser();
        return;
    }
    if (!dic) return;
    UploadGameMove(ModuleName, EventName, BuildParam(*dic), std::move(action));
}

void UrlController::SetLevelData(int iswin, const std::string& level, float time, int Star,
                                 const std::string* data, UrlAction action) {
    const std::string userId = PrefsAds::UserID();
    if (userId.empty()) {
        SetGameUser();
        return;
    }
    // Tested after the id, so a call with null data can still register the player.
    if (!data) return;
    postData.clear();
    postData.emplace_back("UserID", userId);
    postData.emplace_back("GameName", GameName());
    postData.emplace_back("GameData", *data);
    postData.emplace_back("Version", engine::AppVersion());
    postData.emplace_back("Level", level);
    postData.emplace_back("Result", std::to_string(iswin));
    postData.emplace_back("TimesCount", ShortestText(time));
    postData.emplace_back("Star", std::to_string(Star));
    PostUrl(m_UserSaveReplay, postData, std::move(action));
}

// Needs no user id, so it can be sent before registration.
void UrlController::LoadLevelData(const std::string& level, int index, UrlAction action) {
    postData.clear();
    postData.emplace_back("GameName", GameName());
    postData.emplace_back("Version", engine::AppVersion());
    postData.emplace_back("Level", level);
    postData.emplace_back("Index", std::to_string(index));
    PostUrl(m_UserLoadReplay, postData, std::move(action));
}

void UrlController::LoadRaceReplay(const std::string& level, int Index, UrlAction action) {
    postData.clear();
    postData.emplace_back("GameName", GameName());
    postData.emplace_back("Version", engine::AppVersion());
    postData.emplace_back("Level", level);
    postData.emplace_back("Index", std::to_string(Index));
    // Sent even when empty: unlike the record uploads, this request neither waits for an id nor
    // starts a registration.
    postData.emplace_back("UserID", PrefsAds::UserID());
    PostUrl(userLoadRaceReplay, postData, std::move(action));
}

// For example, "3:5" stores lose level 3 and win level 5. With fewer than two parts nothing is
// stored, but the report below still goes out.
void UrlController::UpdataAdvertisementData(const std::string& data) {
    const std::vector<std::string> parts = GameFunc::getStrListWithChar(data, ":");
    if (parts.size() >= 2) {
        int lose = 0;
        int win = 0;
        // Both halves are parsed before either is stored, so a bad second number cannot leave a
        // new lose level beside an old win level.
        if (ParseInt(parts[0], lose) && ParseInt(parts[1], win)) {
            PrefsAds::SetLoseAdLevel(lose);
            PrefsAds::SetWinAdLevel(win);
        } else {
            engine::log::Error().error(
                "advertisement settings from the server: \"{}\" is not two whole numbers "
                "(lose:win); the stored levels are kept",
                data);
        }
    }
    // Read back from PrefsAds rather than taken from data, so the report shows the levels in force
    // even when the answer was rejected.
    const FirebaseParams stored{{"LoseAdLevel", PrefsAds::LoseAdLevel()},
                                {"WinAdLevel", PrefsAds::WinAdLevel()}};
    UploadGameMove("Url", "UpdataAdvertisement", &stored, nullptr);
}

void UrlController::GetAdvertisementData() {
    postData.clear();
    postData.emplace_back("GameName", GameName());
}

void UrlController::PostUrl(const std::string& url, const engine::WebFields& fields,
                            UrlAction action) {
    if (url.empty()) {
        // The flag limits this notice to one per controller, however many requests are skipped.
        if (!reportedNoServer_) {
            reportedNoServer_ = true;
            engine::log::Dev().info(
                "reporting server: no address set (\"reportingServer\" in services.json); "
                "server requests are not sent");
        }
        return;
    }
    engine::World& w = world();
    engine::WebSystem* web = &WebOf(w);
    // The answer may come after this component is gone; the action is the caller's.
    web->client().Post(
        url, fields,
        [action = std::move(action)](const engine::WebResult& result) {
            // Callers may pass nullptr as action, and calling an empty std::function would throw.
            if (result.ok && action) action(result.body);
        },
        requestTimeoutSec);
}

}  // namespace vantrel

#pragma once
// Reports what players do: analytics events (UploadFirebase) and the client of the game's own
// reporting server (registration, movement records, level records, replay downloads). Every
// server request is a URL-encoded form posted to one action of the server script; the base
// address is a setting, and without one nothing is sent.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldInstance.h"
#include "engine/net/IWebClient.h"

#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vantrel {

// A parameter value; std::monostate is a value not known yet and is sent as the empty text.
using FirebaseValue = std::variant<std::monostate, int, double, std::string>;
using FirebaseParams = std::vector<std::pair<std::string, FirebaseValue>>;
using UrlAction = std::function<void(const std::string&)>;

// Integers in plain decimal, doubles in their shortest exact form (10, 0.5), texts as they are.
std::string FirebaseText(const FirebaseValue& value);

// What a copy of UrlController carries.
struct UrlControllerSettings {
    bool FirebaseInitOver = false;  // events before this are dropped, not queued
    // Server actions, each the base address followed by its path; empty without a base.
    std::string m_UploadGameMoveDate;
    std::string m_GetGameUser;
    std::string m_Get_Level_AD;  // held for the server's sake; no request uses it
    std::string m_UserSaveReplay;
    std::string m_UserLoadReplay;
    std::string userLoadRaceReplay;
    // A server that does not answer in this time counts as failed.
    double requestTimeoutSec = engine::IWebClient::kDefaultTimeoutSec;
};

// What UrlController gathers while it runs; a copy starts from these values.
struct UrlControllerState {
    // Reused by every request; the sender copies it into the form at once.
    engine::WebFields postData;
};

// UrlController's own run-time bookkeeping; a copy starts from these values.
struct UrlControllerOwnState {
    bool reportedNoServer_ = false;
};

class UrlController : public engine::Component,
                      public UrlControllerSettings,
                      public engine::FreshOnCopy<UrlControllerState>,
                      private engine::FreshOnCopy<UrlControllerOwnState> {
  public:
    // The live controller; empty before it is created and after it is destroyed.
    static engine::WorldInstance<UrlController> instance;

    static constexpr float kFirebaseDelaySec = 10.0f;

    UrlController() = default;

    void Awake() override;
    void OnDestroy() override;

    // ---- analytics
    void UpFirebase() { FirebaseInitOver = true; }
    // `action` is never called: the analytics layer gives no answer.
    void UploadFirebase(const std::string& EventName, const FirebaseParams& dic,
                        const UrlAction& action = nullptr);

    // ---- reporting server
    void SetGameUser();
    void UploadGameMove(const std::string& ModuleName, const std::string& EventName,
                        const std::string& Param, UrlAction action);
    // Nothing is sent when dic is null.
    void UploadGameMove(const std::string& ModuleName, const std::string& EventName,
                        const FirebaseParams* dic, UrlAction action);
    // Nothing is sent when data is null.
    void SetLevelData(int iswin, const std::string& level, float time, int Star,
                      const std::string* data, UrlAction action);
    void LoadLevelData(const std::string& level, int index, UrlAction action);
    void LoadRaceReplay(const std::string& level, int Index, UrlAction action);
    // The registration answer: a new user id, or "0" when the server refused.
    static void RevertGameUser(const std::string& data);
    // "lose:win" advert levels from the server; stored, then reported back.
    void UpdataAdvertisementData(const std::string& data);
    void GetAdvertisementData();
    std::string GetIP() const { return {}; }

    // Posts the fields in order; `action` gets the body of a successful answer. Failures are
    // written to the error log by the web client and call nothing; there is no retry.
    void PostUrl(const std::string& url, const engine::WebFields& fields, UrlAction action);

    // "VantrelAndroid" on Android, "VantrelIos" everywhere else.
    static std::string GameName();
    // "key:value," per entry, in order.
    static std::string BuildParam(const FirebaseParams& dic);
};

}  // namespace vantrel

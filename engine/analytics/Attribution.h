#pragma once
// Install attribution: configured with a developer key and an app id, then started once per
// run. The real one reports the first start of an install to the attribution server (when one
// is set) as a form post; the developer key travels only in that form body and is never written
// to a log, the analytics file or the store.
#include "engine/core/World.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class IWebClient;

class IAttribution {
  public:
    virtual ~IAttribution() = default;
    virtual void SetDevKey(const std::string& devKey) = 0;
    virtual void SetAppId(const std::string& appId) = 0;
    // Only the first call of a run does anything.
    virtual void Start(const std::string& devKey) = 0;
    virtual bool Started() const = 0;
};

class InstallAttribution final : public IAttribution {
  public:
    // `web` is asked for the client when the install is reported.
    InstallAttribution(World& world, std::string serverUrl, std::function<IWebClient*()> web);

    void SetDevKey(const std::string& devKey) override { devKey_ = devKey; }
    void SetAppId(const std::string& appId) override { appId_ = appId; }
    void Start(const std::string& devKey) override;
    bool Started() const override { return started_; }

    // Store key set once the server has taken the install report.
    static constexpr const char* kReportedKey = "attribution.installReported";

  private:
    World& world_;
    std::string serverUrl_;
    std::function<IWebClient*()> web_;
    std::string devKey_;
    std::string appId_;
    bool started_ = false;
};

// Test double: records the calls in order ("devKey", "appId", "start").
class RecordingAttribution final : public IAttribution {
  public:
    struct Call {
        std::string what;
        std::string value;
    };
    void SetDevKey(const std::string& devKey) override { calls_.push_back({"devKey", devKey}); }
    void SetAppId(const std::string& appId) override { calls_.push_back({"appId", appId}); }
    void Start(const std::string& devKey) override {
        calls_.push_back({"start", devKey});
        started_ = true;
    }
    bool Started() const override { return started_; }
    const std::vector<Call>& Calls() const { return calls_; }

  private:
    std::vector<Call> calls_;
    bool started_ = false;
};

class AttributionSystem : public WorldSystem {
  public:
    explicit AttributionSystem(std::unique_ptr<IAttribution> attribution)
        : attribution_(std::move(attribution)) {}

    // The world's attribution; the first lookup makes the real one from the settings.
    static IAttribution& Of(World& world);

    IAttribution& attribution() { return *attribution_; }

  private:
    std::unique_ptr<IAttribution> attribution_;
};

}  // namespace engine

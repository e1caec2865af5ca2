#pragma once
// Start-up driver and the single place every panel is opened from. At start it brings the
// stored weapon prices up to date, loads the saved level's scene and checks for offline
// earnings; each frame it advances the timer registry and counts down the airdrop box.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldInstance.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {

class KTXMove;
class WeaponsPlatform;

// What a copy of SpritesManager carries.
struct SpritesManagerSettings {
    engine::ObjectRef arsenal;          // arsenal panel template (layout)
    engine::ObjectRef compoundWeapons;  // new-weapon panel template (layout)
    engine::Ref<KTXMove> ktx;           // the airdrop box on the field
    bool isTest = false;                // test start: no level scene is loaded
    float ktxTime = 180.0f;
};

// What SpritesManager gathers while it runs; a copy starts from these values.
struct SpritesManagerState {
    engine::ObjectRef store;  // the open store panel
};

// SpritesManager's own run-time bookkeeping; a copy starts from these values.
struct SpritesManagerOwnState {
    bool started_ = false;
    bool offlineChecked_ = false;
    std::vector<std::pair<std::string, engine::ObjectRef>> openPanels_;
    std::set<std::string> reportedMissing_;
};

class SpritesManager : public engine::Component,
                       public SpritesManagerSettings,
                       public engine::FreshOnCopy<SpritesManagerState>,
                       private engine::FreshOnCopy<SpritesManagerOwnState> {
  public:
    // The single manager; empty before it is created and after it is destroyed.
    static engine::WorldInstance<SpritesManager> instance;

    SpritesManager() = default;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    // ---- panel openers
    void Arsenal();
    void DelayedArsenal();
    void CompoundWeapons();
    void UpFire(bool isDelect);
    void UnlockPlay(int pos, bool _is);
    void UnlockAutoPlay();
    void RecoverWeaponSprite(WeaponsPlatform& selectTransform);
    void FreeUpGrade(int lv, std::function<void(int)> _onUp);
    void OpenRedBoxSptiite(int lv, std::function<void()> _onUp);
    void CheckIn();
    void PushSprite();
    void Lucky();
    void KTXOpen();
    void Store();
    void Settings();
    void Statistics();
    // Leaves the newest open panel through its way out (Esc): a button marked PanelWayOut, else
    // its close button; a panel with neither stays open.
    void CloseTopPanel();

    // ---- start-up
    static void InitGameData();
    void StartGame();
    void LoadingScene();
    // The last moment played, where offline time starts (while playing and at exit).
    void StampPlayTime();

    // The level scene that plays game level `level`: ((level - 1) div 5) mod 3.
    static std::string SceneForLevel(int level);

    // Template paths of the panels open now, in opening order (state dump).
    std::vector<std::string> OpenPanels() const;

  private:
    // Not the engine's own start flag.
    using engine::FreshOnCopy<SpritesManagerOwnState>::started_;

    // Copies the template under the manager; null (after one error-log line per path) when the
    // template does not exist yet.
    engine::GameObject* OpenPanel(const std::string& path);
    engine::GameObject* OpenPanel(const engine::ObjectRef& templ, const std::string& label);
    engine::GameObject* Show(const engine::GameObject& templ, const std::string& label);
};

}  // namespace vantrel

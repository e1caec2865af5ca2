#include "game/ui/SpritesManager.h"

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/core/GameFunc.h"
#include "game/core/GoldCount.h"
#include "game/core/TimeManager.h"
#include "game/data/GameAllData.h"
#include "game/data/Prefs.h"
#include "game/data/WeaponGold.h"
#include "game/ui/FireSpirte.h"
#include "game/ui/FreeUpGradeSprite.h"
#include "game/ui/KTXMove.h"
#include "game/ui/KTXSptire.h"
#include "game/ui/OpenRedBoxSprite.h"
#include "game/ui/PanelParts.h"
#include "game/ui/RecoverSprite.h"
#include "game/ui/UiLinks.h"
#include "game/ui/UnlockPlayerSprite.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace vantrel {

engine::WorldInstance<SpritesManager> SpritesManager::instance;

namespace {
constexpr float kFirstAirdropSec = 180.0f;
constexpr float kAirdropIntervalSec = 200.0f;
constexpr auto kOfflineAfter = std::chrono::minutes(30);
constexpr float kPlayStampSec = 10.0f;

// Panels name their close button "close" (some "Close", "closeButton").
bool IsCloseButton(const engine::ui::Button& button) {
    std::string name = button.gameObject().name();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name.find("close") != std::string::npos;
}
}  // namespace

void SpritesManager::Awake() {
    instance = engine::Ref<SpritesManager>(this);
    InstallUiLinks(world());
    InitGameData();
}

void SpritesManager::OnEnable() {
    if (started_) return;
    started_ = true;
    gameObject().DontDestroyOnLoad();
    world().time().targetFrameRate = 45;
    Invoke("StartGame", 1.0f, [this] { StartGame(); });
    Invoke("LoadingScene", 0.3f, [this] { LoadingScene(); });
}

void SpritesManager::OnDestroy() {
    // The game is ending: its last moment is where the next start's time away begins. Not
    // before the offline check has run, or a quick restart would lose the time away.
    if (offlineChecked_) StampPlayTime();
    if (instance.Get() == this) instance.Reset();
}

void SpritesManager::Update() {
    // Every countdown of the game ticks through this one call.
    TimeManager::GetManager().Update();
    if (world().input().KeyDown("Escape")) CloseTopPanel();
    ktxTime -= time().deltaTime;
    if (ktxTime < 0.0f) {
        ktxTime = kAirdropIntervalSec;
        if (KTXMove* box = ktx.Get()) {
            box->gameObject().SetActive(true);
            box->StartOpen();
        }
    }
}

// ---- start-up

void SpritesManager::InitGameData() {
    const auto& table = GameAllData::Instance().GetZuanShiGouMaiData();
    const std::string version = engine::AppVersion();
    // A version never stored counts as an older one: the first start stores it, and a player
    // whose earlier build never stored one gets the prices of this build's table.
    if (!Prefs::HasVersions() || Prefs::Versions() != version) {
        Prefs::SetVersions(version);
        // Counts survive an update; the prices follow the new table's base and factor.
        for (const auto& [lv, row] : table) {
            const int bought = Prefs::GetWeaponGoldCount(row.ZuanShiLv);
            Prefs::SetWeaponGold(row.ZuanShiLv, PriceAfterPurchases(row, bought), false);
        }
    }
    for (const auto& [lv, row] : table) {
        if (!Prefs::GetWeaponGold(row.ZuanShiLv).empty()) continue;
        Prefs::SetWeaponGold(row.ZuanShiLv, BasePrice(row), false);
    }
}

void SpritesManager::StartGame() {
    const int64_t now = GameFunc::NowTicks();
    const int64_t last = Prefs::OldLoginTime();
    // From here on the stamp follows the play, so the next start pays only the time away. A
    // stamp in the future (the clock was set back) pays nothing and is simply renewed.
    InvokeRepeating("StampPlayTime", kPlayStampSec, kPlayStampSec, [this] { StampPlayTime(); });
    offlineChecked_ = true;
    if (last < now && Ticks(now - last) > kOfflineAfter) {
        // The offline panel stores the new login time when it starts.
        OpenPanel("UI/OfflineRewards");
        return;
    }
    Prefs::SetOldLoginTime(now);
}

void SpritesManager::StampPlayTime() {
    Prefs::SetOldLoginTime(GameFunc::NowTicks());
}

void SpritesManager::LoadingScene() {
    if (isTest) return;
    world().LoadScene(SceneForLevel(Prefs::UserLevel()));
}

std::string SpritesManager::SceneForLevel(int level) {
    return std::to_string(((std::max(level, 1) - 1) / 5) % 3);
}

// ---- panels

engine::GameObject* SpritesManager::OpenPanel(const std::string& path) {
    engine::Resources& res = world().resources();
    engine::GameObject* templ = res.Exists(path) ? res.LoadTemplate(path) : nullptr;
    if (!templ) {
        if (reportedMissing_.insert(path).second)
            engine::log::Error().error("SpritesManager: no panel template '{}'; nothing opened",
                                       path);
        return nullptr;
    }
    return Show(*templ, path);
}

engine::GameObject* SpritesManager::OpenPanel(const engine::ObjectRef& templ,
                                              const std::string& label) {
    engine::GameObject* source = templ.Get();
    if (!source) {
        if (reportedMissing_.insert(label).second)
            engine::log::Error().error("SpritesManager: no panel template '{}'; nothing opened",
                                       label);
        return nullptr;
    }
    return Show(*source, label);
}

engine::GameObject* SpritesManager::Show(const engine::GameObject& templ,
                                         const std::string& label) {
    engine::GameObject* panel = world().Instantiate(templ, &gameObject());
    panel->SetActive(true);
    panel->transform().SetLocalScale(glm::vec3(1.0f));
    panel->transform().SetLocalPosition(glm::vec3(0.0f));
    openPanels_.emplace_back(label, panel->ref());
    return panel;
}

void SpritesManager::CloseTopPanel() {
    for (auto it = openPanels_.rbegin(); it != openPanels_.rend(); ++it) {
        engine::GameObject* panel = it->second.Get();
        if (!panel || panel->destroyRequested() || !panel->activeInHierarchy()) continue;
        // Its own way out runs what leaving means for that panel (rewards, adverts); a panel
        // without one stays, since destroying it could lose what it was about to pay.
        std::vector<engine::ui::Button*> buttons;
        panel->GetComponentsInChildren(buttons, false);
        engine::ui::Button* close = nullptr;
        for (engine::ui::Button* button : buttons) {
            if (!button->gameObject().activeInHierarchy() || !button->IsInteractable()) continue;
            if (button->gameObject().GetComponent<PanelWayOut>()) {
                close = button;
                break;
            }
            if (!close && IsCloseButton(*button)) close = button;
        }
        if (close) close->OnPointerClick({});
        return;
    }
}

std::vector<std::string> SpritesManager::OpenPanels() const {
    std::vector<std::string> out;
    for (const auto& [label, ref] : openPanels_)
        if (engine::GameObject* panel = ref.Get(); panel && !panel->destroyRequested())
            out.push_back(label);
    return out;
}

void SpritesManager::Arsenal() {
    DelayedArsenal();
}

void SpritesManager::DelayedArsenal() {
    OpenPanel(arsenal, "arsenal");
}

void SpritesManager::CompoundWeapons() {
    OpenPanel(compoundWeapons, "compoundWeapons");
}

void SpritesManager::UpFire(bool isDelect) {
    engine::GameObject* panel = OpenPanel("UI/Fire");
    if (!panel || !isDelect) return;
    if (auto* fire = panel->GetComponent<FireSpirte>()) fire->DelectFire();
}

void SpritesManager::UnlockPlay(int pos, bool _is) {
    if (engine::GameObject* panel = OpenPanel("UI/UnlockPlay"))
        if (auto* unlock = panel->GetComponent<UnlockPlayerSprite>()) unlock->InitData(pos, _is);
}

void SpritesManager::UnlockAutoPlay() {
    OpenPanel("UI/UnlockPlayAuto");
}

void SpritesManager::RecoverWeaponSprite(WeaponsPlatform& selectTransform) {
    if (engine::GameObject* panel = OpenPanel("UI/Recover"))
        if (auto* sale = panel->GetComponent<RecoverSprite>()) sale->InitData(selectTransform);
}

void SpritesManager::FreeUpGrade(int lv, std::function<void(int)> _onUp) {
    engine::GameObject* panel = OpenPanel("UI/FreeUpGrade");
    auto* offer = panel ? panel->GetComponent<FreeUpGradeSprite>() : nullptr;
    // Without the panel the box opens as its own level, as if the offer were closed.
    if (!offer) {
        if (_onUp) _onUp(lv);
        return;
    }
    offer->InitData(lv, std::move(_onUp));
}

void SpritesManager::OpenRedBoxSptiite(int /*lv*/, std::function<void()> _onUp) {
    if (engine::GameObject* panel = OpenPanel("UI/OpenRedBoxSprite"))
        if (auto* redBox = panel->GetComponent<OpenRedBoxSprite>()) redBox->OnUp = std::move(_onUp);
}

void SpritesManager::CheckIn() {
    OpenPanel("UI/CheckIn");
}

void SpritesManager::PushSprite() {
    OpenPanel("UI/PushSprite");
}

void SpritesManager::Lucky() {
    OpenPanel("UI/LuckySprite");
}

void SpritesManager::KTXOpen() {
    if (engine::GameObject* panel = OpenPanel("UI/KTXSptiite"))
        if (auto* airdrop = panel->GetComponent<KTXSptire>())
            airdrop->OpenKTX(world().random().Range(0, 2));
}

void SpritesManager::Store() {
    if (store.Get()) return;
    if (engine::GameObject* panel = OpenPanel("UI/StoreSprite")) store = panel->ref();
}

void SpritesManager::Settings() {
    OpenPanel("UI/Settings");
}

void SpritesManager::Statistics() {
    OpenPanel("UI/Statistics");
}

}  // namespace vantrel

#include "game/board/CombineController.h"

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/board/BoardLinks.h"
#include "game/board/PlayerPlatform.h"
#include "game/board/WeaponsPlatform.h"
#include "game/core/EventConfig.h"
#include "game/core/EventManager.h"
#include "game/data/GameAllData.h"
#include "game/data/Prefs.h"
#include "game/services/AudioManager.h"
#include "game/services/GameStats.h"
#include "game/services/UrlController.h"
#include "game/ui/CommonManager.h"
#include "game/ui/GameSprite.h"
#include "game/ui/SpritesManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vantrel {

engine::Ref<CombineController> CombineController::instance;

namespace {

GameSprite* Hud() {
    return GameSprite::instance.Get();
}

const glm::vec3 kDragLift(0.1f, 0.1f, 0.1f);

bool NameHas(const WeaponsPlatform& slot, const char* text) {
    return slot.gameObject().name().find(text) != std::string::npos;
}

WeaponsPlatform* SlotOf(const board::BoardHit& hit) {
    return hit.object ? hit.object->GetComponent<WeaponsPlatform>() : nullptr;
}

}  // namespace

CombineController::CombineController(const CombineController& other)
    : engine::Component(other),
      box(other.box),
      players(other.players),
      weaponsPlatforms(other.weaponsPlatforms),
      playerPlatforms(other.playerPlatforms),
      actionRun(other.actionRun) {}

void CombineController::Awake() {
    instance = this;
    gameObject().DontDestroyOnLoad();
    Prefs::SetBoxHaveMan(11);
}

void CombineController::OnDestroy() {
    if (instance.handle() == handle()) instance.Reset();
}

void CombineController::Start() {
    StartRoutine(RestoreBoard());
    InvokeRepeating("UpdateBoxWeaponState", 5.0f, 1.0f, [this] { UpdateBoxWeaponState(); });
    engine::GameObject* cam = world().FindWithTag("MainCamera");
    PlayerPlatform* last = playerPlatforms.size() > 6 ? playerPlatforms[6].Get() : nullptr;
    if (cam && last) distance = cam->transform().position().z - last->transform().position().z;
    zuanShiQiang = &GameAllData::Instance().GetZuanShiQiangData();
}

engine::Routine CombineController::RestoreBoard() {
    co_await engine::Wait(0.2f);
    for (size_t i = 0; i < playerPlatforms.size(); ++i) {
        const int id = static_cast<int>(i) + 11;
        if (Prefs::GetBoxHaveMan(id) == 1)
            if (PlayerPlatform* pp = playerPlatforms[i].Get())
                pp->CreatePlayer(static_cast<int>(i));
        co_await engine::NextFrame();
    }
    for (size_t i = 0; i < weaponsPlatforms.size(); ++i) {
        const int lv = Prefs::GetBoxWeaponLevel(static_cast<int>(i) + 1);
        if (lv != 0)
            if (WeaponsPlatform* wp = weaponsPlatforms[i].Get()) wp->RestoreWeapon(lv);
        co_await engine::NextFrame();
    }
    const int guide = Prefs::Guide();
    // Step 1 goes on only with a weapon here to drag: the start hint can be tapped before the
    // board is restored, and a game can be left in the middle of the step.
    if (guide <= 1 && weaponsPlatforms.size() > 1)
        if (WeaponsPlatform* second = weaponsPlatforms[1].Get(); second && !second->HoldsWeapon())
            second->CreateWeapon(1);
    if (guide >= 0 && guide <= 2)
        EventManager::Instance().DispatchEvent(EventConfig::SetSpawnMonster, std::any(false));
    boardRestored_ = true;
}

CombineController::BoardLevels CombineController::BoardNow() const {
    BoardLevels levels;
    levels.fill(-1);
    for (size_t i = 0; i < weaponsPlatforms.size() && i < 10; ++i)
        if (const WeaponsPlatform* wp = weaponsPlatforms[i].Get()) levels[i] = wp->SavedLevel();
    for (size_t i = 0; i < playerPlatforms.size() && i < 7; ++i)
        if (const PlayerPlatform* pp = playerPlatforms[i].Get(); pp && !pp->isCreate)
            levels[10 + i] = pp->SavedLevel();
    return levels;
}

void CombineController::UpdateBoxWeaponState() {
    // Until the restore has put the saved weapons back, the board is not what to save.
    if (!boardRestored_) return;
    const BoardLevels levels = BoardNow();
    // One commit: a kill halfway must not leave a merge's two slots half written.
    engine::StoreBatch batch(world().store());
    for (size_t i = 0; i < kSlots; ++i)
        if (levels[i] >= 0) Prefs::SetBoxWeaponLevel(static_cast<int>(i) + 1, levels[i]);
    savedBoard_ = levels;
}

void CombineController::LateUpdate() {
    // A merge, move, swap, sale, opened box or armed soldier is kept in the frame it happens,
    // once the saved board has been put back (before that the board is still filling up).
    if (boardRestored_ && BoardNow() != savedBoard_) UpdateBoxWeaponState();
}

int CombineController::HighestWeaponLevel() const {
    return Prefs::UserWeaponLevel();
}

WeaponsPlatform* CombineController::FirstFreeSlot() const {
    for (const auto& ref : weaponsPlatforms)
        if (WeaponsPlatform* wp = ref.Get(); wp && wp->isEquip && !wp->isHave) return wp;
    return nullptr;
}

bool CombineController::HaveWeaponPos() const {
    return FirstFreeSlot() != nullptr;
}

void CombineController::CreateBox(int lv, int boxlv) {
    if (WeaponsPlatform* wp = FirstFreeSlot()) wp->CreateBox(lv, boxlv);
}

void CombineController::CreateBoxCount(int lv, int boxlv) {
    OldBox.emplace_back(static_cast<float>(lv), static_cast<float>(boxlv));
}

void CombineController::UnlockManBox(int idx) {
    Prefs::SetBoxHaveMan(idx);
    const int i = idx - 11;
    if (i < 0 || i >= static_cast<int>(playerPlatforms.size())) {
        engine::log::Error().error("UnlockManBox: {} is not a firing position", idx);
        return;
    }
    if (PlayerPlatform* pp = playerPlatforms[i].Get()) pp->CreatePlayer(i);
}

void CombineController::TapLockedPosition(int id) {
    if (id != 16 && id != 17) return;
    // Bought already: its soldier is still dropping in.
    if (Prefs::GetBoxHaveMan(id) == 1) return;
    if (SpritesManager* panels = SpritesManager::instance.Get()) panels->UnlockPlay(id, false);
}

void CombineController::FireSpeedUp() {
    fireTimeGrade += 1;
    fireTimeCount += 180.0f;
    for (const auto& ref : playerPlatforms)
        if (PlayerPlatform* pp = ref.Get(); pp && pp->HoldsWeapon()) pp->FireSpeedUp(fireTimeCount);
    if (GameSprite* hud = Hud()) hud->InitChallengeTime(static_cast<int>(fireTimeCount));
}

void CombineController::FireSpeedUpOver() {
    for (const auto& ref : playerPlatforms)
        if (PlayerPlatform* pp = ref.Get()) pp->DelectFireSpeedUp();
    fireTimeBox = false;
    fireTimeGrade = 0;
    fireTimeCount = 0.0f;
}

void CombineController::CombineWeapon(int lv) {
    if (AudioManager* audio = AudioManager::Existing()) audio->Play("compoundB");
    GameStats::Count(Stat::Merges);
    const int best = HighestWeaponLevel();
    if (best >= lv) return;
    if (Prefs::Guide() == 1) Prefs::SetGuide(2);
    Prefs::SetUserWeaponLevel(best + 1);
    if (SpritesManager* panels = SpritesManager::instance.Get()) panels->CompoundWeapons();
    if (best + 1 == 7)
        if (GameSprite* hud = Hud()) board::SetAnimatorEnabled(hud->shopAni, true);
    if (UrlController* report = UrlController::instance.Get()) {
        // The board in units of level-1 weapons: the merged pair is gone, the new one not made.
        double board = std::ldexp(1.0, best);
        auto count = [&board](const WeaponsPlatform* wp) {
            if (wp && wp->HoldsWeapon()) board += std::ldexp(1.0, wp->level - 1);
        };
        for (const auto& ref : weaponsPlatforms) count(ref.Get());
        for (const auto& ref : playerPlatforms) count(ref.Get());
        report->UploadFirebase("event_WeaponLevel",
                               {{"level_name", best + 1},
                                {"cur_gold", Prefs::UserJB().ToShowString()},
                                {"cur_diamond", std::to_string(Prefs::UserZS())},
                                {"cur_game", board}});
    }
}

void CombineController::ShowCompound(int weaponId) {
    for (const auto& ref : weaponsPlatforms)
        if (WeaponsPlatform* wp = ref.Get()) wp->PlayImageCompound(weaponId);
    for (const auto& ref : playerPlatforms)
        if (PlayerPlatform* pp = ref.Get()) pp->PlayImageCompound(weaponId);
}

void CombineController::CloseCompound() {
    for (const auto& ref : weaponsPlatforms)
        if (WeaponsPlatform* wp = ref.Get()) wp->PlayCommon();
    for (const auto& ref : playerPlatforms)
        if (PlayerPlatform* pp = ref.Get()) pp->PlayCommon();
}

void CombineController::GameStart() {
    gameState = GameState::Run;
    if (CommonManager* counters = CommonManager::instance.Get()) counters->ShowScene();
    if (GameSprite* hud = Hud()) hud->UpdateLevelsTexts();
    board::SetAnimatorEnabled(actionRun, false);
}

void CombineController::TakeBackDragged() {
    if (WeaponsPlatform* sel = selectTransform.Get()) sel->ReturnWeapon();
    selectTransform.Reset();
}

void CombineController::GameOver(int type) {
    if (gameState == GameState::Over) return;
    gameState = GameState::Over;
    const int level = Prefs::UserLevel();
    if (type != 0) GameStats::Count(Stat::BossesLost);
    if (type == 0 && level % 5 == 0) GameStats::Count(Stat::BossesWon);
    if (type != 0) {
        TakeBackDragged();
        Prefs::SetUserLevel(std::max(1, level - 4));
        Invoke("ShowUpFire", 3.0f, [this] { ShowUpFire(); });
        Invoke("DelayedCreateScene", 3.0f, [this] { DelayedCreateScene(); });
    } else if (level % 5 != 0) {
        Prefs::SetUserLevel(level + 1);
        if (GameSprite* hud = Hud()) hud->ShowLevelWon(level, 0.95f);
        Invoke("UpLevel", 1.0f, [this] { UpLevel(); });
    } else {
        TakeBackDragged();
        if (GameSprite* hud = Hud()) hud->SetDelect(false, 1);
        Prefs::SetUserLevel(level + 1);
        for (const auto& ref : playerPlatforms)
            if (PlayerPlatform* pp = ref.Get()) pp->GameOverAnimation();
        board::SetAnimatorEnabled(actionRun, true);
        board::SetTrigger(actionRun, "run");
        if (GameSprite* hud = Hud()) {
            hud->CreateZS();
            hud->ShowLevelWon(level, 3.0f);
        }
        Invoke("DelayedFade", 3.5f, [this] { DelayedFade(); });
        if (GameSprite* hud = Hud()) hud->SetSceneRun(false);
        isCameraRunScene = true;
    }
    if (UrlController* report = UrlController::instance.Get()) {
        const int now = Prefs::UserLevel();
        report->UploadFirebase("event_level", {{"level_name", now},
                                               {"level_less_han", now - now % 5 + 5},
                                               {"level_state", type == 0 ? 1 : 0}});
    }
}

void CombineController::UpLevel() {
    EventManager::Instance().DispatchEvent(EventConfig::AnewInitialized, std::any(0));
}

void CombineController::ShowUpFire() {
    if (SpritesManager* panels = SpritesManager::instance.Get()) panels->UpFire(true);
    EventManager::Instance().DispatchEvent(EventConfig::AnewInitialized, std::any(0));
}

void CombineController::DelayedFade() {
    if (CommonManager* counters = CommonManager::instance.Get()) counters->GameOverScene();
    Invoke("DelayedCreateScene", 0.5f, [this] { DelayedCreateScene(); });
}

void CombineController::DelayedCreateScene() {
    board::SetTrigger(actionRun, "zero");
    for (const auto& ref : playerPlatforms)
        if (PlayerPlatform* pp = ref.Get()) pp->RecoverAnimation();
    if (GameSprite* hud = Hud()) hud->SetSceneRun(true);
    const int level = Prefs::UserLevel();
    // The screen is fading anyway: a good moment for the store to fold its journal.
    world().store().Checkpoint();
    world().LoadScene(std::to_string(((level - 1) / 5) % 3));
}

void CombineController::VerifyCombine() {
    dicWeaponCombine.clear();
    std::vector<int> firstMet;
    auto visit = [&](WeaponsPlatform* wp) {
        if (!wp || !wp->isEquip || !wp->HoldsWeapon()) return;
        auto [it, added] = dicWeaponCombine.try_emplace(wp->level);
        if (added) firstMet.push_back(wp->level);
        it->second.emplace_back(wp);
    };
    // Positions 16 and 17 are bought extras; the hint leaves them out.
    for (int i = std::min<int>(4, static_cast<int>(playerPlatforms.size()) - 1); i >= 0; --i)
        visit(playerPlatforms[i].Get());
    for (int i = static_cast<int>(weaponsPlatforms.size()) - 1; i >= 0; --i)
        visit(weaponsPlatforms[i].Get());
    for (int lv : firstMet) {
        auto& list = dicWeaponCombine[lv];
        if (list.size() < 2) continue;
        for (int k = 0; k < 2; ++k)
            if (WeaponsPlatform* wp = list[k].Get()) wp->TipsCompound();
        return;
    }
}

void CombineController::SelectSlot(WeaponsPlatform& slot, glm::vec3 hitPoint) {
    selectTransform = &slot;
    slot.SelectWeapon();
    if (engine::GameObject* model = slot.weapons.Get())
        model->transform().SetPosition(hitPoint + kDragLift);
}

void CombineController::PickUp(WeaponsPlatform& slot, glm::vec3 hitPoint) {
    SelectSlot(slot, hitPoint);
    if (GameSprite* hud = Hud()) hud->SetDelect(true, slot.level);
}

void CombineController::DragSelected() {
    WeaponsPlatform* sel = selectTransform.Get();
    if (!sel) return;
    if (auto hit = board::PointerRay(world(), board::kRoadMask))
        if (engine::GameObject* model = sel->weapons.Get())
            model->transform().SetPosition(hit->point + kDragLift);
}

void CombineController::RunHintTimer() {
    verifyTime += world().time().deltaTime;
    if (verifyTime > 6.0f) {
        verifyTime = 0.0f;
        VerifyCombine();
    }
}

void CombineController::TapSlot(WeaponsPlatform& slot, glm::vec3 hitPoint) {
    if (slot.isEquip) {
        if (slot.HoldsWeapon()) PickUp(slot, hitPoint);
        return;
    }
    if (NameHas(slot, "16") || NameHas(slot, "17")) {
        TapLockedPosition(slot.nameId);
        return;
    }
    if (slot.box) {
        const int best = HighestWeaponLevel();
        if (best < 8) {
            slot.ReleaseBox();
            return;
        }
        int ads = 0;
        if (zuanShiQiang)
            if (auto it = zuanShiQiang->find(best); it != zuanShiQiang->end()) ads = it->second.ADS;
        // A red box opens its own panel: the due free upgrade waits for an ordinary box.
        if (slot.boxLv != 5 && freeUpGradeTime > 180.0f && slot.level < ads + 1) {
            freeUpGradeTime = 0.0f;
            slot.AutoUpBox();
        } else {
            slot.ReleaseBox();
        }
        return;
    }
    if (slot.HoldsWeapon()) PickUp(slot, hitPoint);
}

void CombineController::CombineWeapons(WeaponsPlatform& goal) {
    WeaponsPlatform* sel = selectTransform.Get();
    if (!sel) return;
    if (&goal == sel || !goal.isEquip) {
        sel->ReturnWeapon();
    } else if (!goal.HoldsWeapon()) {
        goal.DownWeapon(*sel);
    } else if (goal.level == sel->level) {
        if (goal.level >= 30)
            sel->ReturnWeapon();
        else
            goal.CombineWeapons(*sel);
    } else {
        engine::ObjectRef m = sel->weapons;
        const int l = sel->level;
        sel->SwopWeapons(goal.weapons, goal.level);
        goal.SwopWeapons(m, l);
    }
}

void CombineController::ReleaseSelected() {
    WeaponsPlatform* sel = selectTransform.Get();
    selectTransform.Reset();
    if (!sel) return;
    auto hit = board::PointerRay(world(), board::kCombineMask);
    WeaponsPlatform* goal = hit ? SlotOf(*hit) : nullptr;
    if (goal) {
        selectTransform = sel;
        CombineWeapons(*goal);
        selectTransform.Reset();
    } else {
        sel->ReturnWeapon();
    }
}

void CombineController::Update() {
    if (IsGuideState()) return;
    const float dt = world().time().deltaTime;
    engine::Input& input = world().input();

    if (isCameraRunScene) {
        engine::GameObject* cam = world().FindWithTag("MainCamera");
        PlayerPlatform* last = playerPlatforms.size() > 6 ? playerPlatforms[6].Get() : nullptr;
        if (cam && last) {
            glm::vec3 p = cam->transform().position();
            p.z = last->transform().position().z + distance;
            cam->transform().SetPosition(p);
        }
    }
    if (fireTimeGrade != 0) {
        fireTimeCount -= dt;
        if (fireTimeCount < 0.0f) {
            fireTimeGrade = 0;
            fireTimeCount = 0.0f;
            fireTimeBox = false;
        }
    }
    boxTime += dt;
    if (boxTime > 30.0f)
        if (WeaponsPlatform* wp = FirstFreeSlot()) {
            wp->CreateBoxRand(1);
            boxTime = 0.0f;
        }
    box2Time += dt;
    if (box2Time > 120.0f && HighestWeaponLevel() > 5)
        if (WeaponsPlatform* wp = FirstFreeSlot()) {
            wp->CreateBoxRand(5);
            box2Time = 0.0f;
        }
    freeUpGradeTime += dt;

    if (input.PointerDown() && !board::PointerOverUI(world()))
        if (auto hit = board::PointerRay(world(), board::kCombineMask))
            if (WeaponsPlatform* slot = SlotOf(*hit)) TapSlot(*slot, hit->point);

    if (input.PointerHeld() && selectTransform)
        DragSelected();
    else
        RunHintTimer();

    if (input.PointerUp() && selectTransform) {
        GameSprite* hud = Hud();
        if (board::PointerUIName(world()).find("delect") == std::string::npos) {
            ReleaseSelected();
        } else if (hud) {
            WeaponsPlatform* sel = selectTransform.Get();
            selectTransform.Reset();
            hud->DeestoryWeapon(*sel);
        } else {
            TakeBackDragged();  // no HUD to sell through: the weapon stays
        }
    }
    if (input.PointerUp())
        if (GameSprite* hud = Hud()) hud->SetDelect(false, 1);

    if (!OldBox.empty())
        if (WeaponsPlatform* wp = FirstFreeSlot()) {
            auto [lv, boxlv] = OldBox.front();
            OldBox.erase(OldBox.begin());
            wp->CreateBox(static_cast<int>(lv), static_cast<int>(boxlv));
        }
}

void CombineController::GuideStep(int step) {
    engine::Input& input = world().input();
    const char* pickName = step == 1 ? "2" : "3";
    const char* goalName = step == 1 ? "3" : "11";
    if (input.PointerDown() && (step == 1 || !board::PointerOverUI(world())))
        if (auto hit = board::PointerRay(world(), board::kCombineMask))
            if (WeaponsPlatform* slot = SlotOf(*hit)) {
                if (slot->box)
                    slot->ReleaseBox();
                else if (slot->HoldsWeapon() && NameHas(*slot, pickName))
                    SelectSlot(*slot, hit->point);
            }

    if (input.PointerHeld() && selectTransform)
        DragSelected();
    else
        RunHintTimer();

    WeaponsPlatform* sel = selectTransform.Get();
    if (!input.PointerUp() || !sel) return;
    auto hit = board::PointerRay(world(), board::kCombineMask);
    WeaponsPlatform* goal = hit ? SlotOf(*hit) : nullptr;
    if (goal && NameHas(*goal, goalName)) {
        CombineWeapons(*goal);
        selectTransform.Reset();
        const char* guideName = step == 1 ? "guide1" : "guide2";
        if (engine::GameObject* g = gameObject().Find(guideName)) g->SetActive(false);
        if (step == 2) {
            Prefs::SetGuide(3);
            EventManager::Instance().DispatchEvent(EventConfig::SetSpawnMonster, std::any(true));
        }
    } else {
        // The selection stays, so the next drag moves this weapon even if its press misses.
        sel->ReturnWeapon();
    }
}

bool CombineController::IsGuideState() {
    const int step = Prefs::Guide();
    if (step > 2) return false;
    if (step <= 0) return true;
    const char* guideName = step == 1 ? "guide1" : "guide2";
    if (engine::GameObject* g = gameObject().Find(guideName)) g->SetActive(true);
    GuideStep(step);
    return true;
}

}  // namespace vantrel

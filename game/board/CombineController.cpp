/*
 * Runs the merge board frame by frame: timed box drops, taps and drags, the fire speed-up and the
 * opening of firing positions. Start launches the restore and the repeating save. Update gives way
 * to the tutorial, then advances the timers, handles press, hold and release in that order, and
 * last places one queued box. selectTransform carries the dragged weapon from one of these stages
 * to the next. The HUD, panels and counters are looked up at each use, and their step is skipped
 * while they are absent.
 */
#include "game/board/CombineController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/board/AdvertRest.h"
#include "game/board/BoardLinks.h"
#include "game/board/BoardSlots.h"
#include "game/board/BoardUi.h"
#include "game/board/CombineControllerHelpers.h"
#include "game/board/LevelBoardLink.h"
#include "game/board/PlayerPlatform.h"
#include "game/data/GameAllData.h"
#include "game/data/Prefs.h"
#include "game/data/WeaponGold.h"
#include "game/services/AudioManager.h"
#include "game/services/GameStats.h"
#include "game/services/UrlController.h"

#include <cmath>
#include <string>

namespace vantrel {

using namespace combine_detail;

engine::WorldInstance<CombineController> CombineController::instance;

void CombineController::Awake() {
    instance = this;
    InstallLevelBoard(world());
    gameObject().DontDestroyOnLoad();
    // The positions open from the start are open at every start.
    const BoardLayout layout = BoardLayout::Current();
    for (int i = 0; i < layout.FiringPositions(); ++i)
        if (layout.UnlockOf(i) == Unlock::AtStart)
            Prefs::SetBoxHaveMan(layout.Number(SlotId::Firing(i)));
}

void CombineController::OnDestroy() {
    // Only the registered controller clears the link, so destroying another one leaves the current
    // one reachable.
    if (instance.handle() == handle()) instance.Reset();
}

void CombineController::Start() {
    StartRoutine(RestoreBoard());
    // Saves on a timer even when nothing changed; the call returns at once until RestoreBoard has
    // finished.
    InvokeRepeating("UpdateBoxWeaponState", 5.0f, 1.0f, [this] { UpdateBoxWeaponState(); });
    engine::GameObject* cam = world().FindWithTag("MainCamera");
    const PlayerPlatform* last = LastPosition();
    // The starting gap along z; Update adds it to the last position's z, so the camera keeps the
    // same offset from the end of the line.
    if (cam && last) distance = cam->transform().position().z - last->transform().position().z;
    zuanShiQiang = &GameAllData::Instance().GetZuanShiQiangData();
}

PlayerPlatform* CombineController::LastPosition() const {
    return playerPlatforms.empty() ? nullptr : playerPlatforms.back().Get();
}

void CombineController::Update() {
    if (IsGuideState()) return;
    const float dt = world().time().deltaTime;
    engine::Input& input = world().input();

    if (isCameraRunScene) {
        engine::GameObject* cam = world().FindWithTag("MainCamera");
        const PlayerPlatform* last = LastPosition();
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
    // The timer is reset only when a slot takes the box. With a full board it stays above 30, and
    // the box drops in the first frame that finds a free slot. As it starts at 15, the first box
    // is due after about 15 seconds of normal play.
    if (boxTime > 30.0f)
        if (WeaponsPlatform* wp = FirstFreeSlot()) {
            wp->CreateBoxRand(1);
            boxTime = 0.0f;
        }
    box2Time += dt;
    // Waits for a free slot in the same way, and also for a best weapon of level 6 or higher.
    // RestRedBox can set this timer below zero to lengthen the wait.
    if (box2Time > kRedBoxEverySec && HighestWeaponLevel() > 5)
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
        BoardHud* hud = HudOf(world());
        // A release away from the sell area follows the board's drop rules; only one over it
        // reaches the sale below.
        if (board::PointerUIName(world()).find("delect") == std::string::npos) {
            ReleaseSelected();
        } else if (hud) {
            // The pointer is taken before the reset, because the HUD still needs the slot once the
            // selection is empty.
            WeaponsPlatform* sel = selectTransform.Get();
            selectTransform.Reset();
            hud->DeestoryWeapon(*sel);
        } else {
            TakeBackDragged();  // no HUD to sell through: the weapon stays
        }
    }
    if (input.PointerUp())
        if (BoardHud* hud = HudOf(world())) hud->SetDelect(false, 1);

    // At most one queued box is placed per frame, oldest first; with no free slot the queue stays
    // as it is.
    if (!OldBox.empty())
        if (WeaponsPlatform* wp = FirstFreeSlot()) {
            auto [lv, boxlv] = OldBox.front();
            OldBox.erase(OldBox.begin());
            wp->CreateBox(static_cast<int>(lv), static_cast<int>(boxlv));
        }
}

int CombineController::HighestWeaponLevel() const {
    return Prefs::UserWeaponLevel();
}

// Goes through the merge slots in layout order, so the lowest free index is filled first. Firing
// positions are not searched, and null means there is no room.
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

// Here idx is a slot number, which the layout turns into the firing index that CreatePlayer takes.
// The unlock is stored first, so RestoreBoard can build the soldier at the next start even if the
// position is not there now.
void CombineController::UnlockManBox(int idx) {
    Prefs::SetBoxHaveMan(idx);
    const std::optional<SlotId> id = BoardLayout::Current().Find(idx);
    if (!id || !id->IsFiring()) {
        engine::log::Error().error("UnlockManBox: {} is not a firing position", idx);
        return;
    }
    if (PlayerPlatform* pp = PositionAt(*this, id->index)) pp->CreatePlayer(id->index);
}

void CombineController::TapLockedPosition(int id) {
    const BoardLayout layout = BoardLayout::Current();
    const std::optional<SlotId> slot = layout.Find(id);
    if (!slot || !layout.IsBought(*slot)) return;
    // Bought already: its soldier is still dropping in.
    if (Prefs::GetBoxHaveMan(id) == 1) return;
    if (BoardPanels* panels = PanelsOf(world())) panels->UnlockPlay(id, false);
}

// Speed-ups stack: two calls in a row give grade 2 and 360 seconds. The grade does not step down
// in between; Update clears it once the whole time has run out. Positions holding a weapon receive
// the new total, not just the added 180.
void CombineController::FireSpeedUp() {
    fireTimeGrade += 1;
    fireTimeCount += 180.0f;
    for (const auto& ref : playerPlatforms)
        if (PlayerPlatform* pp = ref.Get(); pp && pp->HoldsWeapon()) pp->FireSpeedUp(fireTimeCount);
    if (BoardHud* hud = HudOf(world())) hud->InitChallengeTime(static_cast<int>(fireTimeCount));
}

// Unlike the expiry in Update, this also calls DelectFireSpeedUp on the positions, whether or not
// they hold a weapon.
void CombineController::FireSpeedUpOver() {
    for (const auto& ref : playerPlatforms)
        if (PlayerPlatform* pp = ref.Get()) pp->DelectFireSpeedUp();
    fireTimeBox = false;
    fireTimeGrade = 0;
    fireTimeCount = 0.0f;
}

// The sound and the merge count apply to each call; the rest runs only when lv beats the saved
// best. The best then rises by one: with best 6 and lv 7 it becomes 7, which also starts the
// arsenal button's animation.
void CombineController::CombineWeapon(int lv) {
    if (AudioManager* audio = AudioManager::Existing()) audio->Play("compoundB");
    GameStats::Count(Stat::Merges);
    const int best = HighestWeaponLevel();
    if (best >= lv) return;
    if (Prefs::Guide() == 1) Prefs::SetGuide(2);
    Prefs::SetUserWeaponLevel(best + 1);
    if (BoardPanels* panels = PanelsOf(world())) panels->CompoundWeapons();
    if (best + 1 == 7)
        if (BoardHud* hud = HudOf(world())) hud->StartShopAnimation();
    if (UrlController* report = UrlController::instance.Get()) {
        // The board in units of level-1 weapons: the merged pair is gone, the new one not made.
        double board = std::ldexp(1.0, best);
        // A level n weapon is worth 2^(n-1) level-1 weapons, so level 4 adds 8. The total starts
        // at 2^best, the worth of the new weapon at best + 1: 8 when best is 3.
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

// Positions without a weapon, or whose level has no config row, add nothing, so an unarmed line
// returns the starting zero.
GoldCount CombineController::LineOutput() const {
    GoldCount total(0.0f, 0);
    for (const auto& ref : playerPlatforms)
        if (const PlayerPlatform* p = ref.Get(); p && p->HoldsWeapon())
            if (const ZuanShiGouMai* row = GameAllData::Instance().FindZuanShiGouMai(p->level))
                total = total + GoldPerSecond(*row);
    return total;
}

// The timers climb from below zero, so the drop rules keep their own intervals.
void CombineController::RestRedBox(int lv) {
    // The rest is worked out from the price of three weapons. If RestSec gives 300, the timer
    // becomes 120 - 300 = -180, and Update needs 300 seconds to bring it back to the limit.
    constexpr float kWeapons = 3.0f;
    box2Time = kRedBoxEverySec -
               advert_rest::RestSec(BasePrice(lv) * kWeapons, LineOutput(), kRedBoxEverySec);
}

void CombineController::RestFreeUpgrade(int lv) {
    // The same reckoning with the price of one weapon and the 180-second interval; a rest of 180
    // puts the timer at 0.
    freeUpGradeTime = kFreeUpgradeEverySec -
                      advert_rest::RestSec(BasePrice(lv), LineOutput(), kFreeUpgradeEverySec);
}

void CombineController::GameStart() {
    gameState = GameState::Run;
    if (BoardCounters* counters = CountersOf(world())) counters->ShowScene();
    if (BoardHud* hud = HudOf(world())) hud->UpdateLevelsTexts();
    board::SetAnimatorEnabled(actionRun, false);
}

}  // namespace vantrel

/*
 * Builds a JSON snapshot of the running game by reading live objects and saved values. DumpState
 * starts from the singletons for the board, HUD, monsters and panels, and the small helpers turn
 * one slot, firing position, monster or airdrop into its own value. A singleton or handle that is
 * empty yields null, an empty array or a default, so a dump can be taken before the scene is
 * complete and still has the same top-level keys. Keys keep their insertion order, which lets two
 * dumps be compared as text.
 */
#include "harness/StateDump.h"

#include "engine/core/Log.h"
#include "engine/core/PlayerSettings.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/run/InputScript.h"
#include "engine/ui/Text.h"
#include "game/board/BoardSlots.h"
#include "game/board/CombineController.h"
#include "game/board/PlayerPlatform.h"
#include "game/board/PlayerWeapon.h"
#include "game/board/WeaponsPlatform.h"
#include "game/combat/FireSystem.h"
#include "game/core/GoldCount.h"
#include "game/data/Prefs.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterManager.h"
#include "game/ui/CommonManager.h"
#include "game/ui/GameSprite.h"
#include "game/ui/KTXMove.h"
#include "game/ui/PauseControl.h"
#include "game/ui/SpritesManager.h"

#include <cmath>
#include <string>

namespace vantrel {
namespace {

using Json = nlohmann::ordered_json;

const char* StateName(GameState s) {
    switch (s) {
        case GameState::Start:
            return "Start";
        case GameState::Run:
            return "Run";
        case GameState::Over:
            return "Over";
        case GameState::Stop:
            return "Stop";
    }
    // Reached only by a value outside the enumerators; leaving out a default lets the compiler
    // warn when a new state is not handled.
    return "?";
}

// Rounded so that a dump reads well and float noise does not make two equal runs differ.
double Round(double v, double unit = 1e-4) {
    // Snaps to the nearest multiple of unit: 12.34567 becomes 12.3457 with the default, and 12.35
    // with 0.01.
    return std::round(v / unit) * unit;
}

Json Slot(const WeaponsPlatform& s, int id) {
    Json j;
    j["id"] = id;
    j["usable"] = s.isEquip;
    // The same level field feeds both entries: it is the weapon's level when the slot holds one,
    // and the level reported for the weapon in the box when there is a box.
    j["weapon"] = s.HoldsWeapon() ? Json(s.level) : Json(nullptr);
    if (s.box.Get())
        j["box"] = Json{{"boxLevel", s.boxLv}, {"weaponLevel", s.level}};
    else
        j["box"] = nullptr;
    return j;
}

Json FiringPosition(const PlayerPlatform& p, int id) {
    Json j;
    j["id"] = id;
    // This comes from the saved values, looked up by the position's board number, while the other
    // fields describe the live objects.
    j["unlocked"] = Prefs::GetBoxHaveMan(id) == 1;
    const PlayerWeapon* soldier = p.playerWeapon.Get();
    // A soldier may already exist while isCreate is still set; it counts as landed only once that
    // flag is cleared.
    j["landed"] = soldier != nullptr && !p.isCreate;
    j["weapon"] = p.HoldsWeapon() ? Json(p.level) : Json(nullptr);
    // The soldier and its fire system can each be missing, and either case reads as not firing
    // instead of null.
    const FireSystem* fire = soldier ? soldier->fireSystem.Get() : nullptr;
    j["firing"] = fire != nullptr && fire->onFrie;
    return j;
}

// Folds every other type name into "Monster", so a reader of the dump meets four possible kinds.
const char* MonsterKind(const MonsterBase& m) {
    const std::string& type = m.TypeName();
    if (type == "Zombie" || type == "Mummy" || type == "Orc") return type.c_str();
    return "Monster";
}

// Where a script taps the airdrop box: its centre on the reference screen, or null while it is
// not on the field.
Json Airdrop(engine::World& world) {
    const SpritesManager* sm = SpritesManager::instance.Get();
    const KTXMove* box = sm ? sm->ktx.Get() : nullptr;
    engine::Camera* camera = engine::Camera::Main(world);
    if (!box || !camera || !box->gameObject().activeInHierarchy()) return nullptr;
    const glm::vec3 s = camera->WorldToScreenPoint(box->transform().position());
    if (s.z <= 0.0f) return nullptr;  // behind the camera
    // Converted from window pixels to the reference screen, so the point can go into a script
    // whatever the window size.
    const glm::vec2 r = engine::ScreenToReference(world, {s.x, s.y});
    // Tenths, divided rather than multiplied so the text reads 400.7, not 400.70000000000005.
    return Json{{"screen", {std::round(r.x * 10.0) / 10.0, std::round(r.y * 10.0) / 10.0}}};
}

}  // namespace

nlohmann::ordered_json DumpState(engine::World& world) {
    Json j;
    const engine::Time& t = world.time();
    j["time"] = Round(t.time);
    j["frame"] = t.frameCount;
    j["scene"] = world.ActiveScene();
    CombineController* board = CombineController::instance.Get();
    // Without a board the state reads "Start", so this value alone does not show that a board
    // exists.
    j["gameState"] = board ? StateName(board->gameState) : "Start";
    j["timeScale"] = Round(t.timeScale);

    const GoldCount gold = Prefs::UserJB();
    std::string text;
    j["gold"] =
        Json{{"number", gold.number}, {"unit", gold.unit}, {"text", gold.ToShowString(text)}};
    j["diamonds"] = Prefs::UserZS();
    // What the counters at the top show (they may lag the saved values by a redraw).
    const CommonManager* counters = CommonManager::instance.Get();
    // Null, unlike an empty text, means that the label itself does not exist.
    const engine::ui::Text* goldLabel = counters ? counters->jinbi.Get() : nullptr;
    const engine::ui::Text* diamondLabel = counters ? counters->zhuangshi.Get() : nullptr;
    j["counters"] = Json{{"gold", goldLabel ? Json(goldLabel->text()) : Json(nullptr)},
                         {"diamonds", diamondLabel ? Json(diamondLabel->text()) : Json(nullptr)}};
    j["userLevel"] = Prefs::UserLevel();
    j["userWeaponLevel"] = Prefs::UserWeaponLevel();
    j["guide"] = Prefs::Guide();

    Json slots = Json::array();
    Json firing = Json::array();
    // With no board both arrays are still written, but empty.
    if (board) {
        const BoardLayout layout = BoardLayout::Current();
        for (const SlotId id : layout.All()) {
            // A slot the layout lists but the board lacks is skipped, so an array index is not a
            // slot number; readers should go by id, which is the number scripts use.
            if (!id.IsFiring()) {
                if (const WeaponsPlatform* s = SlotAt(*board, id))
                    slots.push_back(Slot(*s, layout.Number(id)));
            } else if (const PlayerPlatform* p = PositionAt(*board, id.index)) {
                firing.push_back(FiringPosition(*p, layout.Number(id)));
            }
        }
    }
    j["slots"] = std::move(slots);
    j["firingPositions"] = std::move(firing);

    Json hud;
    if (const GameSprite* g = GameSprite::instance.Get()) {
        hud["offeredLevel"] = g->OfferedLevel();
        std::string price;
        hud["offeredPrice"] = g->OfferedPrice().ToShowString(price);
        hud["multiplier"] = g->JBMultiple;
        // The countdown is reported only while there is a boss. Otherwise it is null, which keeps
        // a leftover bossTime out of the dump.
        hud["bossTime"] = g->bossMoster.Get() ? Json(Round(g->bossTime, 0.01)) : Json(nullptr);
    } else {
        // The same four keys as above, so readers need no special case; the multiplier falls back
        // to 1, meaning no bonus.
        hud = {{"offeredLevel", nullptr},
               {"offeredPrice", nullptr},
               {"multiplier", 1},
               {"bossTime", nullptr}};
    }
    j["hud"] = std::move(hud);

    Json monsters = Json::array();
    if (MonsterManager* mm = MonsterManager::Existing()) {
        for (const auto& ref : mm->currentMonsterList) {
            const MonsterBase* m = ref.Get();
            // The list holds handles that may have gone empty. Skipping those means the array
            // size, which ProgressLine prints as the monster count, covers only monsters that
            // still exist.
            if (!m) continue;
            const glm::vec3 p = m->transform().position();
            // Health goes out as text from str(), so a reader has to parse it before comparing
            // amounts.
            monsters.push_back(
                Json{{"kind", MonsterKind(*m)},
                     {"type", m->type == MonsterType::Boss ? "Boss" : "Normal"},
                     {"id", m->Id},
                     {"hp", m->Hp().str()},
                     {"maxHp", m->MaxHp().str()},
                     {"position", {Round(p.x, 0.01), Round(p.y, 0.01), Round(p.z, 0.01)}}});
        }
    }
    j["monsters"] = std::move(monsters);

    Json panels = Json::array();
    if (const SpritesManager* sm = SpritesManager::instance.Get())
        for (const std::string& p : sm->OpenPanels()) panels.push_back(p);
    j["panels"] = std::move(panels);
    j["airdrop"] = Airdrop(world);
    const PauseControl* pause = PauseControl::instance.Get();
    // A missing pause control counts as not paused.
    j["paused"] = pause != nullptr && pause->paused();
    const engine::PlayerChoices& c = engine::PlayerSettings::Of(world).choices();
    j["settings"] =
        Json{{"musicVolume", Round(c.musicVolume)},      {"musicMuted", c.musicMuted},
             {"effectsVolume", Round(c.effectsVolume)},  {"effectsMuted", c.effectsMuted},
             {"notifications", c.notifications},         {"quietHours", c.quietHours},
             {"quietFromMinute", c.quietFromMinute},     {"quietToMinute", c.quietToMinute},
             {"keepPlayingHidden", c.keepPlayingHidden}, {"fullscreen", c.fullscreen}};
    // A running count from the log, not the errors since the previous dump; to find new ones,
    // subtract the earlier value.
    j["errors"] = engine::log::ErrorCount();
    return j;
}

}  // namespace vantrel

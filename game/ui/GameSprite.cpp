#include "game/ui/GameSprite.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "game/board/CombineController.h"
#include "game/board/PlayerPlatform.h"
#include "game/board/WeaponsPlatform.h"
#include "game/core/CountDownManager.h"
#include "game/core/EventConfig.h"
#include "game/core/EventManager.h"
#include "game/core/GameFunc.h"
#include "game/data/GameAllData.h"
#include "game/data/Prefs.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterManager.h"
#include "game/services/AudioManager.h"
#include "game/services/GameStats.h"
#include "game/services/ServicesManager.h"
#include "game/ui/CommonManager.h"
#include "game/ui/FloatingNumbers.h"
#include "game/ui/JinBiJump.h"
#include "game/ui/JinBiPool.h"
#include "game/ui/SaleUndo.h"
#include "game/ui/SpritesManager.h"
#include "game/ui/UiLookup.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace vantrel {

engine::Ref<GameSprite> GameSprite::instance;

namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

// The anchored position of a widget, whether or not a layout pass has run yet.
glm::vec2 Anchored(engine::GameObject& obj) {
    if (auto* rect = obj.GetComponent<engine::ui::RectTransform>()) return rect->anchoredPosition;
    return glm::vec2(obj.transform().localPosition());
}

void SetAnchored(engine::GameObject& obj, glm::vec2 p) {
    if (auto* rect = obj.GetComponent<engine::ui::RectTransform>()) {
        rect->anchoredPosition = p;
        return;
    }
    const glm::vec3 local = obj.transform().localPosition();
    obj.transform().SetLocalPosition({p.x, p.y, local.z});
}

}  // namespace

GameSprite::GameSprite(const GameSprite& other)
    : engine::Component(other),
      levels(other.levels),
      buy(other.buy),
      adsJinbi(other.adsJinbi),
      icon(other.icon),
      num(other.num),
      weaponlvText(other.weaponlvText),
      levelText(other.levelText),
      timeUpFire(other.timeUpFire),
      centerLevel(other.centerLevel),
      bossHp(other.bossHp),
      jinbi(other.jinbi),
      delect(other.delect),
      jbTime(other.jbTime),
      shopAni(other.shopAni),
      JBMultiple(other.JBMultiple) {}

GameSprite::~GameSprite() = default;

void GameSprite::Awake() {
    instance = engine::Ref<GameSprite>(this);
    gameObject().DontDestroyOnLoad();
}

void GameSprite::Start() {
    EventManager::Instance().AddListener(
        EventConfig::UpgradeWeaponUpdate,
        MakeEventHandler(this,
                         static_cast<void (GameSprite::*)(const std::string&, const std::any&)>(
                             &GameSprite::UpdataLevelWeapon)));
    spritesAtlas = world().resources().Load<engine::ui::SpriteAtlas>("Sprites");
    SpritesWuqi = world().resources().Load<engine::ui::SpriteAtlas>("SpritesWuqi");
    zuanShiGouMai = &GameAllData::Instance().GetZuanShiGouMaiData();
    zuanShiQiang = &GameAllData::Instance().GetZuanShiQiangData();
    if (CommonManager* common = CommonManager::instance.Get())
        if (engine::GameObject* zs = common->zsTrans.Get()) zsTrans = zs->transform().position();

    StartAllWeaponsLevels();
    UpdataLevelWeapon();
    UpdateLevelsTexts();
    if (Prefs::Guide() == 0) ui::SetActive(ui::Child(&gameObject(), "guide1"), true);
    InvokeRepeating("FollowGold", 0.25f, 0.25f, [this] { FollowGold(); });
}

void GameSprite::LateUpdate() {
    if (world().screenSize() != labelsPlacedFor_) PlaceSlotLabels();
}

void GameSprite::FollowGold() {
    const GoldCount gold = Prefs::UserJB();
    if (gold.number != offerDrawnFor_.number || gold.unit != offerDrawnFor_.unit)
        UpdataLevelWeapon();
}

void GameSprite::OnDestroy() {
    EventManager::Instance().RemoveListener(
        EventConfig::UpgradeWeaponUpdate,
        MakeEventHandler(this,
                         static_cast<void (GameSprite::*)(const std::string&, const std::any&)>(
                             &GameSprite::UpdataLevelWeapon)));
    countBuffTimemin.reset();
    if (instance.Get() == this) instance.Reset();
}

// ---- prices

GoldCount GameSprite::BasePrice(int lv) const {
    const ZuanShiGouMai* row = GameAllData::Instance().FindZuanShiGouMai(lv);
    if (!row) return GoldCount(0.0f, 0);
    return GoldCount(static_cast<float>(row->JinBiGouMai), row->GouMaiDanWei);
}

GoldCount GameSprite::Price(int lv) const {
    const std::string stored = Prefs::GetWeaponGold(lv);
    // Prices are stored at start-up; a level never stored costs its base price.
    if (stored.empty()) return BasePrice(lv);
    return GoldCount(stored);
}

int GameSprite::OfferedLevel() const {
    return offeredLevel_;
}

GoldCount GameSprite::OfferedPrice() const {
    return Price(offeredLevel_);
}

// ---- offered weapon

void GameSprite::UpdataLevelWeapon(const std::string& /*eventName*/, const std::any& /*data*/) {
    UpdataLevelWeapon();
}

void GameSprite::UpdataLevelWeapon() {
    if (!zuanShiQiang) return;
    const int best = Prefs::UserWeaponLevel();
    const auto row = zuanShiQiang->find(best);
    if (row == zuanShiQiang->end()) {
        engine::log::Error().error("GameSprite: best weapon level {} is not in ZuanShiQiang", best);
        return;
    }
    const int start = std::max(row->second.JinBi - 1, 1);
    adsAddJinbi = Price(start);

    const int window = best < 22 ? 3 : 4;
    const int lowest = std::max(start - window + 1, 1);
    const GoldCount gold = Prefs::UserJB();
    offerDrawnFor_ = gold;
    int offered = lowest;
    for (int lv = start; lv >= lowest; --lv) {
        if (gold.CompareGoldCount(Price(lv))) {
            offered = lv;
            break;
        }
    }
    const GoldCount price = Price(offered);

    auto showOffer = [&](glm::vec4 colour) {
        if (auto* image = icon.Get(); image && SpritesWuqi) {
            const auto w = zuanShiGouMai->find(offered);
            if (w != zuanShiGouMai->end())
                image->SetSprite(*SpritesWuqi, std::to_string(w->second.TuXiang));
        }
        if (auto* label = num.Get()) {
            label->SetText(price.ToShowString(stringBuilder));
            label->SetColor(colour);
        }
        if (auto* label = weaponlvText.Get()) label->SetText(std::to_string(offered));
        offeredLevel_ = offered;
    };

    // The offer lies beside the buy button, not over it, so the buy button always shows
    // honestly what the gold covers: white and pressable, or the red price of the cheapest
    // level tested.
    const bool affordable = gold.CompareGoldCount(price);
    if (buy) buy->SetInteractable(affordable);
    showOffer(affordable ? kWhite : kRed);
    const bool offerAdvert = !affordable && BuyWeaponAdsType == 2;
    if (adsJinbi) {
        ui::SetActive(&adsJinbi->gameObject(), offerAdvert);
        if (offerAdvert)
            ui::SetChildText(&adsJinbi->gameObject(), "num",
                             (adsAddJinbi * 2.0f).ToShowString(stringBuilder));
    }
}

// ---- buying and selling

void GameSprite::BuyWeapon(const engine::ui::Text& lvstr) {
    CombineController* board = CombineController::instance.Get();
    if (!board || !board->HaveWeaponPos()) {
        engine::ui::ShowToast(world(), "Not enough space!", 1.5f);
        return;
    }
    CommonManager* common = CommonManager::instance.Get();
    if (!common) {
        engine::log::Error().error("GameSprite: buying needs the currency counters");
        return;
    }
    const std::string& text = lvstr.text();
    int lv = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), lv);
    if (ec != std::errc() || end != text.data() + text.size() || !zuanShiGouMai ||
        !zuanShiGouMai->count(lv)) {
        engine::log::Error().error("GameSprite: the buy button holds no weapon level ('{}')", text);
        return;
    }
    const GoldCount price = Price(lv);
    // The buy button stays pressable while the advert offer is shown, so the gold is
    // checked here: a purchase never takes the gold below zero.
    if (!Prefs::UserJB().CompareGoldCount(price)) {
        UpdataLevelWeapon();
        return;
    }
    if (AudioManager* audio = AudioManager::Existing()) audio->Play("buttonan");
    Prefs::SetWeaponGold(lv, price * zuanShiGouMai->at(lv).BeiShu, true);
    common->SubMoneyJB(price);
    board->CreateBox(lv, 2);
    if (FloatingNumbers* floats = FloatingNumbers::instance.Get(); floats && buy)
        floats->ShowOverWidget(FloatingNumbers::Signed('-', price), FloatingNumbers::kCost,
                               buy->gameObject(), {0.0f, 80.0f});
}

void GameSprite::SetDelect(bool isShow, int lv) {
    ui::SetActive(delect, isShow);
    goldCountWeapon = BasePrice(lv) / 10.0f;
    ui::SetChildText(delect.Get(), "num", goldCountWeapon.ToShowString(stringBuilder));
}

glm::vec3 GameSprite::SellPoint() const {
    engine::GameObject* area = delect.Get();
    if (!area) return glm::vec3(0.0f);
    glm::vec3 p = area->transform().localPosition();
    if (engine::GameObject* parent = area->transform().parent())
        p += parent->transform().localPosition();
    return p;
}

void GameSprite::DeestoryWeapon(WeaponsPlatform& weaponsPlatform) {
    const int soldLevel = weaponsPlatform.level;
    weaponsPlatform.RecycleWeapon();
    GameStats::Count(Stat::WeaponsSold);
    auto credit = std::make_shared<GoldCredit>();
    if (CommonManager* common = CommonManager::instance.Get())
        common->AddMoneyJBEffect(goldCountWeapon, SellPoint(), credit);
    // The sale is paid with the multiplier running when its coins arrive; this is the same
    // amount unless a multiplier starts or ends within that second.
    if (FloatingNumbers* floats = FloatingNumbers::instance.Get())
        if (engine::GameObject* area = delect.Get())
            floats->ShowOverWidget(
                FloatingNumbers::Signed('+', goldCountWeapon * static_cast<float>(JBMultiple)),
                FloatingNumbers::kGain, *area, {0.0f, 90.0f});
    if (SaleUndo* undo = SaleUndo::instance.Get())
        undo->Sold(weaponsPlatform.nameId, soldLevel, std::move(credit));
}

void GameSprite::AdsBuyWeaponJB() {
    ServicesManager* ads = ServicesManager::instance.Get();
    if (!ads || BuyWeaponAdsType != 2) return;
    BuyWeaponAdsType = 0;
    Invoke("ResatAdsBuyWeapon", 15.0f, [this] { ResatAdsBuyWeapon(); });
    const engine::Ref<GameSprite> self(this);
    ads->ShowAdmobRewarded(
        "AdsBuyWeaponJB",
        [self] {
            GameSprite* hud = self.Get();
            if (!hud) return;
            if (CommonManager* common = CommonManager::instance.Get())
                common->AddMoneyJBEffect(hud->adsAddJinbi * 2.0f, hud->SellPoint());
            hud->BuyWeaponAdsType = 2;
        },
        // No advert came: the offer stays open, with no wait.
        [self] {
            GameSprite* hud = self.Get();
            if (!hud) return;
            hud->CancelInvoke("ResatAdsBuyWeapon");
            hud->BuyWeaponAdsType = 2;
            hud->UpdataLevelWeapon();
        });
    UpdataLevelWeapon();
}

void GameSprite::ResatAdsBuyWeapon() {
    BuyWeaponAdsType = 2;
    UpdataLevelWeapon();
}

// ---- slot labels

void GameSprite::PlaceSlotLabels() {
    CombineController* board = CombineController::instance.Get();
    engine::Camera* cam = engine::Camera::Main(world());
    if (!board || !cam || levelsTrans.size() < 17) return;
    labelsPlacedFor_ = world().screenSize();
    const glm::vec2 screen(labelsPlacedFor_);
    auto place = [&](const engine::ObjectRef& ref, const WeaponsPlatform* slot, float up) {
        engine::GameObject* label = ref.Get();
        if (!label || !slot) return;
        const glm::vec3 s =
            cam->WorldToScreenPoint(slot->transform().position() + glm::vec3(0.0f, up, 0.0f));
        const glm::vec3 c = GameFunc::CanvasPointLeftFromScreen({s.x, s.y}, screen);
        SetAnchored(*label, {c.x, c.y});
    };
    for (size_t k = 0; k < board->weaponsPlatforms.size() && k < 10; ++k)
        place(levelsTrans[k], board->weaponsPlatforms[k].Get(), 1.5f);
    for (size_t k = 0; k < board->playerPlatforms.size() && k < 7; ++k)
        place(levelsTrans[10 + k], board->playerPlatforms[k].Get(), 2.0f);
}

void GameSprite::StartAllWeaponsLevels() {
    CombineController* board = CombineController::instance.Get();
    engine::GameObject* root = levels.Get();
    if (!board || !root) return;
    levelsTrans.assign(17, engine::ObjectRef());
    for (size_t k = 0; k < board->weaponsPlatforms.size() && k < 10; ++k) {
        WeaponsPlatform* slot = board->weaponsPlatforms[k].Get();
        engine::GameObject* label = ui::Child(root, std::to_string(k + 1));
        if (!slot || !label) continue;
        levelsTrans[k] = label->ref();
        label->SetActive(slot->isHave);
        if (slot->isHave) ui::SetChildText(label, "Text", std::to_string(slot->level));
    }
    for (size_t k = 0; k < board->playerPlatforms.size() && k < 7; ++k) {
        PlayerPlatform* pos = board->playerPlatforms[k].Get();
        const int id = static_cast<int>(k) + 11;
        engine::GameObject* label = ui::Child(root, std::to_string(id));
        if (!pos || !label) continue;
        levelsTrans[10 + k] = label->ref();
        if (Prefs::GetBoxHaveMan(id) != 1) continue;
        ui::SetActive(ui::Child(label, "luck"), false);
        ui::SetActive(ui::Child(label, "no"), !pos->isHave);
        ui::SetActive(ui::Child(label, "lv"), pos->isHave);
        if (pos->isHave) ui::SetChildText(label, "lv/Text", std::to_string(pos->level));
    }
    PlaceSlotLabels();
}

void GameSprite::UpdataWeaponsLevels(int idx, int lv, bool isshow) {
    if (idx < 1 || idx > 17) return;
    engine::GameObject* label = static_cast<size_t>(idx - 1) < levelsTrans.size()
                                    ? levelsTrans[static_cast<size_t>(idx - 1)].Get()
                                    : nullptr;
    if (!label) label = ui::Child(levels.Get(), std::to_string(idx));
    if (!label) return;
    if (idx <= 10) {
        label->SetActive(isshow);
        ui::SetChildText(label, "Text", std::to_string(lv));
        return;
    }
    if (Prefs::GetBoxHaveMan(idx) != 1) return;
    ui::SetActive(ui::Child(label, "luck"), false);
    ui::SetActive(ui::Child(label, "no"), !isshow);
    ui::SetActive(ui::Child(label, "lv"), isshow);
    if (isshow) ui::SetChildText(label, "lv/Text", std::to_string(lv));
}

// ---- level strip and boss

void GameSprite::UpdateLevelsTexts() {
    const int v = Prefs::UserLevel();
    bossMoster.Reset();
    CancelInvoke("CloseLevel");
    CancelInvoke("BossHpTIme");

    engine::GameObject* strip = levelText.Get();
    if (auto* fill = ui::ChildComponent<engine::ui::Image>(strip, "fill"))
        fill->SetFillAmount(v % 5 != 0 ? static_cast<float>(v % 5 - 1) * 0.22f : 1.0f);
    engine::GameObject* guang = ui::Child(strip, "guang");
    auto markAt = [&](int i) {
        engine::GameObject* child = ui::Child(strip, std::to_string(i));
        if (guang && child) SetAnchored(*guang, Anchored(*child) - glm::vec2(0.8f, 0.0f));
    };
    for (int i = 1; i <= 5; ++i) {
        ui::SetChildText(strip, std::to_string(i) + "/num",
                         std::to_string(v - ((v - 1) % 5) + i - 1));
        if (i == v % 5) markAt(i);
    }
    ui::SetActive(ui::Child(&gameObject(), "center/bossOver"), false);
    if (v % 5 != 0) {
        ui::SetActive(bossHp, false);
        ui::SetActive(ui::Child(&gameObject(), "center/level"), true);
        if (auto* label = centerLevel.Get()) label->SetText(fmt::format("LEVEL: {}", v));
    } else {
        markAt(5);
        ui::SetActive(ui::Child(&gameObject(), "center/boss"), true);
        InvokeRepeating("BossHpTIme", 2.0f, 0.05f, [this] { BossHpTIme(); });
        if (AudioManager* audio = AudioManager::Existing()) audio->Play("bossCome");
    }
    Invoke("CloseLevel", 2.0f, [this] { CloseLevel(); });
}

void GameSprite::ShowLevelWon(int level, float sec) {
    engine::GameObject* banner = ui::Child(&gameObject(), "center/won");
    if (!banner) return;
    ui::SetChildText(
        banner, "Text",
        level % 5 == 0 ? std::string("BOSS DEFEATED!") : fmt::format("LEVEL {} CLEAR!", level));
    banner->SetActive(true);
    banner->transform().SetLocalScale(glm::vec3(0.6f));
    engine::tween::ScaleBy(banner->transform(), glm::vec3(0.4f), 0.25f)
        .SetEase(engine::tween::Ease::OutBack);
    Invoke("CloseWon", sec,
           [this] { ui::SetActive(ui::Child(&gameObject(), "center/won"), false); });
}

void GameSprite::CloseLevel() {
    ui::SetActive(ui::Child(&gameObject(), "center/boss"), false);
    ui::SetActive(ui::Child(&gameObject(), "center/level"), false);
}

void GameSprite::BossHpTIme() {
    MonsterBase* boss = bossMoster.Get();
    // A dead boss stops its clock: its pooled body outlives it, and the level is then won
    // or lost on the rest of its wave like any other.
    if (boss && boss->state == MonsterState::Die) {
        CancelInvoke("BossHpTIme");
        if (engine::GameObject* bar = bossHp.Get())
            if (auto* slider = bar->GetComponentInChildren<engine::ui::Slider>(true))
                slider->SetValue(0.0f, false);
        return;
    }
    bossTime -= 0.05f;
    if (boss) {
        engine::GameObject* bar = bossHp.Get();
        if (bar) {
            if (auto* slider = bar->GetComponentInChildren<engine::ui::Slider>(true)) {
                const double maxHp = boss->MaxHp().convert_to<double>();
                slider->SetValue(maxHp > 0.0
                                     ? static_cast<float>(boss->Hp().convert_to<double>() / maxHp)
                                     : 0.0f,
                                 false);
            }
            const int whole = static_cast<int>(bossTime);
            ui::SetChildText(bar, "time", fmt::format("{}: {}", whole / 60, whole % 60));
        }
        if (bossTime < 0.0f) {
            CancelInvoke("BossHpTIme");
            if (CombineController* board = CombineController::instance.Get()) board->GameOver(1);
            engine::GameObject* over = ui::Child(&gameObject(), "center/bossOver");
            // Said before the speed-up offer opens, so the lost levels are no surprise.
            ui::SetChildText(over, "back", fmt::format("Back to level {}", Prefs::UserLevel()));
            ui::SetActive(over, true);
        }
        return;
    }
    MonsterManager* monsters = MonsterManager::Existing();
    if (!monsters) return;
    MonsterBase* found = nullptr;
    monsters->ForEachLive([&](MonsterBase& m) {
        if (!found && m.type == MonsterType::Boss) found = &m;
    });
    if (!found) return;
    const auto config = monsters->bossDictionary.find(found->Id);
    if (config == monsters->bossDictionary.end()) {
        engine::log::Error().error("GameSprite: boss {} has no BossInfo row", found->Id);
        return;
    }
    ui::SetActive(bossHp, true);
    bossMoster = engine::Ref<MonsterBase>(found);
    bossTime = static_cast<float>(config->second.Time);
}

// ---- rewards

void GameSprite::CreateJinBi(glm::vec3 pos) {
    JinBiPool* pool = JinBiPool::instance.Get();
    if (!pool) return;
    const bool multiplierShown = jbTime && jbTime->gameObject().activeSelf();
    for (int i = 0; i < (multiplierShown ? 3 : 1); ++i) {
        engine::GameObject* coin = pool->GetMonster();
        if (!coin) return;
        coin->transform().SetPosition(pos);
        if (auto* jump = coin->GetComponent<JinBiJump>()) {
            if (multiplierShown)
                jump->InitPoolRand();
            else
                jump->InitPool();
        }
    }
}

void GameSprite::KillBossRewards(int type, glm::vec3 pos) {
    killBoss = type;
    JinBiPool* pool = JinBiPool::instance.Get();
    if (!pool) return;
    for (int i = 0; i < 10; ++i) {
        engine::GameObject* coin = pool->GetMonster();
        if (!coin) return;
        coin->transform().SetPosition(pos);
        if (auto* jump = coin->GetComponent<JinBiJump>()) jump->InitPoolRand();
    }
}

void GameSprite::CreateZS() {
    engine::GameObject* from = ui::Child(&gameObject(), "left/5");
    engine::GameObject* templ = jinbi.Get();
    if (from && templ) {
        const glm::vec3 start = from->transform().position();
        for (int i = 0; i < 10; ++i) {
            engine::GameObject* diamond = world().Instantiate(*templ, &gameObject());
            if (auto* image = diamond->GetComponent<engine::ui::Image>(); image && spritesAtlas)
                image->SetSprite(*spritesAtlas, "m_zuanshi");
            diamond->SetActive(true);
            diamond->transform().SetPosition(start);
            diamond->transform().SetLocalScale(glm::vec3(0.7f));
            const float x = static_cast<float>(world().random().Range(-100, 100));
            const float y = static_cast<float>(world().random().Range(-100, 100));
            const engine::ObjectRef ref = diamond->ref();
            engine::tween::MakeSequence()
                .Append(engine::tween::LocalMoveBy(diamond->transform(), {x, y, 0.0f}, 0.5f))
                .Append(engine::tween::Move(diamond->transform(), zsTrans, 0.5f)
                            .SetEase(engine::tween::Ease::InQuad))
                .SetTarget(*diamond)
                .OnComplete([ref] {
                    if (engine::GameObject* d = ref.Get()) d->world().Destroy(d);
                });
        }
    }
    Invoke("ZSRewards", 1.0f, [this] {
        if (CommonManager* common = CommonManager::instance.Get()) common->AddMoneyZS(killBoss);
        if (AudioManager* audio = AudioManager::Existing()) audio->Play("jinbiGet");
    });
}

void GameSprite::InitJBMultiple(int number) {
    JBMultiple = number;
    if (auto* label = jbTime.Get()) {
        label->SetText("Earnings X " + std::to_string(number));
        label->gameObject().SetActive(true);
    }
    // A second multiplier does not move the first one's end: the earlier end resets both.
    Invoke("JBTimeOver", 60.0f, [this] { JBTimeOver(); });
}

void GameSprite::JBTimeOver() {
    if (auto* label = jbTime.Get()) label->gameObject().SetActive(false);
    JBMultiple = 1;
}

// ---- fire speed-up countdown

void GameSprite::InitChallengeTime(int time) {
    countBuffTimemin.reset();
    countBuffTimemin = std::make_unique<CountDownManager>(
        time, TimeFormat::ZMD_H_M_S, MakeTimeCallBack(this, &GameSprite::ChallengeTimeOver),
        timeUpFire);
    countBuffTimemin->RegisterTriggerTime(1.0f);
}

void GameSprite::ChallengeTimeOver() {
    if (auto* label = timeUpFire.Get()) label->SetText("");
    if (CombineController* board = CombineController::instance.Get()) board->FireSpeedUpOver();
}

// ---- scene run, tutorial and buttons

void GameSprite::SetSceneRun(bool isShow) {
    ui::SetActive(levels, isShow);
    ui::SetActive(ui::Child(&gameObject(), "dowm"), isShow);
}

void GameSprite::GuideClick() {
    ui::SetActive(ui::Child(&gameObject(), "guide1"), false);
    if (Prefs::Guide() != 0) return;
    Prefs::SetGuide(1);
    CombineController* board = CombineController::instance.Get();
    if (!board || board->weaponsPlatforms.size() < 3) return;
    if (WeaponsPlatform* slot = board->weaponsPlatforms[2].Get();
        slot && !slot->isHave && !slot->box)
        slot->CreateWeapon(1);
}

namespace {
void StopAttention(const engine::Ref<engine::Animator>& ani) {
    if (engine::Animator* a = ani.Get()) {
        a->SetEnabled(false);
        a->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}
}  // namespace

void GameSprite::ShowArsenal() {
    StopAttention(shopAni);
    if (SpritesManager* panels = SpritesManager::instance.Get()) panels->Arsenal();
}

void GameSprite::ShowStore(const engine::Ref<engine::Animator>& ani) {
    StopAttention(ani);
    if (SpritesManager* panels = SpritesManager::instance.Get()) panels->Store();
}

void GameSprite::UpFire() {
    if (SpritesManager* panels = SpritesManager::instance.Get()) panels->UpFire(false);
}

void GameSprite::CheckIn(engine::GameObject& obj) {
    obj.SetActive(false);
    if (SpritesManager* panels = SpritesManager::instance.Get()) panels->CheckIn();
}

void GameSprite::PushSprite() {
    if (SpritesManager* panels = SpritesManager::instance.Get()) panels->PushSprite();
}

void GameSprite::LuckClick() {
    if (SpritesManager* panels = SpritesManager::instance.Get()) panels->Lucky();
}

}  // namespace vantrel

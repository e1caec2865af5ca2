/*
 * Changes the stored gold and diamonds and keeps their counters in step. Gold may be stored before
 * it is shown: shownGold_ holds the figure on screen, and FollowGold walks it towards the stored
 * amount, while UpdateMoney jumps there and tells listeners. The reward effects send icons to a
 * counter and credit the amount one second later through the same add methods. The cover fades for
 * scene changes run apart from the money.
 */
#include "game/ui/CommonManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventConfig.h"
#include "game/core/EventManager.h"
#include "game/core/GameFunc.h"
#include "game/data/Prefs.h"
#include "game/services/AudioManager.h"
#include "game/services/GameStats.h"
#include "game/services/ServicesManager.h"
#include "game/ui/FloatingNumbers.h"
#include "game/ui/GameSprite.h"
#include "game/ui/SpritesManager.h"
#include "game/ui/TipsSprite1.h"
#include "game/ui/UiLinks.h"
#include "game/ui/UiLookup.h"

namespace vantrel {

engine::WorldInstance<CommonManager> CommonManager::instance;

namespace tw = engine::tween;

void CommonManager::Awake() {
    instance = engine::Ref<CommonManager>(this);
    InstallUiLinks(world());
}

void CommonManager::Start() {
    // The game starts covered until the first level calls ShowScene.
    if (JumpScene) {
        JumpScene->gameObject().SetActive(true);
        JumpScene->SetAlpha(1.0f);
    }
    UpdateMoney();
    InvokeRepeating("FollowGold", kFollowSec, kFollowSec, [this] { FollowGold(); });
    if (auto* label = zhuangshi.Get()) label->SetText(std::to_string(Prefs::UserZS()));
    if (ServicesManager* ads = ServicesManager::instance.Get())
        if (auto* field = gameObject().Find("InputField"))
            if (auto* text = field->GetComponentInChildren<engine::ui::Text>(true))
                text->SetText(ads->advertisingID);
}

void CommonManager::OnDestroy() {
    // Clears the shared instance only if it is still this one, so a manager that has taken over
    // stays registered.
    if (instance.Get() == this) instance.Reset();
}

GoldCount CommonManager::AddMoneyJB(float number, int unit, bool isShow) {
    const GameSprite* hud = GameSprite::instance.Get();
    // Without a HUD the multiplier is 1. With a multiplier of 3, a gain of 5 credits 15.
    const float multiple = static_cast<float>(hud ? hud->JBMultiple : 1);
    const GoldCount gain = GoldCount(number, unit) * multiple;
    // The purse holds back amounts too small to register in the stored total, so the stored gold
    // may not rise by the full gain at once. Statistics and the return value use the full gain.
    Prefs::SetUserJB(purse_.Add(Prefs::UserJB(), gain));
    GameStats::AddGoldEarned(gain);
    // When not shown, the figure lags behind the stored gold until FollowGold or MoneyJBEffect
    // catches up.
    if (isShow) UpdateMoney();
    return gain;
}

// Costs aren't multiplied, and the figure is redrawn at once.
void CommonManager::SubMoneyJB(float number, int unit) {
    Prefs::SetUserJB(purse_.Sub(Prefs::UserJB(), GoldCount(number, unit)));
    UpdateMoney();
}

// A negative number spends. The balance isn't tested here, so the caller does that first, as the
// arsenal does.
void CommonManager::AddMoneyZS(int number) {
    Prefs::SetUserZS(Prefs::UserZS() + number);
    if (auto* label = zhuangshi.Get()) label->SetText(std::to_string(Prefs::UserZS()));
    if (engine::GameObject* counter = zsTrans.Get())
        tw::ShakeScale(counter->transform(), 0.2f, 0.5f, 10, 90.0f, true);
}

void CommonManager::DrawGold(const GoldCount& amount) {
    // Recorded even when there is no label, so the walk in FollowGold still makes progress.
    shownGold_ = amount;
    auto* label = jinbi.Get();
    if (!label) return;
    amount.ToShowString(stringBuilder);
    // Unchanged text keeps its texture.
    if (label->text() != stringBuilder) label->SetText(stringBuilder);
}

void CommonManager::UpdateMoney() {
    DrawGold(Prefs::UserJB());
    // The 0 stands for no particular level: this event reports a gold redraw, while a weapon
    // purchase sends its own level.
    EventManager::Instance().DispatchEvent(EventConfig::UpgradeWeaponUpdate, std::any(0));
}

// Draws through DrawGold and not UpdateMoney, so the steps of the walk don't raise
// UpgradeWeaponUpdate.
void CommonManager::FollowGold() {
    const GoldCount gold = Prefs::UserJB();
    const GoldCount gap = gold - shownGold_;
    // Spending is drawn at once by its redraw; only a rise is walked.
    if (gap.number <= 0.0f) {
        DrawGold(gold);
        return;
    }
    // Half the gap per step, the last few per mille at once.
    const GoldCount half = shownGold_ + gap * 0.5f;
    // From 0 towards 1000 the figure goes 500, 750, 875 and so on up to about 996. The next half
    // step would be about 998, above the limit of 997, so the full 1000 is drawn. Without this
    // limit the halving would creep on.
    if ((gold * 0.997f).CompareGoldCount(half))
        DrawGold(half);
    else
        DrawGold(gold);
}

void CommonManager::MoneyJBEffect() {
    // Measured before UpdateMoney, which sets the shown gold to the stored gold and would leave a
    // difference of zero.
    const GoldCount arrived = Prefs::UserJB() - shownGold_;
    UpdateMoney();
    if (arrived.number > 0.0f)
        if (FloatingNumbers* floats = FloatingNumbers::instance.Get())
            if (engine::GameObject* counter = jinbiTrans.Get())
                floats->ShowOverWidget(FloatingNumbers::Signed('+', arrived),
                                       FloatingNumbers::kGain, *counter, {150.0f, -10.0f});
    engine::GameObject* counter = jinbiTrans.Get();
    if (!counter) return;
    // A shake cut short can leave the counter at an odd size, so the next one starts again from 1.
    counter->transform().SetLocalScale(glm::vec3(1.0f));
    // The shake it replaces is ended: a paused one is never resumed and would pile up.
    tw::KillTweensOf(*counter);
    tw::ShakeScale(counter->transform(), 0.2f, 0.4f, 10, 90.0f, true);
}

namespace {

// Ten copies of a counter's "icon" that scatter from `from` and fly into the counter; each
// copy destroys itself on arrival.
void FlyIcons(CommonManager& owner, engine::GameObject& counter, glm::vec2 from, int spread,
              float flightSec) {
    // Without an icon there is no flight, but the callers credit the amount all the same, as their
    // timers don't depend on it.
    engine::GameObject* iconTemplate = counter.Find("icon");
    if (!iconTemplate) return;
    engine::World& world = owner.world();
    // Read once, so the icons fly to where the counter stood at the start.
    const glm::vec3 target = counter.transform().position();
    for (int i = 0; i < 10; ++i) {
        engine::GameObject* copy = world.Instantiate(*iconTemplate, &owner.gameObject());
        copy->SetActive(true);
        if (auto* rect = copy->GetComponent<engine::ui::RectTransform>())
            rect->anchoredPosition = from;
        copy->transform().SetLocalPosition({from.x, from.y, 0.0f});
        copy->transform().SetLocalScale(glm::vec3(1.5f));
        const float x = static_cast<float>(world.random().Range(-spread, spread));
        const float y = static_cast<float>(world.random().Range(-spread, spread));
        const engine::ObjectRef ref = copy->ref();
        // Scatter and flight take 0.3 s plus flightSec: 0.7 s for gold and 0.8 s for diamonds,
        // both done before the credit at 1 s. Longer flights would land after the figure had
        // changed.
        tw::MakeSequence()
            .Append(
                tw::LocalMoveBy(copy->transform(), {x, y, 0.0f}, 0.3f).SetEase(tw::Ease::OutBack))
            .Append(tw::Move(copy->transform(), target, flightSec).SetEase(tw::Ease::InQuad))
            .SetTarget(*copy)
            .OnComplete([ref] {
                if (engine::GameObject* o = ref.Get()) o->world().Destroy(o);
            });
    }
}

}  // namespace

// The optional credit is shared with the caller, who can cancel until the timer fires and read
// afterwards what was paid.
void CommonManager::AddMoneyJBEffect(GoldCount goldCount, glm::vec3 v,
                                     std::shared_ptr<GoldCredit> credit) {
    if (engine::GameObject* counter = jinbiTrans.Get())
        FlyIcons(*this, *counter, {v.x, v.y}, 200, 0.4f);
    // Credited at the end, so the multiplier of that moment applies.
    Invoke("JBEffectEnd", 1.0f, [this, goldCount, credit] {
        // A cancelled flight ends here without sound, credit or redraw; its icons have flown
        // regardless.
        if (credit && credit->cancelled) return;
        if (AudioManager* audio = AudioManager::Existing()) audio->PlayGoldGet("jinbiGet");
        // Added without a redraw, so that MoneyJBEffect below still finds the gap between shown
        // and stored gold and can float it over the counter.
        const GoldCount gain = AddMoneyJB(goldCount, false);
        if (credit) {
            credit->landed = true;
            credit->credited = gain;
        }
        MoneyJBEffect();
    });
}

void CommonManager::AddMoneyZSEffect(int number) {
    if (engine::GameObject* counter = zsTrans.Get())
        FlyIcons(*this, *counter, {0.0f, 0.0f}, 200, 0.5f);
    // Until this fires the stored diamonds are unchanged, so code reading them right after the
    // call sees the old balance.
    Invoke("ZSEffectEnd", 1.0f, [this, number] {
        AddMoneyZS(number);
        if (AudioManager* audio = AudioManager::Existing()) audio->Play("jinbiGet");
    });
}

void CommonManager::CreateTips1(const std::string& title, const std::string& spriteName,
                                const std::string& content) {
    engine::GameObject* templ = tips1.Get();
    // Without a template no tip appears.
    if (!templ) return;
    engine::GameObject* tip = world().Instantiate(*templ, &gameObject());
    tip->transform().SetAsFirstSibling();
    tip->SetActive(true);
    tip->transform().SetLocalScale(glm::vec3(1.0f));
    tip->transform().SetLocalPosition(glm::vec3(0.0f));
    if (auto* rect = tip->GetComponent<engine::ui::RectTransform>())
        rect->anchoredPosition = glm::vec2(0.0f);
    if (auto* sprite = tip->GetComponent<TipsSprite1>()) sprite->Show(title, spriteName, content);
}

void CommonManager::ShowScene() {
    engine::ui::Image* cover = JumpScene.Get();
    if (!cover) return;
    tw::Fade(
        *cover, [cover] { return cover->alpha(); }, [cover](float a) { cover->SetAlpha(a); }, 0.0f,
        0.5f);
    // The delay equals the fade time. A shorter one would switch the cover off while it is still
    // visible.
    Invoke("CloseJump", 0.5f, [this] { CloseJump(); });
}

void CommonManager::GameOverScene() {
    engine::ui::Image* cover = JumpScene.Get();
    if (!cover) return;
    // CloseJump may have switched the cover off, so it is activated before fading in. It then
    // stays opaque until ShowScene lifts it.
    cover->gameObject().SetActive(true);
    tw::Fade(
        *cover, [cover] { return cover->alpha(); }, [cover](float a) { cover->SetAlpha(a); }, 1.0f,
        0.5f);
}

void CommonManager::CloseJump() {
    if (engine::ui::Image* cover = JumpScene.Get()) cover->gameObject().SetActive(false);
}

void CommonManager::ShowStore() {
    if (SpritesManager* panels = SpritesManager::instance.Get()) panels->Store();
}

void CommonManager::TestAddMoneyJB(const std::string& str) {
    const std::vector<int> parts = GameFunc::getIntListWithChar(str, "q");
    // Text such as "25q3" splits at the q into number 25 and unit 3. With fewer than two parts
    // nothing is added.
    if (parts.size() >= 2) AddMoneyJB(static_cast<float>(parts[0]), parts[1], true);
}

}  // namespace vantrel

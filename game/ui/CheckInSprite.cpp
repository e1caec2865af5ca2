/*
 * Pays one daily reward and draws the seven-day row. The number of claimed days and the time of
 * the last claim live in Prefs; daycount is this panel's working copy. Both buttons end in Claim,
 * the advert one only after its advert has paid, and Claim tests the stored values again before it
 * pays, records the claim and closes the panel.
 */
#include "game/ui/CheckInSprite.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/DateTimeTicks.h"
#include "game/core/GameFunc.h"
#include "game/data/Prefs.h"
#include "game/ui/CommonManager.h"
#include "game/ui/RewardPanelParts.h"

#include <string>

namespace vantrel {

void CheckInSprite::Awake() {
    const engine::Ref<CheckInSprite> self(this);
    // Binds a button to a member function through a Ref, so a click after the panel is gone does
    // nothing. A button that isn't set is skipped.
    auto wire = [&self](const engine::Ref<engine::ui::Button>& button,
                        void (CheckInSprite::*fn)()) {
        if (engine::ui::Button* b = button.Get())
            b->onClick.AddListener([self, fn] {
                if (CheckInSprite* panel = self.Get()) (panel->*fn)();
            });
    };
    wire(getButton, &CheckInSprite::Get);
    wire(adsButton, &CheckInSprite::ADSGet);
    wire(closeButton, &CheckInSprite::CloseWindows);
}

void CheckInSprite::Start() {
    daycount = Prefs::CheckInCount();
    ShowDays();
    PopIn(window.Get());
}

bool CheckInSprite::ClaimDue(int64_t lastClaimTicks, int64_t nowTicks) {
    constexpr int64_t kTicksPerDay = kTicksPerSecond * 60 * 60 * 24;
    // Whole division turns ticks into day numbers, so the calendar day counts and not 24 elapsed
    // hours: a claim at 23:59 is followed by a due one at 00:00.
    return nowTicks / kTicksPerDay > lastClaimTicks / kTicksPerDay;
}

// The day-left test also keeps Claim's index inside the reward array.
bool CheckInSprite::CanClaim(int claimed) const {
    return HasDayLeft(claimed) && ClaimDue(Prefs::CheckInOldLoginTime(), GameFunc::NowTicks());
}

void CheckInSprite::ShowDays() {
    if (engine::GameObject* days = dayReward.Get()) {
        for (int i = 1; i <= static_cast<int>(reward.size()); ++i) {
            engine::GameObject* day = days->Find(std::to_string(i));
            if (!day) continue;
            const bool ticked = i <= daycount;
            if (engine::GameObject* r = day->Find("reward")) r->SetActive(!ticked);
            if (engine::GameObject* gou = day->Find("gou")) gou->SetActive(ticked);
        }
    }
    // With 2 days claimed and one due, day 3 is marked. Once it is claimed the count is 3 and
    // nothing is due, so the mark stays on day 3.
    const bool due = CanClaim(daycount);
    // Today: the day to claim, or the day claimed today.
    const int today = due ? daycount + 1 : daycount;
    if (engine::GameObject* days = dayReward.Get())
        for (int i = 1; i <= static_cast<int>(reward.size()); ++i)
            if (engine::GameObject* day = days->Find(std::to_string(i)))
                if (engine::GameObject* mark = day->Find("today")) mark->SetActive(i == today);
    if (engine::ui::Button* b = getButton.Get()) b->gameObject().SetActive(due);
    if (engine::ui::Button* b = adsButton.Get()) b->gameObject().SetActive(due);
    if (engine::GameObject* done = allClaimed.Get()) {
        done->SetActive(!due);
        if (auto* label = done->GetComponent<engine::ui::Text>())
            label->SetText(HasDayLeft(daycount) ? "COME BACK TOMORROW" : "ALL SEVEN DAYS CLAIMED");
    }
}

void CheckInSprite::Get() {
    Claim(1);
}

void CheckInSprite::ADSGet() {
    if (claimed_ || gameObject().destroyRequested()) return;
    // Avoids playing an advert that could pay nothing. Claim repeats the test afterwards, because
    // the state may have changed while the advert ran.
    if (!CanClaim(Prefs::CheckInCount())) return;
    const engine::Ref<CheckInSprite> self(this);
    ShowRewardAdvert("CheckIn", [self] {
        if (CheckInSprite* panel = self.Get()) panel->Claim(2);
    });
}

void CheckInSprite::CloseWindows() {
    // Keeps a second close from asking for another interstitial.
    if (gameObject().destroyRequested()) return;
    Destroy(&gameObject());
    ShowCloseInterstitial();
}

void CheckInSprite::Claim(int times) {
    if (claimed_ || gameObject().destroyRequested()) return;
    // The stored count, not the one read at opening: a second check-in panel may have paid.
    daycount = Prefs::CheckInCount();
    if (!CanClaim(daycount)) {
        ShowDays();
        return;
    }
    // Set before paying, so a late advert callback or a second press can't pay again from this
    // panel.
    claimed_ = true;
    // The count of claimed days is also the zero-based index of the next one: with 2 claimed,
    // reward[2] is 10, and the advert makes it 20.
    const int diamonds = reward[static_cast<size_t>(daycount)] * times;
    // The effect credits the diamonds a second later from the manager, so this panel can close at
    // once. Without a manager they are stored directly.
    if (CommonManager* common = CommonManager::instance.Get())
        common->AddMoneyZSEffect(diamonds);
    else
        Prefs::SetUserZS(Prefs::UserZS() + diamonds);
    // The time blocks another claim today and the count moves on to the next day; both are needed.
    Prefs::SetCheckInOldLoginTime(GameFunc::NowTicks());
    Prefs::SetCheckInCount(daycount + 1);
    CloseWindows();
}

}  // namespace vantrel

/*
 * Drives the store, fire speed-up and position unlock panels inside a started game, clicking their
 * buttons through the event system and then reading saved values, board state, toasts and
 * analytics. The fixture builds the world with a scripted advert network and a recording analytics
 * client, then starts the game and adds the advert service. Nothing moves unless a test runs
 * frames, so each check follows a click and a chosen stretch of simulated time. Advert tests note
 * how many adverts were shown before the click, because the helper that plays one compares against
 * that number.
 */
#include "content/Content.h"
#include "content/panels/StorePanels.h"
#include "engine/ads/FakeAdNetwork.h"
#include "engine/analytics/Analytics.h"
#include "engine/analytics/ServiceSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/FakeWebClient.h"
#include "engine/net/WebSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "game/board/BoardLayout.h"
#include "game/board/BoardSlots.h"
#include "game/board/CombineController.h"
#include "game/board/PlayerPlatform.h"
#include "game/board/PlayerWeapon.h"
#include "game/core/GameFunc.h"
#include "game/data/Prefs.h"
#include "game/services/ServicesManager.h"
#include "game/services/UrlController.h"
#include "game/ui/FireSpirte.h"
#include "game/ui/GameSprite.h"
#include "game/ui/SpritesManager.h"
#include "game/ui/StoreSprite.h"
#include "game/ui/UnlockPlayerSprite.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// Every run advances the world by this fixed step, so the timings in the tests come out the same
// on any machine.
constexpr float kFrame = 1.0f / 45.0f;
using engine::GameObject;

// The game started as the app starts it (tutorial done), with the advert service on a test
// network whose rewarded units always fill, and the analytics client recording.
class StorePanels : public ::testing::Test {
  protected:
    // The order matters: the systems come first, then the content, then the saved tutorial step,
    // and only then the game start. The advert service joins last, once the first level scene has
    // passed.
    void SetUp() override {
        world.AddSystem<engine::ServiceConfig>(engine::ServiceSettings{});
        world.AddSystem<engine::WebSystem>(std::make_unique<engine::FakeWebClient>());
        auto recording = std::make_unique<engine::RecordingAnalytics>();
        // Taken before the move below hands the object to the world; afterwards the local
        // unique_ptr is empty.
        analytics = recording.get();
        world.AddSystem<engine::AnalyticsSystem>(std::move(recording));
        auto fake = std::make_unique<engine::FakeAdNetwork>();
        ads = fake.get();
        // These are the same three ids the service receives further down, two as its rewarded list
        // and one as its separate rewarded unit. A unit id added there needs an answer here too.
        for (const char* unit : {"r1", "r2", "r3"})
            ads->SetAnswer(unit, engine::FakeAdNetwork::Answer::Fill);
        world.AddSystem<engine::AdSystem>(world, std::move(fake));
        content::RegisterContent(world);
        Prefs::SetGuide(3);
        content::StartGame(world);
        Run(1.5f);  // past the first level scene
        world.Build([&] {
            GameObject* url = world.CreateObject("Url");
            // Both service objects are marked to outlive a scene change, so a level load during a
            // test does not take them away.
            url->DontDestroyOnLoad();
            url->AddComponent<UrlController>()->FirebaseInitOver = true;
            GameObject* adsObj = world.CreateObject("Ads");
            adsObj->DontDestroyOnLoad();
            auto* service = adsObj->AddComponent<ServicesManager>();
            // The ids are filled in straight after the component is added, well ahead of the load
            // that comes 0.5 s after its start.
            service->interstitialIDIos = {"i0", "i1", "i2"};
            service->rewardedVideoAdsIDIos = {"r1", "r2"};
            service->admobRewardedIos = "r3";
        });
        Run(0.7f);  // the service loads its adverts 0.5 s after it starts
    }

    void Run(float seconds) {
        // Time is rounded up to whole frames: Run(0.1f) takes 5 steps, about 0.111 s. The small
        // tolerance absorbs float error in the running sum, so Run(kFrame) is exactly one step and
        // not two.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) world.Step(kFrame);
    }
    SpritesManager& panels() { return *SpritesManager::instance.Get(); }
    CombineController& board() { return *CombineController::instance.Get(); }

    template <class T>
    T* Open() {
        // Looks only at the direct children of the panel manager and skips those already marked
        // for destruction, since a closed panel can still hang there until its frame ends. With
        // several matches the last child wins; with none the result is null.
        T* found = nullptr;
        for (GameObject* child : panels().gameObject().transform().children())
            if (T* c = child->GetComponent<T>(); c && !child->destroyRequested()) found = c;
        return found;
    }
    size_t CountOpen(const std::string& path) {
        // Counts by prefab path, so two copies of one panel give 2. That is how the tests tell a
        // single panel from a doubled one.
        const auto open = panels().OpenPanels();
        return static_cast<size_t>(std::count(open.begin(), open.end(), path));
    }
    static bool Click(GameObject* obj) {
        // A null object gives false and no crash. False also comes back when the event system does
        // not take the click, which the chest test uses to show that the button is gone.
        return obj && engine::ui::EventSystem::Current()->Click(*obj);
    }
    static bool Click(const engine::ObjectRef& obj) { return Click(obj.Get()); }
    template <class B>
    static bool Click(const engine::Ref<B>& button) {
        // The click goes to the object that carries the component, and an empty reference counts
        // as a failed click.
        B* b = button.Get();
        return b && Click(&b->gameObject());
    }
    // Plays the advert the last click opened; false when none was shown.
    bool Watch(size_t shownBefore, bool pays = true) {
        // Exactly one more advert must have been shown since the caller took the count. The count
        // therefore has to be read before the click, or the comparison fails even when the advert
        // opened.
        if (ads->Shown().size() != shownBefore + 1) return false;
        const engine::AdId id = ads->Shown().back();
        // The reward is reported before the close, and skipping it plays the viewer who leaves
        // early. The frames run afterwards let the game act on the result.
        if (pays) ads->Reward(id);
        ads->Close(id);
        Run(0.5f);
        return true;
    }
    static std::string TextOf(const engine::Ref<engine::ui::Text>& label) {
        // The placeholder turns a missing label into a readable failed comparison where a null
        // dereference would stop the whole run.
        return label.Get() ? label.Get()->text() : "<none>";
    }
    // Reads the object's own active flag only, so a hidden parent does not make this false.
    static bool Shown(const engine::ObjectRef& obj) { return obj.Get() && obj.Get()->activeSelf(); }
    std::vector<engine::AnalyticsParams> Sent(const std::string& name) const {
        // Keeps the order of recording and returns one entry per event, so comparing the whole
        // list also catches an event sent twice.
        std::vector<engine::AnalyticsParams> out;
        for (const auto& e : analytics->Events())
            if (e.name == name) out.push_back(e.params);
        return out;
    }

    engine::World world;
    // The world owns this network and the analytics client below; both pointers are only borrowed
    // and hold as long as the world does.
    engine::FakeAdNetwork* ads = nullptr;
    engine::RecordingAnalytics* analytics = nullptr;
};

// ---- store

TEST_F(StorePanels, ThreePaidAdvertsShowTheClaimWhichPaysElevenAndStartsOver) {
    // Starting from zero makes the balance at the end equal to the payout itself.
    Prefs::SetUserZS(0);
    panels().Store();
    Run(0.1f);
    StoreSprite* store = Open<StoreSprite>();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(TextOf(store->num), "0/3");
    EXPECT_FALSE(Shown(store->free2));

    // Read again before each click, because every advert played raises the number by one.
    size_t shown = ads->Shown().size();
    ASSERT_TRUE(Click(store->ads2));
    ASSERT_TRUE(Watch(shown, /*pays=*/false));
    EXPECT_EQ(Prefs::FreeGetZSADSNum(), 0) << "an advert that does not pay counts nothing";

    // The claim button has to stay hidden at 1/3 and 2/3 and appear at 3/3, so its state is
    // checked after every advert and not just at the end.
    for (int n = 1; n <= 3; ++n) {
        shown = ads->Shown().size();
        ASSERT_TRUE(Click(store->ads2));
        ASSERT_TRUE(Watch(shown)) << "advert " << n;
        EXPECT_EQ(Prefs::FreeGetZSADSNum(), n);
        EXPECT_EQ(TextOf(store->num), std::to_string(n) + "/3");
        EXPECT_EQ(Shown(store->free2), n == 3) << "after advert " << n;
    }
    ASSERT_TRUE(Click(store->free2));
    // The balance is read only after 1.2 s of frames, which leaves the payout time to arrive.
    Run(1.2f);
    EXPECT_EQ(Prefs::UserZS(), 11);
    // Claiming puts the saved count back to 0, so the label returns to 0/3 and another three
    // adverts are needed for the next claim.
    EXPECT_EQ(Prefs::FreeGetZSADSNum(), 0);
    EXPECT_EQ(TextOf(store->num), "0/3");
    EXPECT_FALSE(Shown(store->free2));
}

TEST_F(StorePanels, OneStoreAtATimeAndTheFreeGiftOnlyOnce) {
    Prefs::SetUserZS(0);
    Prefs::SetFreeGetZSADSNum(2);
    panels().Store();
    // The second call comes before any frame has run, so the guard against a double store must
    // already hold at that point.
    panels().Store();
    Run(0.1f);
    EXPECT_EQ(CountOpen("UI/StoreSprite"), 1u);
    StoreSprite* store = Open<StoreSprite>();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(TextOf(store->num), "2/3") << "the saved count shows when the store opens";

    ASSERT_TRUE(Click(store->free));
    Run(1.2f);
    // The gift adds 3 to an empty balance. The single advert further down adds another 3 straight
    // away, without a claim, which makes 6.
    EXPECT_EQ(Prefs::UserZS(), 3);
    EXPECT_EQ(Prefs::FreeGetZS(), 1);
    EXPECT_FALSE(Shown(store->free));

    const size_t shown = ads->Shown().size();
    ASSERT_TRUE(Click(store->ads));
    ASSERT_TRUE(Watch(shown));
    Run(1.0f);
    EXPECT_EQ(Prefs::UserZS(), 6);

    ASSERT_TRUE(Click(store->closeButton));
    // The manager's reference is cleared by the click itself, before a frame runs. Otherwise the
    // reopening that follows would still find the old store and do nothing.
    EXPECT_EQ(panels().store.Get(), nullptr);
    panels().Store();  // in the same frame as the close
    Run(0.1f);
    EXPECT_EQ(CountOpen("UI/StoreSprite"), 1u);
    StoreSprite* again = Open<StoreSprite>();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(Shown(again->free)) << "the free gift is never offered again";
}

// ---- fire speed-up

struct BuyCase {
    // The first two fields set the board's grade and the balance before the click, the next two
    // give what they must be afterwards, and the last says whether the purchase leads to the store
    // panel.
    int grade;
    int diamonds;
    int wantGrade;
    int wantDiamonds;
    bool storeOpens;
};

class FireBuy : public StorePanels, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(FireBuy, DiamondsBuyOneGradeUpToSix) {
    const BuyCase& c = GetParam();
    board().fireTimeGrade = c.grade;
    // A board without a grade has no boost time left, while the others start with 100 s so that
    // the added time can be told from the rest.
    board().fireTimeCount = c.grade ? 100.0f : 0.0f;
    Prefs::SetUserZS(c.diamonds);
    panels().UpFire(false);
    Run(0.1f);
    FireSpirte* fire = Open<FireSpirte>();
    ASSERT_NE(fire, nullptr);
    // Read after the panel has opened, because the countdown has already been running for those
    // frames.
    const float before = board().fireTimeCount;
    ASSERT_TRUE(Click(fire->buyButton));
    Run(0.1f);
    EXPECT_EQ(board().fireTimeGrade, c.wantGrade);
    EXPECT_EQ(Prefs::UserZS(), c.wantDiamonds);
    // A purchase adds 180 s and a refusal adds none. About 0.11 s passes between the two readings,
    // which the tolerance of 0.5 covers.
    EXPECT_NEAR(board().fireTimeCount, before + (c.wantGrade > c.grade ? 180.0f : 0.0f), 0.5f);
    EXPECT_EQ(CountOpen("UI/StoreSprite"), c.storeOpens ? 1u : 0u);
}

// A grade costs 3 diamonds, so the first case spends the last one and the second ends at 7. Grade
// 6 refuses even with 50 to spend, and a balance of 2 is one short and leads to the store.
INSTANTIATE_TEST_SUITE_P(Grades, FireBuy,
                         ::testing::Values(BuyCase{0, 3, 1, 0, false}, BuyCase{5, 10, 6, 7, false},
                                           BuyCase{6, 50, 6, 50, false},  // not even the store
                                           BuyCase{2, 2, 2, 2, true}));

TEST_F(StorePanels, AdvertBuysAGradePastSixAndTheChestPaysOnce) {
    board().fireTimeGrade = 6;
    board().fireTimeCount = 100.0f;
    Prefs::SetUserZS(0);
    panels().UpFire(false);
    Run(0.1f);
    FireSpirte* fire = Open<FireSpirte>();
    ASSERT_NE(fire, nullptr);
    // The chest is the first child of the box object, and at grade 6 it is already on offer.
    GameObject* chest = fire->box.Get()->transform().GetChild(0);
    EXPECT_TRUE(chest->activeSelf());

    const size_t shown = ads->Shown().size();
    ASSERT_TRUE(Click(fire->adsButton));
    const float before = board().fireTimeCount;  // stands still while the advert is open
    ASSERT_TRUE(Watch(shown));
    EXPECT_EQ(board().fireTimeGrade, 7);
    // The tolerance is wider here because 23 frames, about 0.51 s, run after the advert closes and
    // the countdown goes on through them.
    EXPECT_NEAR(board().fireTimeCount, before + 180.0f, 1.0f);

    ASSERT_TRUE(Click(chest));
    Run(1.2f);
    EXPECT_EQ(Prefs::UserZS(), 6);
    // This flag records that the chest was taken. The object is then switched off, so a second
    // click finds nothing to press and cannot pay again.
    EXPECT_TRUE(board().fireTimeBox);
    EXPECT_FALSE(chest->activeSelf());
    EXPECT_FALSE(Click(chest));
}

TEST_F(StorePanels, OpeningAtGradeThreeShowsThreePipsAndTheDialAtMinus120) {
    board().fireTimeGrade = 3;
    // 400 s is 6 min 40 s. The extra half second keeps the label there after the one frame that
    // runs, which leaves about 400.48.
    board().fireTimeCount = 400.5f;
    panels().UpFire(false);
    Run(kFrame);
    FireSpirte* fire = Open<FireSpirte>();
    ASSERT_NE(fire, nullptr);
    GameObject* pips = fire->grade.Get();
    ASSERT_EQ(pips->transform().childCount(), 6u);
    // Each pip has its lit mark as first child, so grade 3 lights indices 0, 1 and 2 and leaves
    // the rest dark.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(pips->transform().GetChild(i)->transform().GetChild(0)->activeSelf(), i < 3)
            << "pip " << i;
    EXPECT_FALSE(fire->box.Get()->transform().GetChild(0)->activeSelf());
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1 and not the components one by one.
    const glm::quat want = glm::quat(glm::radians(glm::vec3(0.0f, 0.0f, -120.0f)));
    EXPECT_NEAR(std::fabs(glm::dot(fire->jiantou.Get()->transform().localRotation(), want)), 1.0f,
                1e-4f);
    EXPECT_EQ(TextOf(fire->time), "6m 40s ");
}

TEST_F(StorePanels, ThePanelCountdownEndResetsTheGradeAndStopsWithTheBoost) {
    board().fireTimeGrade = 2;
    board().fireTimeCount = 3.5f;  // the panel counts 3 s, the board would take 3.5
    panels().UpFire(false);
    Run(kFrame);
    FireSpirte* fire = Open<FireSpirte>();
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(TextOf(fire->time), "0m 3s ");
    // By now about 3.13 s have gone, so the board still has some 0.37 s of boost. The grade
    // falling to 0 is therefore the work of the panel's own countdown.
    Run(3.1f);
    EXPECT_EQ(board().fireTimeGrade, 0);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_FALSE(
            fire->grade.Get()->transform().GetChild(i)->transform().GetChild(0)->activeSelf());
    // The boost ends on the main screen's countdown; the panel then has nothing to count.
    board().FireSpeedUpOver();
    Run(2.5f);  // a countdown already running ends once more and its turn settles
    // Two readings 3 s apart must be exactly equal, as another end of the countdown in between
    // would have turned the dial.
    const glm::quat settled = fire->jiantou.Get()->transform().localRotation();
    Run(3.0f);
    EXPECT_EQ(fire->jiantou.Get()->transform().localRotation(), settled)
        << "no further countdown ends turn the dial";
}

struct SelfCloseCase {
    // The first field is passed to the panel as it opens, the second makes the player buy a grade,
    // and the third is the expected state at the end.
    bool afterLostBoss;
    bool buyAfterTwoSeconds;
    bool openAfterEightSeconds;
};

class FireSelfClose : public StorePanels, public ::testing::WithParamInterface<SelfCloseCase> {};

TEST_P(FireSelfClose, OpenedAfterALostBossItClosesAfterSevenSecondsUnlessUsed) {
    const SelfCloseCase& c = GetParam();
    // Enough for the 3 diamonds a grade costs, so the click is a real purchase and does not open
    // the store.
    Prefs::SetUserZS(10);
    panels().UpFire(c.afterLostBoss);
    Run(2.0f);
    if (c.buyAfterTwoSeconds) {
        ASSERT_TRUE(Click(Open<FireSpirte>()->buyButton));
    }
    // The two checks sit on either side of the seven-second limit: 2.0 + 4.8 = 6.8 s, then 1.2
    // more makes 8.0 s.
    Run(4.8f);
    EXPECT_EQ(CountOpen("UI/Fire"), 1u) << "at 6.8 s";
    Run(1.2f);
    EXPECT_EQ(CountOpen("UI/Fire"), c.openAfterEightSeconds ? 1u : 0u) << "at 8 s";
}

// Only the untouched panel after a lost boss closes itself. Buying keeps it open, and a panel
// opened any other way has no such limit.
INSTANTIATE_TEST_SUITE_P(Opened, FireSelfClose,
                         ::testing::Values(SelfCloseCase{true, false, false},
                                           SelfCloseCase{true, true, true},
                                           SelfCloseCase{false, false, true}));

// ---- firing-position unlock

struct UnlockCase {
    int pos;
    int diamonds;
    // 1 for a sale and 0 for a refusal; the same number is expected in the saved position state
    // and in the analytics event.
    int outcome;
};

class Unlock : public StorePanels, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(Unlock, PriceIsPaidOrRefusedAndReported) {
    const UnlockCase& c = GetParam();
    Prefs::SetUserZS(c.diamonds);
    panels().UnlockPlay(c.pos, false);
    Run(0.1f);
    UnlockPlayerSprite* unlock = Open<UnlockPlayerSprite>();
    ASSERT_NE(unlock, nullptr);
    // Position 16 costs 100 and the other one tested here, 17, costs 200. The button's label must
    // agree with what is charged.
    const int price = c.pos == 16 ? 100 : 200;
    EXPECT_EQ(unlock->buy.Get()->Find("num")->GetComponent<engine::ui::Text>()->text(),
              std::to_string(price));
    ASSERT_TRUE(Click(unlock->buy.Get()));
    Run(0.1f);
    // With 200 diamonds position 17 leaves 0, while with 199 the balance stays as it was.
    EXPECT_EQ(Prefs::UserZS(), c.outcome ? c.diamonds - price : c.diamonds);
    EXPECT_EQ(Prefs::GetBoxHaveMan(c.pos), c.outcome);
    EXPECT_EQ(engine::ui::CurrentToast(world), c.outcome ? "" : "Not enough diamonds!");
    EXPECT_EQ(CountOpen("UI/UnlockPlay"), c.outcome ? 0u : 1u);
    // The complete list is compared, so a refusal has to be reported as well, and each attempt
    // only once.
    EXPECT_EQ(Sent("UnlockPlayer"),
              (std::vector<engine::AnalyticsParams>{
                  {{"pos", std::to_string(c.pos)}, {"state", std::to_string(c.outcome)}}}));
    if (c.outcome) {
        // The sale is saved at once but the soldier still has to drop, so the position is looked
        // at only after two more seconds.
        Run(2.0f);
        const auto* position =
            dynamic_cast<PlayerPlatform*>(SlotNumbered(board(), BoardLayout::Current(), c.pos));
        ASSERT_NE(position, nullptr);
        EXPECT_TRUE(position->playerWeapon.Get() != nullptr) << "a soldier stands on " << c.pos;
    }
}

TEST_F(StorePanels, TapsOnPosition16WhileItsSoldierDropsChargeOnceAndLeaveOneSoldier) {
    Prefs::SetUserZS(500);
    PlayerPlatform* position = board().playerPlatforms.at(5).Get();
    auto tap = [&] {
        // The world position is projected through the main camera, so the tap lands where a player
        // would see the platform. Press and release fall in separate frames, as with a real
        // finger.
        const glm::vec3 s =
            engine::Camera::Main(world)->WorldToScreenPoint(position->transform().position());
        world.input().QueuePress({s.x, s.y});
        Run(kFrame);
        world.input().QueueRelease({s.x, s.y});
        Run(kFrame);
    };
    tap();
    UnlockPlayerSprite* first = Open<UnlockPlayerSprite>();
    ASSERT_NE(first, nullptr) << "a tap on the locked position offers it";
    ASSERT_TRUE(Click(first->buy.Get()));
    Run(0.1f);
    ASSERT_TRUE(position->isCreate) << "the soldier is dropping";
    tap();
    tap();
    EXPECT_EQ(CountOpen("UI/UnlockPlay"), 0u) << "no new offer while it lands";
    // An offer that was still open from before: buying through it charges nothing more.
    panels().UnlockPlay(16, false);
    Run(kFrame);
    UnlockPlayerSprite* stale = Open<UnlockPlayerSprite>();
    ASSERT_NE(stale, nullptr);
    // The position has already been sold, so this click must leave the balance alone: 500 - 100 =
    // 400, where a second charge would give 300.
    ASSERT_TRUE(Click(stale->buy.Get()));
    Run(3.0f);
    EXPECT_EQ(Prefs::UserZS(), 400);
    EXPECT_EQ(CountOpen("UI/UnlockPlay"), 0u);
    std::vector<PlayerWeapon*> soldiers;
    position->gameObject().GetComponentsInChildren(soldiers, true);
    // Counting every soldier under the platform catches a second one placed on top of the first,
    // which the weapon reference alone would not show.
    EXPECT_EQ(soldiers.size(), 1u);
    EXPECT_FALSE(position->isCreate);
}

// A tap on a locked position, on its floor or on its lock icon, offers only the positions that
// are bought, each for its own price; the others open by merging.
TEST_F(StorePanels, ATapOnALockedPositionOffersOnlyTheBoughtOnesAtTheirPrice) {
    struct Case {
        int pos;
        int price;  // 0: no offer
    };
    const Case cases[] = {{12, 0}, {13, 0}, {14, 0}, {15, 0}, {16, 100}, {17, 200}};
    GameObject* labels = GameSprite::instance.Get()->levels.Get();
    ASSERT_NE(labels, nullptr);
    for (const bool onTheLock : {false, true}) {
        // Without the labels nothing covers the floor.
        labels->SetActive(onTheLock);
        // The layout is brought up to date here because the first lock's screen position is read
        // before any frame runs.
        engine::ui::UpdateLayout(world);
        for (const Case& c : cases) {
            const char* how = onTheLock ? "lock icon of " : "floor of ";
            glm::vec2 at;
            if (onTheLock) {
                // Each position has its label under its own number, with the lock icon as a child
                // of it.
                GameObject* lock = labels->Find(std::to_string(c.pos) + "/luck");
                ASSERT_TRUE(lock && lock->activeInHierarchy()) << c.pos;
                at = lock->GetComponent<engine::ui::RectTransform>()->screenCenter();
            } else {
                const glm::vec3 s = engine::Camera::Main(world)->WorldToScreenPoint(
                    SlotNumbered(board(), BoardLayout::Current(), c.pos)->transform().position());
                at = {s.x, s.y};
            }
            world.input().QueuePress(at);
            Run(kFrame);
            world.input().QueueRelease(at);
            Run(kFrame);
            UnlockPlayerSprite* offer = Open<UnlockPlayerSprite>();
            if (c.price == 0) {
                EXPECT_EQ(offer, nullptr) << how << c.pos;
                continue;
            }
            ASSERT_NE(offer, nullptr) << how << c.pos;
            EXPECT_EQ(offer->pos, c.pos) << how << c.pos;
            EXPECT_EQ(offer->buy.Get()->Find("num")->GetComponent<engine::ui::Text>()->text(),
                      std::to_string(c.price))
                << how << c.pos;
            // The offer is removed directly and one frame is run, so the next tap starts with no
            // panel open and cannot mistake this offer for its own.
            world.Destroy(&offer->gameObject());
            Run(kFrame);
        }
    }
}

// Each position is tried one diamond below its price and exactly at it, which pins the comparison
// at the boundary.
INSTANTIATE_TEST_SUITE_P(Positions, Unlock,
                         ::testing::Values(UnlockCase{17, 199, 0}, UnlockCase{17, 200, 1},
                                           UnlockCase{16, 100, 1}, UnlockCase{16, 99, 0}));

}  // namespace
}  // namespace vantrel

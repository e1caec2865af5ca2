// The reporting client against a recording web client: the start delay of analytics, lazy
// registration, the form fields and their order, and the advert settings from the server.
#include "UrlWorld.h"

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "game/core/GameFunc.h"
#include "game/services/PrefsAds.h"

#include <gtest/gtest.h>

namespace vantrel::testing {
namespace {

using Fields = engine::WebFields;

// Drops the values and keeps the order, for checks where only which fields are sent, and in what
// sequence, matters.
std::vector<std::string> Names(const Fields& fields) {
    std::vector<std::string> names;
    for (const auto& field : fields) names.push_back(field.first);
    return names;
}

TEST(UrlControllerAnalytics, EventsInTheFirstTenSecondsAreDroppedNotQueued) {
    UrlWorld w;
    w.Run(5.0f);
    w.url->UploadFirebase("event_level", {{"level_name", 3}});
    // Brings the total to 11 seconds. The event sent at 5 seconds is still missing after the delay
    // has passed, so it was dropped and not held back.
    w.Run(6.0f);
    ASSERT_TRUE(w.events->Events().empty());

    // Covers each kind of value: a whole number, a text passed on as it is, a 10.0 that becomes
    // "10" without decimals, and an empty value that becomes an empty text.
    w.url->UploadFirebase("event_WeaponLevel", {{"level_name", 4},
                                                {"cur_gold", std::string("1,000")},
                                                {"cur_game", 10.0},
                                                {"now_page", std::monostate{}}});
    ASSERT_EQ(w.events->Events().size(), 1u);
    const engine::AnalyticsEvent& e = w.events->Events()[0];
    EXPECT_EQ(e.name, "event_WeaponLevel");
    const engine::AnalyticsParams expected{
        {"level_name", "4"}, {"cur_gold", "1,000"}, {"cur_game", "10"}, {"now_page", ""}};
    EXPECT_EQ(e.params, expected);
}

TEST(UrlControllerAnalytics, InstanceIsClearedWhenTheControllerGoes) {
    UrlWorld w;
    EXPECT_EQ(UrlController::instance.Get(), w.url);
    // The step after Destroy gives the world a frame to finish the removal before the instance is
    // read.
    w.world.Destroy(&w.url->gameObject());
    w.world.Step(0.1f);
    EXPECT_EQ(UrlController::instance.Get(), nullptr);
}

TEST(UrlControllerServer, RegistrationStandsInForRequestsUntilAnIdArrives) {
    UrlWorld w;
    // Neither this call nor the next has an id to send, so each goes out as a registration and its
    // own data is not sent. The two are not merged, hence two requests.
    w.url->UploadGameMove("Board", "Merge", "lv:3", nullptr);
    const std::string level = "4";
    const std::string data = "replay";
    w.url->SetLevelData(1, level, 12.5f, 3, &data, nullptr);  // before the answer
    ASSERT_EQ(w.web->Requests().size(), 2u);
    for (const auto& request : w.web->Requests()) {
        EXPECT_EQ(request.url, "http://peer.test/index.php?m=GameRec&c=index&a=Get_game_user");
        EXPECT_EQ(Names(request.fields),
                  (std::vector<std::string>{"UserName", "GameName", "IPaddr", "Version"}));
    }
    // Before registration the device id serves as the user name; the name built from the server's
    // id comes only with the answer.
    EXPECT_EQ(w.Field(0, "UserName"), engine::DeviceUniqueId(w.world));
    EXPECT_EQ(w.Field(0, "GameName"), "VantrelIos");
    EXPECT_EQ(w.Field(0, "IPaddr"), "");

    // Only the first of the two registrations is answered, and that is enough. The step is what
    // delivers the answer to the client.
    w.web->RespondOk(0, "42");
    w.world.Step(0.1f);
    EXPECT_EQ(PrefsAds::UserID(), "42");
    EXPECT_EQ(PrefsAds::UserName(), "PLAY42");
    // The id is also in the world's store, not just readable through PrefsAds.
    EXPECT_EQ(w.world.store().GetString("UserID"), "42");

    w.url->SetGameUser();  // registered: no second registration
    w.url->SetLevelData(1, level, 12.5f, 3, &data, nullptr);
    // Two registrations plus the replay: the SetGameUser call above added nothing.
    ASSERT_EQ(w.web->Requests().size(), 3u);
    EXPECT_EQ(w.web->Last().url, "http://peer.test/index.php?m=GameRec&c=index&a=UserSaveReplay");
    // The fields do not follow the order of the arguments: 1 becomes Result, "4" Level, 12.5
    // TimesCount and 3 Star. The comparison includes the order.
    const Fields expected{{"UserID", "42"},       {"GameName", "VantrelIos"},
                          {"GameData", "replay"}, {"Version", engine::AppVersion()},
                          {"Level", "4"},         {"Result", "1"},
                          {"TimesCount", "12.5"}, {"Star", "3"}};
    EXPECT_EQ(w.web->Last().fields, expected);
}

TEST(UrlControllerServer, RefusedRegistrationStoresNothing) {
    UrlWorld w;
    w.url->SetGameUser();
    // An answer of "0" is the refusal, not an id.
    w.web->RespondOk(0, "0");
    w.world.Step(0.1f);
    EXPECT_EQ(PrefsAds::UserID(), "");
    EXPECT_EQ(PrefsAds::UserName(), "");
    EXPECT_FALSE(w.world.store().HasKey("UserID"));
    // A refusal is not final: the next upload tries to register again instead of sending its
    // record.
    w.url->UploadGameMove("Board", "Merge", "lv:3", nullptr);  // still unregistered
    EXPECT_EQ(w.web->Last().url, "http://peer.test/index.php?m=GameRec&c=index&a=Get_game_user");
}

TEST(UrlControllerServer, MovementRecordAnswerReachesTheActionAndFailureOnlyTheErrorLog) {
    UrlWorld w;
    // Setting an id directly makes the client count as registered, so no registration has to be
    // answered first.
    PrefsAds::SetUserID("7");
    std::vector<std::string> answers;
    const FirebaseParams dic{{"LoseAdLevel", 5}, {"WinAdLevel", 4}};
    w.url->UploadGameMove("Url", "Test", &dic, [&](const std::string& b) { answers.push_back(b); });
    w.url->UploadGameMove("Url", "Test", &dic, [&](const std::string& b) { answers.push_back(b); });
    // A null parameter list sends nothing, which is why two requests are expected and not three.
    // The cast picks the overload that takes a list rather than a text.
    w.url->UploadGameMove("Url", "Absent", static_cast<const FirebaseParams*>(nullptr), nullptr);
    ASSERT_EQ(w.web->Requests().size(), 2u);
    // Each pair is written as name, colon, value and a comma, the last one included.
    const Fields expected{{"GameName", "VantrelIos"},
                          {"UserID", "7"},
                          {"ModuleName", "Url"},
                          {"EventName", "Test"},
                          {"Param", "LoseAdLevel:5,WinAdLevel:4,"},
                          {"Version", engine::AppVersion()}};
    EXPECT_EQ(w.web->Requests()[0].fields, expected);

    engine::log::Capture capture;
    w.web->RespondOk(0, "stored");
    // Both uploads have the same action, so a failure that reached it would show up as a second
    // answer.
    w.web->RespondError(1, "HTTP 500", 500);
    w.world.Step(0.1f);
    EXPECT_EQ(answers, std::vector<std::string>{"stored"});
    EXPECT_TRUE(capture.HasError("HTTP 500"));
}

TEST(UrlControllerServer, ReplayDownloadsCarryTheirFieldsInOrder) {
    UrlWorld w;
    PrefsAds::SetUserID("9");
    w.url->LoadLevelData("12", 2, nullptr);
    w.url->LoadRaceReplay("12", 3, nullptr);
    ASSERT_EQ(w.web->Requests().size(), 2u);
    EXPECT_EQ(w.web->Requests()[0].url,
              "http://peer.test/index.php?m=GameRec&c=index&a=UserLoadReplay2");
    // The level replay carries no user id, while the race replay below has the same four fields
    // and appends the id.
    EXPECT_EQ(Names(w.web->Requests()[0].fields),
              (std::vector<std::string>{"GameName", "Version", "Level", "Index"}));
    EXPECT_EQ(w.web->Requests()[1].url,
              "http://peer.test/index.php?m=GameRec&c=index&a=UserLoadRaceReplay");
    EXPECT_EQ(Names(w.web->Requests()[1].fields),
              (std::vector<std::string>{"GameName", "Version", "Level", "Index", "UserID"}));
    EXPECT_EQ(w.Field(1, "Index"), "3");
    EXPECT_EQ(w.Field(1, "UserID"), "9");
}

TEST(UrlControllerServer, WithoutAServerAddressNothingIsSentAndThatIsSaidOnce) {
    // Starts before the world is built, so a message written during its construction would be
    // counted too.
    engine::log::Capture capture;
    UrlWorld w(ServerAt(""));
    w.url->LoadLevelData("1", 0, nullptr);
    w.url->SetGameUser();
    EXPECT_TRUE(w.web->Requests().empty());
    // Two calls run into the missing address, but the message must appear once, not once per call.
    int said = 0;
    for (const std::string& line : capture.DevLines())
        said += line.find("no address set") != std::string::npos ? 1 : 0;
    EXPECT_EQ(said, 1);
}

// An answer from the server, the two levels expected to be stored afterwards, and whether the
// error log must quote the answer.
struct AdvertCase {
    const char* answer;
    int lose;
    int win;
    bool error;
};

TEST(UrlControllerServer, AdvertisementSettingsAreStoredThenReportedBack) {
    // The levels are taken both or not at all: "7:" and "x:3" each hold one good number, yet 5 and
    // 4 stay. A lone "7" is ignored without an error, and in "8:2:1" the third part is.
    const AdvertCase cases[] = {
        {"7:3", 7, 3, false}, {"7", 5, 4, false},  // one part: the defaults stay
        {"7:", 5, 4, true},                        // an empty win level is not a number
        {"x:3", 5, 4, true},  {"8:2:1", 8, 2, false},
    };
    for (const AdvertCase& c : cases) {
        SCOPED_TRACE(c.answer);
        // A new world for each case, so that every one starts from the defaults 5 and 4 and not
        // from the levels stored before.
        UrlWorld w;
        // Without an id the report checked below would go out as a registration.
        PrefsAds::SetUserID("5");
        engine::log::Capture capture;
        w.url->UpdataAdvertisementData(c.answer);
        EXPECT_EQ(PrefsAds::LoseAdLevel(), c.lose);
        EXPECT_EQ(PrefsAds::WinAdLevel(), c.win);
        EXPECT_EQ(capture.HasError(c.answer), c.error);
        // The report is sent in the failed cases as well and then carries the levels still in
        // force.
        ASSERT_EQ(w.web->Requests().size(), 1u);
        EXPECT_EQ(w.Field(0, "EventName"), "UpdataAdvertisement");
        EXPECT_EQ(w.Field(0, "Param"), "LoseAdLevel:" + std::to_string(c.lose) +
                                           ",WinAdLevel:" + std::to_string(c.win) + ",");
    }
}

TEST(UrlControllerServer, SplittingTextsKeepsEmptyParts) {
    using List = std::vector<std::string>;
    // An empty text gives no parts at all, not one empty part.
    EXPECT_EQ(GameFunc::getStrListWithChar("", ":"), List{});
    EXPECT_EQ(GameFunc::getStrListWithChar("a::b", ":"), (List{"a", "", "b"}));
    // A trailing separator adds an empty last part, so "7:" counts as two parts in the test above
    // and fails as a number.
    EXPECT_EQ(GameFunc::getStrListWithChar("5:", ":"), (List{"5", ""}));
}

TEST(UrlControllerServer, AdvertisementQueryOnlyFillsThePostData) {
    UrlWorld w;
    w.url->GetAdvertisementData();
    // Only the prepared fields change; sending them is not part of this call.
    EXPECT_EQ(w.url->postData, (Fields{{"GameName", "VantrelIos"}}));
    EXPECT_TRUE(w.web->Requests().empty());
    EXPECT_EQ(w.url->GetIP(), "");
}

}  // namespace
}  // namespace vantrel::testing

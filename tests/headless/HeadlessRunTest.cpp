// Runs the real `vantrel --headless` binary: replays, recordings, prefs and bad scripts.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string kGame = std::string(VANTREL_TEST_BINARY_DIR) + "/app/vantrel";
// A fixed clock, so the saved time stamps of two runs are the same.
const std::string kClock = "--clock 638712345678901234";

class HeadlessRun : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("vantrel-headless-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the game; returns its exit code and keeps what it printed.
    int Run(const std::string& args) {
        const std::string out = (root / "out.txt").string();
        const std::string cmd = kGame + " --headless " + args + " > " + out + " 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(out);
        std::stringstream ss;
        ss << in.rdbuf();
        printed = ss.str();
        return WEXITSTATUS(status);
    }
    std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string Dir(const std::string& name) { return (root / name).string(); }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / name) << text;
    }

    fs::path root;
    std::string printed;
};

constexpr const char* kTutorial =
    "{\"t\": 2.0, \"click\": \"GameSprite/guide1\"}\n"
    "{\"t\": 3.0, \"drag\": {\"from\": 2, \"to\": 3}}\n"
    "{\"t\": 4.5, \"key\": \"Escape\"}\n"
    "{\"t\": 5.0, \"drag\": {\"from\": 3, \"to\": 11}}\n"
    "{\"t\": 7.0, \"click\": \"GameSprite/buy\"}\n"
    "{\"t\": 8.0, \"click\": \"GameSprite/buy\"}\n"
    "{\"t\": 10.0, \"tap\": {\"slot\": 1}}\n";

TEST_F(HeadlessRun, TheTutorialByScriptEndsWithAWeaponOnTheFiringLine) {
    Write("tutorial.jsonl", kTutorial);
    ASSERT_EQ(Run("--data-dir " + Dir("a") + " --seed 3 " + kClock + " --run-for 40 --script " +
                  Dir("tutorial.jsonl") + " --dump-state " + Dir("a.json")),
              0)
        << printed;
    const auto dump = nlohmann::json::parse(Read(root / "a.json"));
    EXPECT_EQ(dump["scene"], "0");
    EXPECT_EQ(dump["guide"], 3);
    EXPECT_EQ(dump["firingPositions"][0]["weapon"], 2);
    EXPECT_EQ(dump["firingPositions"][0]["firing"], true);
    // The first merge opened the new-weapon panel; Esc closed it through its button,
    // which unlocks the second firing position at best weapon level 2.
    EXPECT_EQ(dump["firingPositions"][1]["unlocked"], true);
    EXPECT_EQ(dump["panels"].size(), 0u);
    // Per-second output is drawn at the next coin or purchase, so the gold figure may lag.
    EXPECT_FALSE(dump["counters"]["gold"].get<std::string>().empty());
    EXPECT_EQ(dump["counters"]["diamonds"], "0");
    EXPECT_EQ(dump["slots"].size(), 10u);
    EXPECT_EQ(dump["firingPositions"].size(), 7u);
}

TEST_F(HeadlessRun, SameSeedDataAndScriptGiveTheSameDumpByteForByte) {
    Write("tutorial.jsonl", kTutorial);
    for (const char* run : {"a", "b"}) {
        ASSERT_EQ(
            Run("--data-dir " + Dir(run) + " --seed 9 " + kClock + " --run-for 120 --script " +
                Dir("tutorial.jsonl") + " --autoplay --dump-state " + Dir(run) + ".json"),
            0)
            << printed;
    }
    const std::string a = Read(root / "a.json");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, Read(root / "b.json"));
}

TEST_F(HeadlessRun, ARecordedRunReplaysToTheSameState) {
    ASSERT_EQ(Run("--data-dir " + Dir("rec") + " --seed 5 " + kClock +
                  " --run-for 150 --autoplay --record " + Dir("rec.jsonl") + " --dump-state " +
                  Dir("rec.json")),
              0)
        << printed;
    ASSERT_EQ(Run("--data-dir " + Dir("play") + " --seed 5 " + kClock + " --run-for 150 --script " +
                  Dir("rec.jsonl") + " --dump-state " + Dir("play.json")),
              0)
        << printed;
    auto recorded = nlohmann::json::parse(Read(root / "rec.json"));
    auto replayed = nlohmann::json::parse(Read(root / "play.json"));
    EXPECT_GT(recorded["userWeaponLevel"].get<int>(), 1);  // the bot did something worth replaying
    EXPECT_EQ(recorded, replayed);
}

TEST_F(HeadlessRun, HalfAnHourOfAutoplayFromNothingPassesTheTutorialAndClimbs) {
    ASSERT_EQ(Run("--data-dir " + Dir("bot") + " --seed 1 --run-for 1800 --autoplay --dump-state " +
                  Dir("bot.json")),
              0)
        << printed;
    const auto dump = nlohmann::json::parse(Read(root / "bot.json"));
    EXPECT_EQ(dump["guide"], 3);
    EXPECT_GE(dump["userLevel"].get<int>(), 5);
    EXPECT_GE(dump["userWeaponLevel"].get<int>(), 5);
    EXPECT_EQ(dump["errors"], 0) << Read(root / "bot" / "errors.log");
    // A progress line each game minute.
    EXPECT_NE(printed.find("[0:29:00] level "), std::string::npos) << printed;
}

TEST_F(HeadlessRun, PrefsAreWrittenBeforeTheStart) {
    ASSERT_EQ(Run("--data-dir " + Dir("p") +
                  " --run-for 3 --pref guide=3 --pref UserZS=500 "
                  "--pref UserWeaponLevel=4 --pref BoxWeaponLevel3=7 --dump-state " +
                  Dir("p.json")),
              0)
        << printed;
    const auto dump = nlohmann::json::parse(Read(root / "p.json"));
    EXPECT_EQ(dump["guide"], 3);
    EXPECT_EQ(dump["diamonds"], 500);
    EXPECT_EQ(dump["userWeaponLevel"], 4);
    EXPECT_EQ(dump["slots"][2]["weapon"], 7);
}

TEST_F(HeadlessRun, BadInputStopsTheRunBeforeItStartsWithAClearMessage) {
    struct Case {
        const char* name;
        std::string script;
        std::string args;
        const char* message;
    };
    const Case cases[] = {
        {"bad script line", "{\"t\": 1, \"tap\": {\"slot\": 3}}\n{\"t\": 2, \"press\": [1]}\n", "",
         "bad.jsonl:2: \"press\" needs [x, y]"},
        {"bad pref", "", "--pref UserZS=lots", "--pref UserZS: 'lots' is not an int"},
        {"bad speed", "", "--speed fast", "--speed must be 'max' or a positive number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = Dir(std::string("bad-") + std::to_string(&c - cases));
        std::string args = "--data-dir " + dir + " --run-for 5 " + c.args;
        if (!c.script.empty()) {
            Write("bad.jsonl", c.script);
            args += " --script " + Dir("bad.jsonl");
        }
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        EXPECT_FALSE(fs::exists(fs::path(dir) / "save.db"));
    }
}

}  // namespace

// Runs the real `vantrel --headless` binary: replays, recordings, prefs and bad scripts.
#include "game/board/PlayerSimulator.h"
#include "game/data/GameAllData.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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

    // The balancing simulator's default model predicts this run: weapon 10 within 25 %.
    int gameSeconds = -1;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        int h = 0, m = 0, sec = 0, level = 0, best = 0;
        if (std::sscanf(line.c_str(), "[%d:%d:%d] level %d, best weapon %d", &h, &m, &sec, &level,
                        &best) == 5 &&
            best >= 10) {
            gameSeconds = h * 3600 + m * 60 + sec;
            break;
        }
    }
    ASSERT_GT(gameSeconds, 0) << "weapon 10 within the half hour\n" << printed;
    vantrel::GameAllData& data = vantrel::GameAllData::Instance();
    vantrel::PlayerSimulator sim(data.GetZuanShiGouMaiData(), data.GetZuanShiQiangData(), 1);
    sim.commpenLv = 10;
    sim.Start();
    ASSERT_EQ(sim.Run(), vantrel::PlayerSimulator::Outcome::ReachedTarget);
    // The progress line shows the minute after the level came.
    const double predicted = sim.Seconds();
    EXPECT_NEAR(predicted, gameSeconds - 30.0, 0.25 * gameSeconds)
        << "simulated " << predicted << " s, played " << gameSeconds << " s";
}

// The long-run guard: far up the levels with a full firing line of level-30 weapons, the
// levels keep coming and no monster is ever found off the road. `make long-run` plays it
// for hours (VANTREL_LONG_RUN_SECONDS).
TEST_F(HeadlessRun, AHighLevelWithAFullFiringLineKeepsChangingLevelWithEveryMonsterOnTheRoad) {
    const char* env = std::getenv("VANTREL_LONG_RUN_SECONDS");
    const int seconds = env ? std::max(300, std::atoi(env)) : 300;
    std::string prefs = " --pref guide=3 --pref UserLevel=278 --pref UserWeaponLevel=30";
    for (int slot = 11; slot <= 17; ++slot)
        prefs += " --pref BoxWeaponLevel" + std::to_string(slot) + "=30 --pref BoxHaveMan" +
                 std::to_string(slot) + "=1";
    ASSERT_EQ(
        Run("--data-dir " + Dir("far") + " --seed 2 --speed max --run-for " +
            std::to_string(seconds) + prefs + " --dump-every 5 --dump-state " + Dir("far.jsonl")),
        0)
        << printed;
    // The shipped road: 12 wide, its obstacle at z 4.5, its far end at z 60.
    std::ifstream dumps(root / "far.jsonl");
    std::string line;
    int count = 0, changes = 0, level = 278;
    while (std::getline(dumps, line)) {
        const auto dump = nlohmann::json::parse(line);
        ++count;
        const int now = dump["userLevel"].get<int>();
        if (now != level) ++changes;
        level = now;
        for (const auto& m : dump["monsters"]) {
            const auto& p = m["position"];
            const double x = p[0], y = p[1], z = p[2];
            EXPECT_TRUE(std::abs(x) <= 6.0 && y >= -1.0 && z >= 4.5 && z <= 60.0)
                << "dump " << count << ": " << m.dump();
        }
        EXPECT_EQ(dump["errors"], 0) << Read(root / "far" / "errors.log");
    }
    EXPECT_GE(count, seconds / 5);
    // A level lasts about a minute up here; a stuck one would stop the changes.
    EXPECT_GE(changes, seconds / 150) << printed;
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
        {"nan speed", "", "--speed nan", "--speed must be 'max' or a positive number"},
        {"tiny speed", "", "--speed 1e-12", "--speed must be 'max' or a positive number"},
        {"nan frame time", "", "--frame-time nan", "--frame-time: must be a number from"},
        {"endless frame time", "", "--frame-time inf", "--frame-time: must be a number from"},
        {"tiny frame time", "", "--frame-time 1e-7", "--frame-time: must be a number from"},
        {"nan run", "", "--run-for nan", "--run-for: must be a number from 0"},
        {"negative run", "", "--run-for -5", "--run-for: must be a number from 0"},
        {"unknown option", "", "--frobnicate 3", "--frobnicate"},
        {"nan pref", "", "--pref UserJB=f:nan", "is not a finite float"},
        {"out-of-range number", "{\"t\": 1e400, \"key\": \"Escape\"}\n", "",
         "bad.jsonl:1: not JSON: [json.exception.out_of_range.406] number overflow"},
        {"wrapping slot", "{\"t\": 1, \"tap\": {\"slot\": 18446744073709551615}}\n", "",
         "bad.jsonl:1: \"tap\" needs {\"slot\": N}"},
        {"slot off the board",
         "{\"t\": 0.5, \"key\": \"A\"}\n{\"t\": 1, \"drag\": {\"from\": 2, \"to\": 18}}\n", "",
         "bad.jsonl:2: no slot 18 on the board"},
        {"unknown key", "{\"t\": 1, \"key\": \"Escpae\"}\n", "",
         "bad.jsonl:1: unknown key name \"Escpae\""},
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
    // A folder given as the script.
    fs::create_directories(root / "folder.jsonl");
    EXPECT_EQ(Run("--data-dir " + Dir("d") + " --run-for 5 --script " + Dir("folder.jsonl")), 2);
    EXPECT_NE(printed.find("directory"), std::string::npos) << printed;
}

TEST_F(HeadlessRun, ADataFolderThatCannotHoldTheSaveStopsTheStartWithItsName) {
    Write("plain-file", "not a folder");
    struct Case {
        const char* name;
        std::string dir;
        const char* message;
    };
    const Case cases[] = {
        {"a file", Dir("plain-file"), " is a file, not a folder"},
        {"under a file", Dir("plain-file") + "/save", " cannot be made"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run("--data-dir " + c.dir + " --run-for 1"), 1);
        EXPECT_NE(printed.find("The data folder " + c.dir + c.message), std::string::npos)
            << printed;
    }
    if (::geteuid() != 0) {  // root writes anywhere
        fs::create_directories(root / "read-only");
        fs::permissions(root / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(Run("--data-dir " + Dir("read-only") + " --run-for 1"), 1);
        EXPECT_NE(printed.find("is not writable"), std::string::npos) << printed;
        fs::permissions(root / "read-only", fs::perms::owner_all);
    }
}

TEST_F(HeadlessRun, ASecondCopyOnTheSameDataFolderIsRefusedUntilTheFirstIsGone) {
    const std::string dir = Dir("shared");
    // The first copy runs in real time, long enough to be met.
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execl(kGame.c_str(), kGame.c_str(), "--headless", "--data-dir", dir.c_str(), "--speed",
                "1", "--run-for", "60", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(fs::path(dir) / "save.db") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(fs::path(dir) / "save.db"));

    EXPECT_EQ(Run("--data-dir " + dir + " --run-for 1"), 1);
    EXPECT_NE(printed.find("Another copy of the game is using the data folder " + dir +
                           " (process " + std::to_string(first) + ")"),
              std::string::npos)
        << printed;

    // However the first copy ends, the system lets go of the folder.
    ::kill(first, SIGKILL);
    int status = 0;
    ::waitpid(first, &status, 0);
    EXPECT_EQ(Run("--data-dir " + dir + " --run-for 1"), 0) << printed;
}

}  // namespace

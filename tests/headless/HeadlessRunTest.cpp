// Runs the real `vantrel --headless` binary: replays, recordings, prefs and bad scripts.
#include "engine/core/World.h"
#include "game/board/BoardLayout.h"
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
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Starts the game binary as a separate process and judges it from outside: by its exit code, its
// printed text and the files it leaves, such as state dumps, logs and the save. The fixture gives
// each test its own folder, and Run keeps the output of the latest start only, so it has to be
// checked before the next one. Tests about saved progress start the game several times on one data
// folder, the first time with --pref values that set the scene. Where an expected figure depends
// on the board or the balancing tables, the test reads them in its own process and compares.
const std::string kGame = std::string(VANTREL_TEST_BINARY_DIR) + "/app/vantrel";
// A fixed clock, so the saved time stamps of two runs are the same.
const std::string kClock = "--clock 638712345678901234";

// Owns one folder under the system's temporary directory for the length of a test; scripts, data
// folders, dumps and captured output all live below it.
class HeadlessRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name together keep test processes that run side by side
        // out of each other's folders.
        root = fs::temp_directory_path() /
               ("vantrel-headless-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by a run that never reached TearDown could
        // carry the same name.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the game; returns its exit code and keeps what it printed.
    int Run(const std::string& args, const std::string& environment = "") {
        const std::string out = (root / "out.txt").string();
        // The environment text stands before the binary as a NAME=value assignment, which the
        // shell applies to this one command. Both output streams go to the same file, so messages
        // are found whichever stream they were written to.
        const std::string cmd =
            environment + " " + kGame + " --headless " + args + " > " + out + " 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(out);
        std::stringstream ss;
        ss << in.rdbuf();
        printed = ss.str();
        // std::system returns a wait status, from which the exit code has to be extracted.
        return WEXITSTATUS(status);
    }
    // A file that cannot be opened reads as an empty string, without an error. Parsing that as
    // JSON throws and fails the test, but a plain comparison needs its own check for emptiness.
    // Binary mode keeps the bytes exact for comparing saves and dumps.
    std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Only builds the path and creates nothing; it serves for files as well as folders.
    std::string Dir(const std::string& name) { return (root / name).string(); }
    void Write(const std::string& name, const std::string& text) {
        // The unnamed stream is closed at the end of this statement, so the text is complete on
        // disk before the game is started.
        std::ofstream(root / name) << text;
    }

    fs::path root;
    // Replaced by each call of Run.
    std::string printed;
    engine::World tables;  // the board layout and tables the test reads, as the game reads them
};

// One JSON object per line, with t in seconds. The first drag merges slots 2 and 3, Escape closes
// the panel which that merge opens, and the second drag carries the merged weapon to 11, the first
// firing position.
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
    // Index 0 is position 11, and the weapon on it is the level 2 that came from the tutorial's
    // merge.
    EXPECT_EQ(dump["firingPositions"][0]["weapon"], 2);
    EXPECT_EQ(dump["firingPositions"][0]["firing"], true);
    // The first merge opened the new-weapon panel; Esc closed it through its button,
    // which unlocks the second firing position at best weapon level 2.
    EXPECT_EQ(dump["firingPositions"][1]["unlocked"], true);
    EXPECT_EQ(dump["panels"].size(), 0u);
    // Per-second output is drawn at the next coin or purchase, so the gold figure may lag.
    EXPECT_FALSE(dump["counters"]["gold"].get<std::string>().empty());
    EXPECT_EQ(dump["counters"]["diamonds"], "0");
    const vantrel::BoardLayout layout = vantrel::BoardLayout::Current();
    // Sizes are compared with the board layout, so a board of another size needs no change here.
    EXPECT_EQ(dump["slots"].size(), static_cast<size_t>(layout.MergeSlots()));
    EXPECT_EQ(dump["firingPositions"].size(), static_cast<size_t>(layout.FiringPositions()));
}

TEST_F(HeadlessRun, SameSeedDataAndScriptGiveTheSameDumpByteForByte) {
    Write("tutorial.jsonl", kTutorial);
    // Each run gets a data folder of its own; on a shared one the second run would start from the
    // save of the first.
    for (const char* run : {"a", "b"}) {
        ASSERT_EQ(
            Run("--data-dir " + Dir(run) + " --seed 9 " + kClock + " --run-for 120 --script " +
                Dir("tutorial.jsonl") + " --autoplay --dump-state " + Dir(run) + ".json"),
            0)
            << printed;
    }
    const std::string a = Read(root / "a.json");
    // Two missing dumps would both read as empty and pass as equal.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, Read(root / "b.json"));
}

TEST_F(HeadlessRun, ARecordedRunReplaysToTheSameState) {
    ASSERT_EQ(Run("--data-dir " + Dir("rec") + " --seed 5 " + kClock +
                  " --run-for 150 --autoplay --record " + Dir("rec.jsonl") + " --dump-state " +
                  Dir("rec.json")),
              0)
        << printed;
    // The same seed and clock but no --autoplay: the moves must come from the recorded script
    // alone. The fresh data folder gives the replay the same starting point as the recording.
    ASSERT_EQ(Run("--data-dir " + Dir("play") + " --seed 5 " + kClock + " --run-for 150 --script " +
                  Dir("rec.jsonl") + " --dump-state " + Dir("play.json")),
              0)
        << printed;
    auto recorded = nlohmann::json::parse(Read(root / "rec.json"));
    auto replayed = nlohmann::json::parse(Read(root / "play.json"));
    EXPECT_GT(recorded["userWeaponLevel"].get<int>(), 1);  // the bot did something worth replaying
    EXPECT_EQ(recorded, replayed);
}

TEST_F(HeadlessRun, FortyMinutesOfAutoplayFromNothingClimbAsTheSimulatorPredicts) {
    ASSERT_EQ(Run("--data-dir " + Dir("bot") + " --seed 1 --run-for 2400 --autoplay --dump-state " +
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

    // This player never starts an advert (the game's own interstitials aside).
    EXPECT_EQ(Read(root / "bot" / "analytics.jsonl").find("encourage_ad\",\"now_page"),
              std::string::npos);

    // The balancing simulator's default model predicts this run: weapon 10 within 25 %.
    int gameSeconds = -1;
    // Looks for the first progress line with a best weapon of 10 or more; lines of another shape
    // fill fewer than five fields and are passed over. For example, "[0:29:00] level 7, best
    // weapon 10" gives 29 * 60 = 1740 seconds.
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
    // Still -1 when no line reached weapon 10.
    ASSERT_GT(gameSeconds, 0) << "weapon 10 within forty minutes\n" << printed;
    vantrel::GameAllData& data = vantrel::GameAllData::Instance();
    vantrel::PlayerSimulator sim(data.GetZuanShiGouMaiData(), data.GetZuanShiQiangData(), 1);
    // The same weapon level that was looked for in the progress lines, so both times measure the
    // same climb.
    sim.commpenLv = 10;
    sim.Start();
    ASSERT_EQ(sim.Run(), vantrel::PlayerSimulator::Outcome::ReachedTarget);
    // The progress line shows the minute after the level came.
    const double predicted = sim.Seconds();
    // Lines come once a minute, so the level was reached up to 60 s before its line, and 30 s is
    // the middle of that span. A line at 1740 s is compared as 1710 s, with 435 s allowed either
    // way.
    EXPECT_NEAR(predicted, gameSeconds - 30.0, 0.25 * gameSeconds)
        << "simulated " << predicted << " s, played " << gameSeconds << " s";
}

// The long-run guard: far up the levels with a full firing line of level-30 weapons, the
// levels keep coming and no monster is ever found off the road. `make long-run` plays it
// for hours (VANTREL_LONG_RUN_SECONDS).
TEST_F(HeadlessRun, AHighLevelWithAFullFiringLineKeepsChangingLevelWithEveryMonsterOnTheRoad) {
    const char* env = std::getenv("VANTREL_LONG_RUN_SECONDS");
    // Shorter requests are raised to 300 s, and so is text that is not a number, which atoi reads
    // as 0. The checks at the end scale with this value.
    const int seconds = env ? std::max(300, std::atoi(env)) : 300;
    std::string prefs = " --pref guide=3 --pref UserLevel=278 --pref UserWeaponLevel=30";
    // A firing position needs two saved values: the level of its weapon and the mark that it is
    // unlocked.
    for (int slot : vantrel::BoardLayout::Current().FiringNumbers())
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
    // Starts at the saved level 278, so the first dump counts as a change only if the level has
    // already moved.
    int count = 0, changes = 0, level = 278;
    while (std::getline(dumps, line)) {
        const auto dump = nlohmann::json::parse(line);
        ++count;
        const int now = dump["userLevel"].get<int>();
        // Compares neighbouring dumps, so several level changes between two of them count as one.
        if (now != level) ++changes;
        level = now;
        for (const auto& m : dump["monsters"]) {
            const auto& p = m["position"];
            const double x = p[0], y = p[1], z = p[2];
            // Half of the 12-wide road lies on either side of x 0, hence the limit of 6.
            EXPECT_TRUE(std::abs(x) <= 6.0 && y >= -1.0 && z >= 4.5 && z <= 60.0)
                << "dump " << count << ": " << m.dump();
        }
        EXPECT_EQ(dump["errors"], 0) << Read(root / "far" / "errors.log");
    }
    // One dump for every five seconds: 300 s must give at least 60.
    EXPECT_GE(count, seconds / 5);
    // A level lasts about a minute up here; a stuck one would stop the changes.
    EXPECT_GE(changes, seconds / 150) << printed;
}

TEST_F(HeadlessRun, TheAdvertPlayerTakesTheOffersAndBothBuyTheLastFiringPositions) {
    // Mid-game, where a paid advert for gold rests a couple of minutes, not the hour it rests
    // while the line earns next to nothing.
    ASSERT_EQ(
        Run("--data-dir " + Dir("ads") + " --seed 2 --run-for 600 --autoplay-adverts " +
            "--pref UserZS=300 --pref guide=3 --pref UserWeaponLevel=12 " +
            "--pref BoxHaveMan11=1 --pref BoxWeaponLevel11=14 --dump-state " + Dir("ads.json")),
        0)
        << printed;
    const auto dump = nlohmann::json::parse(Read(root / "ads.json"));
    EXPECT_EQ(dump["errors"], 0) << Read(root / "ads" / "errors.log");
    const vantrel::BoardLayout layout = vantrel::BoardLayout::Current();
    // Positions with a price above 0 are the ones bought with diamonds; the id in the dump is the
    // board number that the layout looks prices up by.
    for (const auto& position : dump["firingPositions"])
        if (layout.PriceOfNumber(position["id"].get<int>()) > 0) {
            EXPECT_TRUE(position["unlocked"].get<bool>()) << position;
        }
    // From the 300 saved diamonds, fewer than 100 left means that more than 200 were spent.
    EXPECT_LT(dump["diamonds"].get<int>(), 100) << "300 diamonds buy 16 and 17";
    const std::string analytics = Read(root / "ads" / "analytics.jsonl");
    // The unlocked positions say nothing about adverts, so the analytics must show that one was
    // really shown for the gold offer.
    EXPECT_NE(analytics.find("\"now_page\":\"AdsBuyWeaponJB\",\"ad_show\":\"1\""),
              std::string::npos);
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
    // Saved keys count slots from 1 and the dump's array from 0, so BoxWeaponLevel3 is found at
    // index 2.
    EXPECT_EQ(dump["slots"][2]["weapon"], 7);
}

TEST_F(HeadlessRun, BadInputStopsTheRunBeforeItStartsWithAClearMessage) {
    // The message is searched for as a part of the output, so it may be just the telling piece. An
    // empty script means that no --script option is passed.
    struct Case {
        const char* name;
        std::string script;
        std::string args;
        const char* message;
    };
    // Two-line scripts begin with a valid line, so the reported number 2 shows that lines are
    // really counted. 1e400 is beyond the range of a double, and 18446744073709551615 is the
    // largest unsigned 64-bit value, which would turn into -1 if it were squeezed into a signed
    // number; both must be refused rather than converted.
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
        // The case's index makes the folder name, so a save left by one case cannot be mistaken
        // for another's.
        const std::string dir = Dir(std::string("bad-") + std::to_string(&c - cases));
        std::string args = "--data-dir " + dir + " --run-for 5 " + c.args;
        if (!c.script.empty()) {
            Write("bad.jsonl", c.script);
            args += " --script " + Dir("bad.jsonl");
        }
        // Bad input ends with 2, while a data folder or content that cannot be used ends with 1 in
        // the tests below.
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        // No save file means that the run stopped before it touched the player's data.
        EXPECT_FALSE(fs::exists(fs::path(dir) / "save.db"));
    }
    // A folder given as the script.
    fs::create_directories(root / "folder.jsonl");
    // On Linux a folder can be opened for reading like a file and fails only when it is read, so
    // this case is tested apart from the bad lines.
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
    // In the second case the parent of the folder is a plain file, so the system cannot create
    // anything below it.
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
        // Read and execute rights still let the game enter and list the folder, so what fails is
        // the writing.
        fs::permissions(root / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(Run("--data-dir " + Dir("read-only") + " --run-for 1"), 1);
        EXPECT_NE(printed.find("is not writable"), std::string::npos) << printed;
        // Given back before TearDown, which could not delete anything inside the folder without
        // the right to write.
        fs::permissions(root / "read-only", fs::perms::owner_all);
    }
}

TEST_F(HeadlessRun, ASecondCopyOnTheSameDataFolderIsRefusedUntilTheFirstIsGone) {
    const std::string dir = Dir("shared");
    // The first copy runs in real time, long enough to be met.
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    // The child becomes the game directly, without a shell in between, so `first` is the game's
    // own process id: the one the refusal must name and the one the signal must reach. If the
    // start fails, _exit leaves at once, without running the test program's own cleanup a second
    // time.
    if (first == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execl(kGame.c_str(), kGame.c_str(), "--headless", "--data-dir", dir.c_str(), "--speed",
                "1", "--run-for", "60", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The save file appearing is the sign that the first copy has taken the folder. Polling adapts
    // to slow machines, and the deadline keeps a failed start from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(fs::path(dir) / "save.db") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(fs::path(dir) / "save.db"));

    // The first copy still has most of its 60 seconds to run, so the folder is in use at this
    // point.
    EXPECT_EQ(Run("--data-dir " + dir + " --run-for 1"), 1);
    EXPECT_NE(printed.find("Another copy of the game is using the data folder " + dir +
                           " (process " + std::to_string(first) + ")"),
              std::string::npos)
        << printed;

    // However the first copy ends, the system lets go of the folder.
    ::kill(first, SIGKILL);
    // Waiting for the killed process makes sure that it is gone, and its hold on the folder with
    // it, before the next start.
    int status = 0;
    ::waitpid(first, &status, 0);
    EXPECT_EQ(Run("--data-dir " + dir + " --run-for 1"), 0) << printed;
}

// A copy of the shipped content with one table broken: the start stops with a message naming
// the table (and the row where there is one) and the saved state is exactly as it was.
TEST_F(HeadlessRun, ABrokenTableStopsTheStartAndLeavesTheSaveAlone) {
    const std::string save = "--data-dir " + Dir("save");
    // Makes a good save first, with a weapon of level 9 in slot 4 to recognise it by at the end.
    ASSERT_EQ(Run(save + " --run-for 3 --pref guide=3 --pref BoxWeaponLevel4=9"), 0) << printed;
    const fs::path db = root / "save" / "save.db";
    // The whole file is kept, so that any changed byte shows, not just a changed value.
    const std::string before = Read(db);

    const fs::path shipped = fs::path(VANTREL_CONTENT_DIR);
    // An empty breakIt means that the table is deleted instead of altered. byEnvironment hands
    // over the content folder through the VANTREL_CONTENT_DIR variable instead of the --content
    // option.
    struct Case {
        const char* name;
        const char* table;  // file under config/
        std::function<std::string(const std::string&)> breakIt;
        std::vector<std::string> inMessage;
        bool byEnvironment = false;
    };
    const Case cases[] = {
        {"truncated",
         "ZuanShiGouMai.json",
         [](const std::string& t) { return t.substr(0, t.size() / 2); },
         {"config/ZuanShiGouMai", "not valid JSON"}},
        {"bad field",
         "ZuanShiQiang.json",
         [](const std::string& t) {
             auto rows = nlohmann::json::parse(t);
             // Index 6 is reported as row 7, because the message counts rows from 1.
             rows[6]["JinBi"] = "x";
             return rows.dump();
         },
         {"config/ZuanShiQiang\" row 7", "field JinBi"}},
        {"bad wave row, by environment",
         "Level.json",
         [](const std::string& t) {
             auto rows = nlohmann::json::parse(t);
             rows[2].erase("HP");
             return rows.dump();
         },
         {"config/Level", "HP"},
         true},
        {"missing table", "weaponInfo.json", nullptr, {"config/weaponInfo", "not found"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case breaks a fresh copy, so the one table named in it is the only thing wrong
        // with the content.
        const fs::path content = root / ("content-" + std::to_string(&c - cases));
        fs::copy(shipped, content, fs::copy_options::recursive);
        const fs::path table = content / "config" / c.table;
        if (c.breakIt) {
            // The text is read and changed before the table is opened for writing, because opening
            // with trunc empties it.
            const std::string broken = c.breakIt(Read(table));
            std::ofstream(table, std::ios::trunc) << broken;
        } else {
            fs::remove(table);
        }
        const std::string args = save + " --run-for 3 --dump-state -";
        const int code = c.byEnvironment ? Run(args, "VANTREL_CONTENT_DIR=" + content.string())
                                         : Run(args + " --content " + content.string());
        EXPECT_EQ(code, 1) << printed;
        EXPECT_NE(printed.find("Cannot start: the content in " + content.string()),
                  std::string::npos)
            << printed;
        for (const std::string& part : c.inMessage)
            EXPECT_NE(printed.find(part), std::string::npos) << part << " in " << printed;
        // Checked after each case, so a failure points at the broken table that let the save be
        // written.
        EXPECT_EQ(Read(db), before);
    }
    // Without --content the game starts on its usual content again, and the weapon from the first
    // run must still be there.
    ASSERT_EQ(Run(save + " --run-for 1 --dump-state " + Dir("after.json")), 0) << printed;
    EXPECT_EQ(nlohmann::json::parse(Read(root / "after.json"))["slots"][3]["weapon"], 9);
}

// The board as it was at a clean exit is the board of the next start, even when the last
// merge came 0.5 s before the end (long before the first timed save).
TEST_F(HeadlessRun, AMergeJustBeforeACleanExitIsThereAfterARestart) {
    const std::string save = "--data-dir " + Dir("save") + " " + kClock;
    Write("merge.jsonl", "{\"t\": 2.5, \"drag\": {\"from\": 1, \"to\": 2}}\n");
    ASSERT_EQ(Run(save +
                  " --run-for 3 --pref guide=3 --pref BoxWeaponLevel1=6 "
                  "--pref BoxWeaponLevel2=6 --script " +
                  Dir("merge.jsonl")),
              0)
        << printed;
    // This start gets no --pref values, so what stands on the board can only come from the save.
    ASSERT_EQ(Run(save + " --run-for 1 --dump-state " + Dir("again.json")), 0) << printed;
    const auto dump = nlohmann::json::parse(Read(root / "again.json"));
    // Two weapons of level 6 became one of level 7 in the slot dragged to, and the slot dragged
    // from is empty, which the dump writes as null.
    EXPECT_TRUE(dump["slots"][0]["weapon"].is_null()) << dump["slots"].dump();
    EXPECT_EQ(dump["slots"][1]["weapon"], 7) << dump["slots"].dump();
}

// Bad saved values keep the game going: reported once each with the key, read as defaults.
TEST_F(HeadlessRun, BadSavedValuesAreReportedAndTheGameRuns) {
    // The s: prefix stores a value as text, here under keys that are read as numbers. UserJBUnit
    // is a proper number but far outside the useful range.
    ASSERT_EQ(Run("--data-dir " + Dir("v") +
                  " --run-for 3 --pref guide=3 --pref UserLevel=s:abc --pref WeaponGold1=s:abc@ "
                  "--pref UserJB=s:lots --pref UserJBUnit=2147483647 --pref OldLoginTime=s:-1 "
                  "--pref Versions=s:" VANTREL_VERSION " "
                  "--dump-state " +
                  Dir("v.json")),
              0)
        << printed;
    const auto dump = nlohmann::json::parse(Read(root / "v.json"));
    // The level falls back to 1 and the gold unit to 0.
    EXPECT_EQ(dump["userLevel"], 1);
    EXPECT_EQ(dump["gold"]["unit"], 0);
    EXPECT_FALSE(dump["hud"]["offeredPrice"].get<std::string>().empty());
    const std::string errors = Read(root / "v" / "errors.log");
    // The quotes belong to the search: without them 'UserJB' would also be found inside
    // 'UserJBUnit'.
    for (const char* key :
         {"'UserLevel'", "'WeaponGold1'", "'UserJB'", "'UserJBUnit'", "'OldLoginTime'"})
        EXPECT_NE(errors.find(key), std::string::npos) << key << " in " << errors;
}

// Progress moves between machines: an export from one data folder, an import into another
// (its old save kept as a backup); a file that is no save is refused and changes nothing.
TEST_F(HeadlessRun, ExportAndImportCarryProgressToAnotherDataFolder) {
    ASSERT_EQ(Run("--data-dir " + Dir("a") + " --run-for 1 --pref guide=3 --pref UserZS=777"), 0);
    // The second folder has 5 diamonds of its own, so the 777 at the end can only have come
    // through the import.
    ASSERT_EQ(Run("--data-dir " + Dir("b") + " --run-for 1 --pref UserZS=5"), 0);
    ASSERT_EQ(Run("--data-dir " + Dir("a") + " --export-save " + Dir("moved.save")), 0) << printed;
    Write("junk.save", "not a save at all");
    // Tried before the real import, which must then still work on the same folder.
    EXPECT_EQ(Run("--data-dir " + Dir("b") + " --import-save " + Dir("junk.save")), 1);
    EXPECT_NE(printed.find("nothing was changed"), std::string::npos) << printed;
    ASSERT_EQ(Run("--data-dir " + Dir("b") + " --import-save " + Dir("moved.save")), 0) << printed;
    ASSERT_EQ(Run("--data-dir " + Dir("b") + " --run-for 1 --dump-state " + Dir("b.json")), 0);
    EXPECT_EQ(nlohmann::json::parse(Read(root / "b.json"))["diamonds"], 777);
    // Only the ending of the backup's name is known here, so the folder is searched for it.
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(root / "b"))
        kept = kept || entry.path().string().ends_with("-before-import");
    EXPECT_TRUE(kept);
}

}  // namespace

// The script opens the settings, moves the music slider, mutes the music, closes the panel and
// then pauses. The order matters at the end: Escape has to close the panel before P is pressed,
// since the first dump must show no open panel and a paused game.
TEST_F(HeadlessRun, SettingsSetByScriptSurviveARestartAndPPauses) {
    // The music slider runs from x 90 to 450 at y 320: a press at 180 is a quarter.
    Write("settings.jsonl",
          "{\"t\": 2.0, \"click\": \"Comfort/top/settings\"}\n"
          "{\"t\": 2.5, \"press\": [180, 320]}\n"
          "{\"t\": 2.6, \"release\": [180, 320]}\n"
          "{\"t\": 3.0, \"click\": \"SpritesManager/Settings/bg/music/mute\"}\n"
          "{\"t\": 3.5, \"key\": \"Escape\"}\n"
          "{\"t\": 4.0, \"key\": \"P\"}\n");
    // Both runs share these folders, so the second start finds what the first one saved. The text
    // ends with the --dump-state option, and each call adds its own file name.
    const std::string common = " --data-dir " + Dir("data") + " --config-dir " + Dir("config") +
                               " --pref guide=3 --dump-state ";
    ASSERT_EQ(Run("--run-for 5 --script " + Dir("settings.jsonl") + common + Dir("d1.json")), 0)
        << printed;
    const auto first = nlohmann::json::parse(Read(Dir("d1.json")));
    // P at 4.0 s brought game time to a stop, yet the run of 5 seconds still had to end by itself
    // with exit code 0.
    EXPECT_EQ(first["timeScale"], 0.0);
    EXPECT_EQ(first["paused"], true);
    EXPECT_EQ(first["panels"].size(), 0u) << "Esc closed the settings";

    ASSERT_EQ(Run("--run-for 1" + common + Dir("d2.json")), 0) << printed;
    const auto settings = nlohmann::json::parse(Read(root / "config" / "settings.json"));
    const auto second = nlohmann::json::parse(Read(Dir("d2.json")));
    // The same values are checked in the settings file and in the dump of the second run, which
    // shows that they were both written and read back.
    for (const auto& s : {settings["player"], second["settings"]}) {
        // A press at x 180 lies (180 - 90) / (450 - 90) = 0.25 along the slider.
        EXPECT_NEAR(s["musicVolume"].get<double>(), 0.25, 0.01);
        EXPECT_EQ(s["musicMuted"], true);
    }
    EXPECT_EQ(second["timeScale"], 1.0) << "a pause ends with the run";
}

// Three runs, each on a fresh data folder with the same seed, so the box comes at the same time
// and place in all of them. The first shows that it is not there at 179 s, the second tells where
// it is at 181 s, and the third taps that point.
TEST_F(HeadlessRun, AScriptTapsTheAirdropBoxWhereTheDumpSaysAndItsPanelOpens) {
    const std::string common = " --speed max --seed 1 --pref guide=3 --data-dir ";
    ASSERT_EQ(Run("--run-for 179" + common + Dir("a") + " --dump-state " + Dir("before.json")), 0)
        << printed;
    EXPECT_TRUE(nlohmann::json::parse(Read(Dir("before.json")))["airdrop"].is_null());
    ASSERT_EQ(Run("--run-for 181" + common + Dir("b") + " --dump-state " + Dir("shown.json")), 0)
        << printed;
    const auto shown = nlohmann::json::parse(Read(Dir("shown.json")));
    ASSERT_TRUE(shown["airdrop"].is_object()) << shown.dump();
    // The position is dumped as a JSON array, which is the very form that press and release take,
    // so its text goes into the script unchanged.
    const std::string at = shown["airdrop"]["screen"].dump();
    Write("tap.jsonl",
          "{\"t\": 181.5, \"press\": " + at + "}\n{\"t\": 181.6, \"release\": " + at + "}\n");
    // One second longer than the run before, to leave time for the tap at 181.5 s and for the
    // panel to open.
    ASSERT_EQ(Run("--run-for 182" + common + Dir("c") + " --script " + Dir("tap.jsonl") +
                  " --dump-state " + Dir("tapped.json")),
              0)
        << printed;
    const auto tapped = nlohmann::json::parse(Read(Dir("tapped.json")));
    EXPECT_EQ(tapped["panels"], nlohmann::json::array({"UI/KTXSptiite"}));
    EXPECT_EQ(tapped["errors"], 0);
}

TEST_F(HeadlessRun, VersionPrintsTheVersion) {
    // Calls the binary directly, because Run would add --headless to the command.
    const int status = std::system((kGame + " --version > " + Dir("v.txt")).c_str());
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Searching backwards from position 0 can match only at the very start, so the output has to
    // begin with this word.
    EXPECT_EQ(Read(Dir("v.txt")).rfind("vantrel ", 0), 0u) << Read(Dir("v.txt"));
}

TEST_F(HeadlessRun, TheConsoleShowsTheDevelopmentLogOnlyWhenVerbose) {
    for (const bool verbose : {false, true}) {
        ASSERT_EQ(Run("--run-for 1 --data-dir " + Dir("v") + " --config-dir " + Dir("v") +
                      (verbose ? " --verbose" : "")),
                  0);
        // One comparison covers both rounds: the line must be missing in the quiet run and present
        // in the verbose one.
        EXPECT_EQ(printed.find("Scene 'start' loaded") != std::string::npos, verbose) << printed;
    }
}

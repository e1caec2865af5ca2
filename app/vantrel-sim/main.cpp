// vantrel-sim: estimates the play time to each weapon level from the balance tables. Writes the
// simulation's log lines, a CSV (level, seconds, purchases, gold) and an SVG chart.
#include "engine/core/DataDir.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/board/EconomySimulator.h"
#include "game/board/PlayerSimulator.h"
#include "game/data/GameAllData.h"
#include "harness/SimReport.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using vantrel::EconomySimulator;
using vantrel::sim::Clock;
using vantrel::sim::CsvText;
using vantrel::sim::SvgText;
using vantrel::sim::WriteFile;

// The two models keep their end figures under different names and types, so both are brought into
// this one form and the report code after the run needs no knowledge of which model ran.
struct Result {
    EconomySimulator::Outcome outcome;
    std::vector<EconomySimulator::LevelReached> levels;
    int best = 0;
    int seconds = 0;
    int purchases = 0;
    vantrel::GoldCount gold;
};

// Works on either simulator because both offer Levels() and Purchases(). The best level, time and
// gold are read differently in each, so the caller passes them in.
template <class Sim>
Result Finish(Sim& sim, EconomySimulator::Outcome outcome, int best, int seconds,
              const vantrel::GoldCount& gold) {
    return Result{outcome, sim.Levels(), best, seconds, sim.Purchases(), gold};
}

}  // namespace

// Reads the options, loads the tables, runs one of the two models and reports. The exit code tells
// a script how it ended: 0 for target reached and both files written, 2 for the time cap, 1 for
// anything else that fails after the options are read.
int main(int argc, char** argv) {
    CLI::App app{"Estimates the play time to each weapon level from the balance tables."};
    std::string tablesDir;
    std::string outDir;
    std::string model = "player";
    unsigned seed = 12345;
    int target = 30;
    double maxHours = 1000;
    double diamondsPerHour = 150;
    bool quiet = false;
    app.add_option("--tables", tablesDir,
                   "folder with ZuanShiGouMai.json and ZuanShiQiang.json (default: the "
                   "shipped tables)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--model", model,
                   "player: plays by the game's rules as the no-advert autoplay does (offer "
                   "window, merges, sales, box timings, two actions a second); fixed: the "
                   "designers' fixed buying rule (JinBi or JinBi-1, 15 slots, five earners)")
        ->check(CLI::IsMember({"player", "fixed"}))
        ->capture_default_str();
    app.add_option("--seed", seed, "seed of the box drops")->capture_default_str();
    app.add_option("--target", target, "weapon level to reach")
        ->check(CLI::Range(2, 30))
        ->capture_default_str();
    app.add_option("--max-hours", maxHours, "stop after this much simulated time")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    // Only the player model reads this; with --model fixed the value is accepted and has no
    // effect.
    app.add_option("--diamonds-per-hour", diamondsPerHour,
                   "player model: boss diamonds a player earns, for the firing positions that are "
                   "bought")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--out", outDir,
                   "folder for economy.csv and economy.svg (default: the sim folder under the "
                   "game's data folder)");
    app.add_flag("--quiet", quiet, "log only level-ups and the totals, not every drop and buy");
    // Returns from main by itself on --help or a refused option, so nothing below runs with
    // unchecked values.
    CLI11_PARSE(app, argc, argv);
    if (outDir.empty()) outDir = (engine::DataDir() / "sim").string();

    // Affects the log only: the totals at the end go through printf and still appear.
    if (quiet) engine::log::SetConsoleLevel(spdlog::level::err);
    engine::World world;  // holds the tables
    vantrel::GameAllData& data = vantrel::GameAllData::Instance();
    if (!tablesDir.empty()) {
        // Must be set before the first table is asked for below. Only the last part of the table's
        // path counts: "config/BoardLayout" becomes BoardLayout.json directly in the given folder.
        // The folder name is captured by copy, so the function does not depend on the local
        // string.
        data.SetTextSource([tablesDir](const std::string& path) -> std::optional<std::string> {
            std::filesystem::path file =
                std::filesystem::path(tablesDir) /
                (std::filesystem::path(path).filename().string() + ".json");
            std::ifstream in(file, std::ios::binary);
            // A balance folder need not carry the board: the shipped one stands in.
            if (!in && path == "config/BoardLayout")
                return vantrel::GameAllData::ReadContentFile(path);
            if (!in) return std::nullopt;
            return std::string(std::istreambuf_iterator<char>(in), {});
        });
    }
    const auto& weapons = data.GetZuanShiGouMaiData();
    const auto& progress = data.GetZuanShiQiangData();
    // An empty table counts as a failed load, so neither model starts without weapons, progress
    // rows or a board.
    if (weapons.empty() || progress.empty() || data.GetBoardLayoutData().empty()) {
        std::fprintf(stderr, "vantrel-sim: the tables could not be loaded (see the error log)\n");
        return 1;
    }

    Result result;
    if (model == "fixed") {
        EconomySimulator sim(weapons, progress, seed);
        sim.commpenLv = target;
        // This model counts whole seconds in an int, so the limit is cut to 2,000,000,000, just
        // under the int maximum of 2,147,483,647. The default 1000 hours gives 3,600,000 and is
        // untouched; the cut starts at about 555,555 hours.
        sim.maxSeconds = static_cast<int>(std::min(maxHours * 3600.0, 2.0e9));
        sim.Start();
        const auto outcome = sim.Run();
        result = Finish(sim, outcome, sim.lvCurMax, sim.timeNumber, sim.curGold);
    } else {
        vantrel::PlayerSimulator sim(weapons, progress, seed);
        // The target and limits are set before Start(), and the results are read only after Run()
        // has returned.
        sim.commpenLv = target;
        sim.maxSeconds = maxHours * 3600.0;
        sim.diamondsPerHour = diamondsPerHour;
        sim.Start();
        const auto outcome = sim.Run();
        result = Finish(sim, outcome, sim.Best(), static_cast<int>(sim.Seconds()), sim.Gold());
    }

    std::error_code ec;
    // The error code form does not throw. Its result is not looked at here, since a folder that is
    // missing shows up as a failed write next.
    std::filesystem::create_directories(outDir, ec);
    std::filesystem::path out(outDir);
    // True only if both files were written; when the CSV fails, the chart is not tried.
    bool written = WriteFile(out / "economy.csv", CsvText(result.levels)) &&
                   WriteFile(out / "economy.svg", SvgText(result.levels, target, seed));

    std::printf("weapon level %d after %s simulated, %d purchases, gold %s\n", result.best,
                Clock(result.seconds).c_str(), result.purchases,
                result.gold.ToShowString().c_str());
    if (written) {
        std::printf("wrote %s and %s\n", (out / "economy.csv").string().c_str(),
                    (out / "economy.svg").string().c_str());
    }
    // The time cap gives 2 even if a file could not be written, while a reached target with a
    // failed write gives 1.
    switch (result.outcome) {
        case EconomySimulator::Outcome::ReachedTarget:
            return written ? 0 : 1;
        case EconomySimulator::Outcome::TimeCapReached:
            std::printf("stopped at the time cap of %g h before level %d\n", maxHours, target);
            return 2;
        default:
            return 1;
    }
}

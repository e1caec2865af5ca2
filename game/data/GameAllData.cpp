/*
 * Loads the game's tables from JSON text into maps by key and hands out rows from them. A getter
 * goes through LoadOnce, which asks the text source, has ReadKeyedTable fill the rows through the
 * matching ReadRow, and keeps the result only if all of it passed. The board layout gets one more
 * check across its rows, LayoutProblem. The maps and the record of failed texts live in
 * GameAllData, and Clear empties them together.
 */
#include "game/data/GameAllData.h"

#include "engine/core/Log.h"
#include "game/data/ContentDir.h"
#include "game/data/TableReader.h"

#include <fstream>
#include <sstream>

namespace vantrel {
namespace {

constexpr int kWeaponLevels = 30;
constexpr int kWheelSegments = 6;

// Each reader fills every column but the key, which the table reader has read already.
void ReadRow(RowReader& r, ZuanShiGouMai& row) {
    r.Int("ID", row.ID);
    r.Text("MingCheng", row.MingCheng);
    r.Int("TuXiang", row.TuXiang);
    r.Int("Atk", row.Atk);
    r.Int("Spd", row.Spd);
    r.Int("JinBiGouMai", row.JinBiGouMai);
    r.Int("GouMaiDanWei", row.GouMaiDanWei);
    r.Number("BeiShu", row.BeiShu);
    r.Int("ZuanShGouMai", row.ZuanShGouMai);
    r.Int("MiaoChan", row.MiaoChan);
    r.Int("ChanChuDanWei", row.ChanChuDanWei);
    r.Int("HuiShou", row.HuiShou);
    r.Int("HuiWeiDanWei", row.HuiWeiDanWei);
}

void ReadRow(RowReader& r, ZuanShiQiang& row) {
    r.Int("ZuanShiJiHuo", row.ZuanShiJiHuo);
    r.Int("JiHuoFuDai", row.JiHuoFuDai);
    r.Int("JinBi", row.JinBi);
    r.Int("ADS", row.ADS);
    r.Int("ZuanShiLv", row.ZuanShiLv);
    r.Int("DiaoluoZuiDi", row.DiaoluoZuiDi);
    r.Int("DiaoluoZuiGao", row.DiaoluoZuiGao);
    r.Int("KuaiSu", row.KuaiSu);
}

void ReadRow(RowReader& r, Kongtouxiang& row) {
    r.Int("Wupin", row.Wupin);
    r.Int("Beishu", row.Beishu);
    r.Int("Gailu", row.Gailu);
}

void ReadRow(RowReader& r, ZhuJieMian& row) {
    r.Int("Wupin", row.Wupin);
    r.Int("Shuliang", row.Shuliang);
    r.Int("Beishu", row.Beishu);
    r.Int("Second", row.Second);
    r.Int("Gailu", row.Gailu);
}

// Kind has to be read first, because it decides which columns follow. A merge row needs no Unlock
// or Value and keeps their defaults, "" and 0.
void ReadRow(RowReader& r, BoardSlot& row) {
    r.Text("Kind", row.Kind);
    r.Number("X", row.X);
    r.Number("Z", row.Z);
    if (row.Kind != "firing") return;
    r.Text("Unlock", row.Unlock);
    r.Int("Value", row.Value);
}

// What the rows alone cannot say: numbers from 1 without a gap, merge slots before firing
// positions, and a way to open each position. Empty when the layout is sound.
std::string LayoutProblem(const std::map<int, BoardSlot>& slots) {
    const std::string where = "table \"config/BoardLayout\"";
    // Needs at least one row, as an empty map has no last element. GetBoardLayoutData asks for one
    // required row, and LoadOnce runs this check only after the read succeeded.
    const int last = slots.rbegin()->first;
    // Keys 1, 2 and 4 make last 4, so slot 3 is reported. Duplicates cannot show up here, since
    // the map holds one row per key.
    if (const std::string gap = MissingKeys(slots, 1, last); !gap.empty())
        return where + ", field Slot: no row for " + gap + " (slots are numbered from 1 on)";
    bool firingMet = false;
    bool openAtStart = false;
    // The map runs in slot order whatever the order of rows in the file. Slot 1 merge, 2 firing, 3
    // merge fails at slot 3.
    for (const auto& [n, row] : slots) {
        const std::string at = where + " slot " + std::to_string(n);
        if (row.Kind == "merge") {
            if (firingMet) return at + ": a merge slot after the firing positions";
            continue;
        }
        if (row.Kind != "firing")
            return at + ", field Kind: expected \"merge\" or \"firing\", got \"" + row.Kind + "\"";
        firingMet = true;
        if (row.Unlock == "start") {
            openAtStart = true;
        } else if (row.Unlock != "weaponLevel" && row.Unlock != "diamonds") {
            return at +
                   ", field Unlock: expected \"start\", \"weaponLevel\" or \"diamonds\", got \"" +
                   row.Unlock + "\"";
        } else if (row.Value <= 0) {
            // Reached for "weaponLevel" and "diamonds" only; a "start" position may leave Value at
            // 0.
            return at + ", field Value: " + row.Unlock + " needs a value above 0";
        }
    }
    if (!openAtStart) return where + ": no firing position is open at the start";
    return {};
}

// `failed` holds the text that failed last time: the same text again fails the same way, so
// it is not read (or reported) again; a changed text is.
template <typename Row>
const std::map<int, Row>& LoadOnce(std::map<int, Row>& field, const GameAllData::TextSource& source,
                                   const std::string& path, const char* keyField, int Row::*key,
                                   int requiredRows,
                                   std::map<std::string, std::optional<std::string>>& failed,
                                   std::string (*problem)(const std::map<int, Row>&) = nullptr) {
    // A filled map is the only mark of a loaded table. One that failed stays empty, so every later
    // call asks the source for its text again.
    if (!field.empty()) return field;
    std::optional<std::string> text = source(path);
    auto known = failed.find(path);
    // Both sides are optionals, so a text that is still absent equals the absent one recorded
    // before, and a missing file is not reported on each call.
    if (known != failed.end() && known->second == text) return field;
    // Rows go into a local map first: a table that fails halfway must not leave field partly
    // filled, or the next call would take it for loaded.
    std::map<int, Row> loaded;
    // ReadRow alone names five overloads; the lambda settles on the one for Row.
    auto read = [](RowReader& r, Row& row) { ReadRow(r, row); };
    bool ok = ReadKeyedTable(path, text, keyField, key, 1, requiredRows, read, loaded);
    if (ok && problem)
        if (const std::string found = problem(loaded); !found.empty()) {
            ReportTableError(found);
            ok = false;
        }
    if (ok) {
        field = std::move(loaded);
        failed.erase(path);
    } else {
        // Recorded for a failed layout check as well as for a failed read.
        failed[path] = std::move(text);
    }
    return field;
}

// The pointer leads into the table's own map and is good until Clear or SetTextSource. Each miss
// is logged, also when the table is empty because it failed to load.
template <typename Row>
const Row* FindRow(const std::map<int, Row>& table, const char* path, const char* keyField,
                   int key) {
    auto it = table.find(key);
    if (it != table.end()) return &it->second;
    engine::log::Error().error("table \"{}\": no row with {} {}", path, keyField, key);
    return nullptr;
}

}  // namespace

GameAllData::GameAllData() : textSource_(&GameAllData::ReadContentFile) {}

// Static, so LoadConfigText can use it without an instance. A file that cannot be opened gives
// nullopt, while an empty file gives an empty string, which then goes to the parser.
std::optional<std::string> GameAllData::ReadContentFile(const std::string& path) {
    std::ifstream in(ContentDir() / (path + ".json"), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void GameAllData::SetTextSource(TextSource source) {
    textSource_ = source ? std::move(source) : TextSource(&GameAllData::ReadContentFile);
    // Clear also forgets the failed texts, so the same bad text from the new source is read and
    // reported again.
    Clear();
}

// Map references handed out earlier stay valid and now show empty maps, but pointers to rows
// dangle.
void GameAllData::Clear() {
    failedText_.clear();
    zuanShiGouMai.clear();
    zuanShiQiang.clear();
    kongtouxiang.clear();
    zhujiemiam.clear();
    boardLayout.clear();
}

const std::map<int, ZuanShiGouMai>& GameAllData::GetZuanShiGouMaiData() {
    return LoadOnce(zuanShiGouMai, textSource_, "config/ZuanShiGouMai", "ZuanShiLv",
                    &ZuanShiGouMai::ZuanShiLv, kWeaponLevels, failedText_);
}

const std::map<int, ZuanShiQiang>& GameAllData::GetZuanShiQiangData() {
    return LoadOnce(zuanShiQiang, textSource_, "config/ZuanShiQiang", "XulieID",
                    &ZuanShiQiang::XulieID, kWeaponLevels, failedText_);
}

const std::map<int, Kongtouxiang>& GameAllData::GetKongtouxiangData() {
    return LoadOnce(kongtouxiang, textSource_, "config/Kongtouxiang", "Xulie", &Kongtouxiang::Xulie,
                    kWheelSegments, failedText_);
}

const std::map<int, ZhuJieMian>& GameAllData::GetZhuJieMianData() {
    return LoadOnce(zhujiemiam, textSource_, "config/ZhuJieMian", "Xulie", &ZhuJieMian::Xulie,
                    kWheelSegments, failedText_);
}

const std::map<int, BoardSlot>& GameAllData::GetBoardLayoutData() {
    // The board has no fixed size: one row is the least, and LayoutProblem judges the rest.
    return LoadOnce(boardLayout, textSource_, "config/BoardLayout", "Slot", &BoardSlot::Slot, 1,
                    failedText_, &LayoutProblem);
}

// Nothing is clamped: a level of 31 logs a line and gives null, so callers must test the pointer.
const ZuanShiGouMai* GameAllData::FindZuanShiGouMai(int weaponLevel) {
    return FindRow(GetZuanShiGouMaiData(), "config/ZuanShiGouMai", "ZuanShiLv", weaponLevel);
}

const ZuanShiQiang* GameAllData::FindZuanShiQiang(int bestWeaponLevel) {
    return FindRow(GetZuanShiQiangData(), "config/ZuanShiQiang", "XulieID", bestWeaponLevel);
}

}  // namespace vantrel

/*
 * Turns the JSON text of the monster and boss tables into vectors of typed rows. ParseRows walks
 * the array and gives each object to a Row, whose getters fill the fields and remember any
 * failure. A row with a bad field is logged and left out while the rest are kept. Only text that
 * does not parse to an array yields no result at all, so a caller that needs complete tables must
 * check the rows it gets.
 */
#include "game/monsters/MonsterConfig.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cctype>

namespace vantrel {

namespace {

// Reads the columns of one row. It keeps a reference to the JSON, so the parsed document must
// outlive it, and one failure marks the whole row as bad for good.
class Row {
  public:
    Row(const std::string& table, std::size_t index, const nlohmann::json& row)
        : where_("table \"" + table + "\" row " + std::to_string(index + 1)), row_(row) {}

    void Int(const char* key, int& out) {
        const nlohmann::json* v = Find(key);
        if (!v) return;
        // A number written as 3.0 is a float to the parser and is refused.
        if (!v->is_number_integer() || *v > INT32_MAX || *v < INT32_MIN)
            return Fail(key, "an integer", *v);
        out = v->get<int>();
    }
    void Number(const char* key, double& out) {
        const nlohmann::json* v = Find(key);
        if (!v) return;
        if (!v->is_number()) return Fail(key, "a number", *v);
        out = v->get<double>();
    }
    void Text(const char* key, std::string& out) {
        const nlohmann::json* v = Find(key);
        if (!v) return;
        if (!v->is_string()) return Fail(key, "a text", *v);
        out = v->get<std::string>();
    }
    // Hit points: a decimal integer of any size, no sign.
    void Digits(const char* key, std::string& out) {
        Text(key, out);
        // ok_ speaks for the whole row, so a failure in an earlier column skips the digit check
        // too. Past this line the key is known to exist, which row_[key] below relies on, since a
        // const lookup must not miss.
        if (!ok_) return;
        // Starting from "not empty" makes "" fail. "0120" passes, while "-5" and "1e6" do not.
        bool digits = !out.empty();
        // isdigit is undefined for negative values, which a plain char can hold for bytes above
        // 127; hence the cast.
        for (char c : out) digits = digits && std::isdigit(static_cast<unsigned char>(c));
        if (!digits) Fail(key, "a decimal integer text", row_[key]);
    }
    bool ok() const { return ok_; }

  private:
    // Reports only a missing field. A JSON null is returned like any value and then fails the
    // caller's type check.
    const nlohmann::json* Find(const char* key) {
        auto it = row_.find(key);
        if (it == row_.end()) {
            engine::log::Error().error("{}: field {} is missing", where_, key);
            ok_ = false;
            return nullptr;
        }
        return &*it;
    }
    void Fail(const char* key, const char* expected, const nlohmann::json& got) {
        engine::log::Error().error("{}: field {} must be {}, got {}", where_, key, expected,
                                   got.dump());
        ok_ = false;
    }
    std::string where_;
    const nlohmann::json& row_;
    bool ok_ = true;
};

template <class T, class ReadFn>
std::optional<std::vector<T>> ParseRows(const std::string& table, const std::string& text,
                                        ReadFn read) {
    // With exceptions switched off, malformed text gives a discarded value, which is not an array,
    // so it ends in the same error as a document of the wrong shape.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_array()) {
        engine::log::Error().error("table \"{}\": expected a JSON array of rows", table);
        return std::nullopt;
    }
    std::vector<T> rows;
    rows.reserve(doc.size());
    for (std::size_t i = 0; i < doc.size(); ++i) {
        if (!doc[i].is_object()) {
            engine::log::Error().error("table \"{}\" row {}: expected an object", table, i + 1);
            continue;
        }
        Row reader(table, i, doc[i]);
        T row;
        read(reader, row);
        // The result can be shorter than the table, even empty, so an index in it need not match
        // the row number in the log.
        if (reader.ok()) rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

std::optional<std::vector<MonsterConfig>> ParseMonsterConfig(const std::string& table,
                                                             const std::string& text) {
    // The columns after a bad one are still read, so one run can log several faults of a row.
    return ParseRows<MonsterConfig>(table, text, [](Row& r, MonsterConfig& row) {
        r.Int("XulieID", row.XulieID);
        r.Int("Level", row.Level);
        r.Text("MingCheng", row.MingCheng);
        r.Text("MoXing", row.MoXing);
        r.Int("Shuliang", row.Shuliang);
        r.Digits("HP", row.HP);
        r.Number("YiDong", row.YiDong);
        r.Int("AI", row.AI);
    });
}

std::optional<std::vector<BossConfig>> ParseBossConfig(const std::string& table,
                                                       const std::string& text) {
    return ParseRows<BossConfig>(table, text, [](Row& r, BossConfig& row) {
        r.Int("XulieID", row.XulieID);
        r.Int("Level", row.Level);
        r.Number("Time", row.Time);
        r.Text("MingCheng", row.MingCheng);
        r.Text("MoXing", row.MoXing);
        r.Int("Shuliang", row.Shuliang);
        // Hit points stay text here because they may exceed the built-in integer types.
        r.Digits("HP", row.HP);
        r.Int("DiaoLuo", row.DiaoLuo);
        r.Number("YiDong", row.YiDong);
        r.Int("AI", row.AI);
    });
}

}  // namespace vantrel

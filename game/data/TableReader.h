#pragma once
// Reads JSON tables (an array of row objects) into keyed maps by property name, reporting
// every problem as one error-log line with the table, the row (1-based, with its key when
// known) and the field.
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

namespace vantrel {

class RowReader {
  public:
    RowReader(const std::string& table, int rowNumber, const nlohmann::json& row)
        : table_(table), rowNumber_(rowNumber), row_(row) {}

    // Integer columns take JSON integers within 32 bits.
    void Int(const char* field, int& out);
    // Number columns take any JSON number.
    void Number(const char* field, double& out);
    void Text(const char* field, std::string& out);

    void SetKey(const char* keyField, int key);
    bool Ok() const { return ok_; }
    // "table "config/X" row 3 (ZuanShiLv 3)"
    std::string Where() const;

  private:
    const nlohmann::json* Find(const char* field);
    void Fail(const char* field, const char* expected, const nlohmann::json& got);

    const std::string& table_;
    int rowNumber_;
    const nlohmann::json& row_;
    const char* keyField_ = nullptr;
    int key_ = 0;
    bool ok_ = true;
};

// Ranges of keys in [from, to] that `have` lacks, as "7, 9-12".
template <typename Row>
std::string MissingKeys(const std::map<int, Row>& have, int from, int to) {
    std::string text;
    for (int k = from; k <= to; ++k) {
        if (have.count(k)) continue;
        int end = k;
        while (end < to && !have.count(end + 1)) ++end;
        if (!text.empty()) text += ", ";
        text += end == k ? std::to_string(k) : std::to_string(k) + "-" + std::to_string(end);
        k = end;
    }
    return text;
}

bool ParseTableArray(const std::string& table, const std::optional<std::string>& text,
                     nlohmann::json& rows);
void ReportTableError(const std::string& message);

// Fills `out` from the table text; false (and `out` untouched) on any problem.
// readRow reads every column of one row; keys from..to must all be present.
template <typename Row, typename ReadRow>
bool ReadKeyedTable(const std::string& table, const std::optional<std::string>& text,
                    const char* keyField, int Row::*key, int requiredFrom, int requiredTo,
                    ReadRow readRow, std::map<int, Row>& out) {
    nlohmann::json rows;
    if (!ParseTableArray(table, text, rows)) return false;
    std::map<int, Row> built;
    std::map<int, int> rowOfKey;
    bool ok = true;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        int rowNumber = static_cast<int>(i) + 1;
        RowReader reader(table, rowNumber, rows[i]);
        if (!rows[i].is_object()) {
            ReportTableError(reader.Where() + ": expected an object, got " + rows[i].dump());
            ok = false;
            continue;
        }
        Row row;
        reader.Int(keyField, row.*key);
        if (reader.Ok()) reader.SetKey(keyField, row.*key);
        readRow(reader, row);
        if (!reader.Ok()) {
            ok = false;
            continue;
        }
        auto [it, inserted] = rowOfKey.emplace(row.*key, rowNumber);
        if (!inserted) {
            ReportTableError(reader.Where() + ", field " + keyField + ": duplicate key " +
                             std::to_string(row.*key) + " (first in row " +
                             std::to_string(it->second) + ")");
            ok = false;
            continue;
        }
        built.emplace(row.*key, std::move(row));
    }
    if (!ok) return false;
    std::string missing = MissingKeys(built, requiredFrom, requiredTo);
    if (!missing.empty()) {
        ReportTableError("table \"" + table + "\", field " + keyField + ": no row for " + missing +
                         " (the game looks up " + std::to_string(requiredFrom) + "-" +
                         std::to_string(requiredTo) + ")");
        return false;
    }
    out = std::move(built);
    return true;
}

}  // namespace vantrel

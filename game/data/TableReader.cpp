/*
 * Parses the text of a JSON table and reads typed columns from its rows, logging each problem as
 * it is met. ParseTableArray must succeed first; a RowReader then takes one row at a time. A
 * failed read leaves its output as it was and clears ok_, which nothing here sets again. A caller
 * can therefore read all the columns of a row, get a line for each bad one, and ask Ok() once at
 * the end.
 */
#include "game/data/TableReader.h"

#include "engine/core/Log.h"

#include <limits>

namespace vantrel {
namespace {

std::string Shown(const nlohmann::json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// The 1-based row of the top-level array that the text up to `byte` is in; 0 before the first.
// A JSON error says only line and column, which in a table written on one line says little.
int RowAt(const std::string& text, std::size_t byte) {
    // In [{"a":1},{"b":x the outer bracket takes depth from 0 to 1, the first brace starts row 1,
    // its end brings depth back to 1, and the second brace starts row 2, where the error is.
    int row = 0;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size() && i < byte; ++i) {
        const char c = text[i];
        // Brackets within a string must not change the depth, and a quote after a backslash does
        // not end the string.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Only an array or object opened directly inside the outer array starts a row; plain
            // values there are not counted.
            if (depth++ == 1) ++row;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return row;
}

}  // namespace

void ReportTableError(const std::string& message) {
    engine::log::Error().error("{}", message);
}

bool ParseTableArray(const std::string& table, const std::optional<std::string>& text,
                     nlohmann::json& rows) {
    if (!text) {
        ReportTableError("table \"" + table + "\": text asset not found");
        return false;
    }
    try {
        // parse_error derives from json::exception, so its handler has to come first; it alone
        // carries the byte position that RowAt needs.
        rows = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        const int row = RowAt(*text, e.byte);
        ReportTableError("table \"" + table + "\"" +
                         (row > 0 ? " row " + std::to_string(row) : std::string()) +
                         ": not valid JSON: " + e.what());
        return false;
    } catch (const nlohmann::json::exception& e) {
        // out_of_range, for a number such as 1e400.
        ReportTableError("table \"" + table + "\": not valid JSON: " + e.what());
        return false;
    }
    // On this failure `rows` already holds the parsed value, so callers must go by the result and
    // not by `rows`.
    if (!rows.is_array()) {
        ReportTableError("table \"" + table + "\": expected an array of rows, got " + Shown(rows));
        return false;
    }
    return true;
}

std::string RowReader::Where() const {
    std::string text = "table \"" + table_ + "\" row " + std::to_string(rowNumber_);
    if (keyField_) text += " (" + std::string(keyField_) + " " + std::to_string(key_) + ")";
    return text;
}

void RowReader::SetKey(const char* keyField, int key) {
    // Only the pointer is kept, so the field name must outlive the reader. From here on Where()
    // names the key too.
    keyField_ = keyField;
    key_ = key;
}

// The pointer leads into the row and is valid only as long as the row is. A JSON null counts as
// present and fails the caller's type check instead.
const nlohmann::json* RowReader::Find(const char* field) {
    auto it = row_.find(field);
    if (it == row_.end()) {
        ReportTableError(Where() + ", field " + field + ": missing");
        ok_ = false;
        return nullptr;
    }
    return &*it;
}

void RowReader::Fail(const char* field, const char* expected, const nlohmann::json& got) {
    ReportTableError(Where() + ", field " + field + ": expected " + expected + ", got " +
                     Shown(got));
    ok_ = false;
}

void RowReader::Int(const char* field, int& out) {
    const nlohmann::json* value = Find(field);
    if (!value) return;
    // A number written as 3.0 is a float to the parser and is refused as an integer.
    if (value->is_number_integer()) {
        auto wide = value->get<std::int64_t>();
        // An unsigned value above the signed 64-bit range would wrap: 18446744073709551615 would
        // become -1 and pass the range check. Pinning it to the 64-bit maximum makes that check
        // refuse it.
        if (value->is_number_unsigned() &&
            value->get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            wide = std::numeric_limits<std::int64_t>::max();
        }
        if (wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(wide);
            return;
        }
        Fail(field, "a 32-bit integer", *value);
        return;
    }
    Fail(field, "an integer", *value);
}

void RowReader::Number(const char* field, double& out) {
    const nlohmann::json* value = Find(field);
    if (!value) return;
    if (value->is_number()) {
        out = value->get<double>();
        return;
    }
    Fail(field, "a number", *value);
}

void RowReader::Text(const char* field, std::string& out) {
    const nlohmann::json* value = Find(field);
    if (!value) return;
    if (value->is_string()) {
        out = value->get<std::string>();
        return;
    }
    Fail(field, "a string", *value);
}

}  // namespace vantrel

#include "engine/core/JsonText.h"

#include "engine/core/Log.h"

namespace engine {

bool ParseJson(std::string_view text, nlohmann::json& out, std::string& why) {
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::exception& e) {
        // parse_error and out_of_range alike; the message quotes the input, so it is cut.
        why = log::Cut(e.what(), 200);
        return false;
    }
}

}  // namespace engine

/*
 * Supplies the install's id, the build's version and the platform's name. The id is read from the
 * world's data folder, or made and written there when none is found; worlds without a folder share
 * one id held in memory for the life of the process.
 */
#include "engine/core/Device.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <fstream>
#include <random>

namespace engine {
namespace {

std::string NewId() {
    std::random_device rd;  // not the game's random source: replays must not depend on it
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
    return id;
}

}  // namespace

std::string DeviceUniqueId(const World& world) {
    static std::string memoryId;
    if (world.dataDir().empty()) {
        if (memoryId.empty()) memoryId = NewId();
        return memoryId;
    }
    const auto file = world.dataDir() / "device-id";
    {
        std::ifstream in(file);
        std::string id;
        // A first word that is not 32 characters long counts as no id, and the file is rewritten
        // below.
        if (in >> id && id.size() == 32) return id;
    }
    const std::string id = NewId();
    std::error_code ec;
    std::filesystem::create_directories(world.dataDir(), ec);
    std::ofstream out(file, std::ios::trunc);
    if (!(out << id << '\n')) log::Error().error("Cannot write the device id to {}", file.string());
    return id;
}

std::string AppVersion() {
    return VANTREL_VERSION;
}

std::string PlatformName() {
    return "Linux";
}

}  // namespace engine

#pragma once
// What the game knows of the device and the build.
#include <string>

namespace engine {

class World;

// A unique id, stable for one install: kept in the world's data directory; a world without
// one (tests) gets an id derived from nothing but the process.
std::string DeviceUniqueId(const World& world);
std::string AppVersion();
std::string PlatformName();

}  // namespace engine

#pragma once
// SQLite store details beyond OpenSqliteStore() (declared in KeyValueStore.h).
#include <filesystem>
#include <string>

namespace engine {

// Runs SQLite's full integrity check on a store file without changing its contents; returns
// "ok" or what SQLite found. Opening a store runs the quicker check itself; this is for tools
// and tests that want the thorough one.
std::string CheckStoreIntegrity(const std::filesystem::path& file);

}  // namespace engine

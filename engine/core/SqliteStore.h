#pragma once
// SQLite store details beyond OpenSqliteStore() (declared in KeyValueStore.h).
//
// Backups: the first time a store with saved values opens on a (UTC) day, a copy is taken
// beside it as <file>.backup-YYYYMMDD; at close, today's copy takes the state of the close.
// The newest few are kept. A store that cannot be read is moved aside and the newest backup
// that reads back whole takes its place.
#include <filesystem>
#include <string>

namespace engine {

// Runs SQLite's full integrity check on a store file without changing its contents; returns
// "ok" or what SQLite found. Opening a store runs the quicker check itself; this is for tools
// and tests that want the thorough one.
std::string CheckStoreIntegrity(const std::filesystem::path& file);

// Writes a self-contained copy of the store file `store` to `to` (a player moving progress to
// another machine). The store must not be open for writing elsewhere. False with the reason
// in `problem`.
bool ExportStore(const std::filesystem::path& store, const std::filesystem::path& to,
                 std::string* problem);
// Replaces the store file with the copy in `from` after checking that it reads back whole;
// the current store is first kept as a backup beside it. Nothing changes when `from` is not a
// usable store. False with the reason in `problem`.
bool ImportStore(const std::filesystem::path& store, const std::filesystem::path& from,
                 std::string* problem);

}  // namespace engine

#pragma once
// Persistent key-value store: int, float and string values by key, one row per key.
// A setter returns once its value is committed, so a kill at any moment loses at most
// the write under way and never corrupts what was stored before.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    // A key stored with another type reads as the default.
    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(const std::string& key,
                                  const std::string& defaultValue = "") const = 0;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
};

// In-memory store for tests.
std::unique_ptr<KeyValueStore> MakeMemoryStore();

// SQLite store in WAL mode at `file`. A file that cannot be opened or fails its integrity
// check is moved aside (never overwritten) and reported on the error log; a fresh store is
// started in its place. Returns null only when no store can be made at all.
std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::filesystem::path& file);

}  // namespace engine

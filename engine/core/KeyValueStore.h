#pragma once
// Persistent key-value store: int, float and string values by key, one row per key.
// A setter returns once its value is committed, so a kill at any moment loses at most
// the write under way and never corrupts what was stored before. Writes that belong
// together go inside one StoreBatch: they are committed together or not at all.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class KeyValueStore {
  public:
    // Index order is the type code the SQLite store writes to its `type` column.
    using Value = std::variant<int, float, std::string>;

    virtual ~KeyValueStore() = default;

    // A value equal to the stored one (same type, same bits) is not written again. A float
    // that is NaN or infinite is refused with an error-log line naming the key; the stored
    // value stays.
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    // A key stored with another type reads as the default.
    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(const std::string& key,
                                  const std::string& defaultValue = "") const = 0;
    // The value as stored, whatever its type; nothing when the key is absent. For readers
    // that check what they read.
    virtual std::optional<Value> Find(const std::string& key) const = 0;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    // Use StoreBatch rather than these. Batches nest; the outermost end commits. Reads
    // inside a batch see its writes.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}

    // A quiet moment (a scene load, an exit): the store may fold its journal into the file
    // there, so that writes during frames stay short.
    virtual void Checkpoint() {}
};

// Writes made while it lives are one commit.
class StoreBatch {
  public:
    explicit StoreBatch(KeyValueStore& store) : store_(store) { store_.BeginBatch(); }
    ~StoreBatch() { store_.EndBatch(); }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

  private:
    KeyValueStore& store_;
};

// In-memory store for tests.
std::unique_ptr<KeyValueStore> MakeMemoryStore();

// SQLite store in WAL mode at `file`. A file that cannot be opened or fails its integrity
// check is moved aside (never overwritten) and reported on the error log; the newest good
// backup copy (SqliteStore.h) takes its place, else a fresh store is started. A file that
// cannot be written (read-only) is left alone. Returns null when no usable store can be made,
// with the reason in `problem` when given.
std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::filesystem::path& file,
                                               std::string* problem = nullptr);

}  // namespace engine

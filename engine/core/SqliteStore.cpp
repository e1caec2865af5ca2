#include "engine/core/SqliteStore.h"

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace engine {
namespace {

// Durability. The store runs in WAL mode with synchronous=NORMAL: a setter returns once its
// transaction's frames have been written (write(2), no fsync) to the -wal file. From then on
// the data lives in the kernel's page cache, which outlives this process, so a kill at any
// moment (SIGKILL, crash, abort) keeps every write that returned; a write cut off midway has
// no commit frame and is dropped on recovery by the WAL checksums. Not covered: power loss or
// an OS crash before the kernel writes the pages back may roll back the latest commits (the
// file stays consistent). synchronous=FULL would close that gap at the price of an fsync per
// write, milliseconds on ordinary disks, far beyond what per-frame saves can afford.
//
// Reads come from a cache of the whole table loaded at open. The game reads some keys on
// every frame, and a query per read would cost microseconds for nothing: this process is the
// only writer of its store, and the cache changes only after a write has committed, so it
// always equals the file. Writes by another process after open are not seen.
//
// The store is used from the game thread only; the connection is not shared.

// `value` has no declared type on purpose: any declared type would give the column an
// affinity, and NUMERIC affinity would turn a stored text such as "1e3" into a number.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value"
    ") WITHOUT ROWID";

// Type codes in the `type` column: the index of the alternative in MemoryStore::Value.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StmtFinalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Db = std::unique_ptr<sqlite3, DbClose>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

struct Failure {
    int code = SQLITE_OK;
    std::string message;
};

Failure FailureOf(sqlite3* db, int code) {
    return {code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

class SqliteStore final : public KeyValueStore {
  public:
    SqliteStore(std::filesystem::path file, Db db, Stmt upsert, Stmt remove, Stmt removeAll,
                MemoryStore cache)
        : file_(std::move(file)),
          db_(std::move(db)),
          upsert_(std::move(upsert)),
          remove_(std::move(remove)),
          removeAll_(std::move(removeAll)),
          cache_(std::move(cache)) {}

    ~SqliteStore() override {
        // Statements go before the connection, or sqlite3_close refuses to close.
        upsert_.reset();
        remove_.reset();
        removeAll_.reset();
    }

    void SetInt(const std::string& key, int value) override { Write(key, value); }
    void SetFloat(const std::string& key, float value) override { Write(key, value); }
    void SetString(const std::string& key, const std::string& value) override { Write(key, value); }

    int GetInt(const std::string& key, int defaultValue) const override {
        return cache_.GetInt(key, defaultValue);
    }
    float GetFloat(const std::string& key, float defaultValue) const override {
        return cache_.GetFloat(key, defaultValue);
    }
    std::string GetString(const std::string& key, const std::string& defaultValue) const override {
        return cache_.GetString(key, defaultValue);
    }
    bool HasKey(const std::string& key) const override { return cache_.HasKey(key); }

    void DeleteKey(const std::string& key) override {
        sqlite3_stmt* stmt = remove_.get();
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (Step(stmt, "delete", key)) cache_.DeleteKey(key);
    }

    void DeleteAll() override {
        if (Step(removeAll_.get(), "delete all keys", "")) cache_.DeleteAll();
    }

  private:
    void Write(const std::string& key, MemoryStore::Value value) {
        sqlite3_stmt* stmt = upsert_.get();
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()));
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(stmt, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_double(stmt, 3, *f);
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        if (Step(stmt, "write", key)) cache_.Put(key, std::move(value));
    }

    // Runs one autocommit statement: done means committed.
    bool Step(sqlite3_stmt* stmt, const char* what, const std::string& key) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        // Bound texts point into the caller's strings; drop them before those go away.
        sqlite3_clear_bindings(stmt);
        if (rc == SQLITE_DONE) return true;
        log::Error().error("Key-value store {}: {} of key '{}' failed: {}", file_.string(), what,
                           key, sqlite3_errmsg(db_.get()));
        return false;
    }

    std::filesystem::path file_;
    Db db_;
    Stmt upsert_;
    Stmt remove_;
    Stmt removeAll_;
    MemoryStore cache_;
};

Failure Exec(sqlite3* db, const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? Failure{} : FailureOf(db, rc);
}

// Runs a pragma that answers with one text row and returns that text.
Failure PragmaText(sqlite3* db, const char* sql, std::string* text) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Stmt stmt(raw);
    if (rc != SQLITE_OK) return FailureOf(db, rc);
    text->clear();
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const unsigned char* row = sqlite3_column_text(stmt.get(), 0);
        if (!text->empty()) text->append("; ");
        text->append(row ? reinterpret_cast<const char*>(row) : "");
    }
    return rc == SQLITE_DONE ? Failure{} : FailureOf(db, rc);
}

Failure Prepare(sqlite3* db, const char* sql, Stmt* out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out->reset(raw);
    return rc == SQLITE_OK ? Failure{} : FailureOf(db, rc);
}

Failure LoadAll(sqlite3* db, const std::filesystem::path& file, MemoryStore* cache) {
    Stmt select;
    if (Failure f = Prepare(db, "SELECT key, type, value FROM kv", &select); f.code) return f;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        switch (sqlite3_column_int(row, 1)) {
            case kTypeInt:
                cache->Put(key, sqlite3_column_int(row, 2));
                break;
            case kTypeFloat:
                cache->Put(key, static_cast<float>(sqlite3_column_double(row, 2)));
                break;
            case kTypeString: {
                const unsigned char* text = sqlite3_column_text(row, 2);
                const auto size = static_cast<size_t>(sqlite3_column_bytes(row, 2));
                cache->Put(key, std::string(text ? reinterpret_cast<const char*>(text) : "", size));
                break;
            }
            default:
                // Left in the file untouched; a later write of the key replaces it.
                log::Error().error(
                    "Key-value store {}: key '{}' has unknown type {}; it reads as absent",
                    file.string(), key, sqlite3_column_int(row, 1));
        }
    }
    return rc == SQLITE_DONE ? Failure{} : FailureOf(db, rc);
}

std::unique_ptr<KeyValueStore> TryOpen(const std::filesystem::path& file, Failure* failure) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        *failure = FailureOf(db.get(), rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    // Another process holding the file for a moment must not look like a broken file.
    sqlite3_busy_timeout(db.get(), 2000);

    // SQLite may stop the check with an error after reporting some findings; keep both.
    std::string check;
    const Failure checkFailure = PragmaText(db.get(), "PRAGMA quick_check", &check);
    if (checkFailure.code || check != "ok") {
        std::string found = checkFailure.message;
        if (!check.empty()) found += (found.empty() ? "" : ": ") + check;
        // The check can list a hundred findings over many lines; the first few tell enough.
        std::replace(found.begin(), found.end(), '\n', ' ');
        if (found.size() > 300) found = found.substr(0, 300) + "...";
        *failure = {checkFailure.code ? checkFailure.code : SQLITE_CORRUPT,
                    "integrity check failed: " + found};
        return nullptr;
    }
    std::string mode;
    if ((*failure = PragmaText(db.get(), "PRAGMA journal_mode=WAL", &mode)).code) return nullptr;
    if (mode != "wal") {
        *failure = {SQLITE_CANTOPEN, "cannot switch to WAL mode (got '" + mode + "')"};
        return nullptr;
    }
    if ((*failure = Exec(db.get(), "PRAGMA synchronous=NORMAL")).code) return nullptr;
    if ((*failure = Exec(db.get(), kSchema)).code) return nullptr;

    Stmt upsert, remove, removeAll;
    if ((*failure = Prepare(
             db.get(), "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)", &upsert))
            .code ||
        (*failure = Prepare(db.get(), "DELETE FROM kv WHERE key = ?1", &remove)).code ||
        (*failure = Prepare(db.get(), "DELETE FROM kv", &removeAll)).code)
        return nullptr;

    MemoryStore cache;
    if ((*failure = LoadAll(db.get(), file, &cache)).code) return nullptr;
    return std::make_unique<SqliteStore>(file, std::move(db), std::move(upsert), std::move(remove),
                                         std::move(removeAll), std::move(cache));
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Renames the file and its WAL companions to <name>.corrupt-<UTC time>[-n]. The -wal file
// must go too: left behind, its frames would be replayed into the fresh store. Returns the
// new name, or nothing when the main file could not be moved.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file) {
    const std::string base = file.string() + ".corrupt-" + UtcStamp();
    std::filesystem::path aside = base;
    for (int n = 2; Exists(aside); ++n) aside = base + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        log::Error().error("Key-value store {}: cannot move it aside to {}: {}", file.string(),
                           aside.string(), ec.message());
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::filesystem::path companion = file.string() + suffix;
        if (!Exists(companion)) continue;
        std::filesystem::rename(companion, aside.string() + suffix, ec);
        if (ec)
            log::Error().error("Key-value store {}: cannot move {} aside: {}", file.string(),
                               companion.string(), ec.message());
    }
    return aside;
}

bool IsBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::filesystem::path& file) {
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec)
            log::Error().error("Key-value store {}: cannot create its folder: {}", file.string(),
                               ec.message());
    }

    Failure failure;
    if (auto store = TryOpen(file, &failure)) return store;
    log::Error().error("Key-value store {} cannot be opened: {}", file.string(), failure.message);
    if (IsBusy(failure.code)) {
        // A healthy store in use elsewhere (a second copy of the game) is left alone.
        log::Error().error("Key-value store {} is in use by another process; not touching it",
                           file.string());
        return nullptr;
    }
    if (!Exists(file)) return nullptr;
    const std::optional<std::filesystem::path> aside = MoveAside(file);
    if (!aside) return nullptr;
    log::Error().error("Key-value store {}: old file kept as {}; starting a fresh store",
                       file.string(), aside->string());

    if (auto store = TryOpen(file, &failure)) return store;
    log::Error().error("Key-value store {}: cannot start a fresh store: {}", file.string(),
                       failure.message);
    return nullptr;
}

std::string CheckStoreIntegrity(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return FailureOf(db.get(), rc).message;
    std::string result;
    if (Failure f = PragmaText(db.get(), "PRAGMA integrity_check", &result); f.code)
        return f.message;
    return result;
}

}  // namespace engine

#include "engine/core/SqliteStore.h"

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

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

// Daily copies kept beside the store (plus the one an import leaves), newest first.
constexpr size_t kKeptBackups = 5;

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

// Rows whose value does not fit their type (a 64-bit number under an int, NULL under a
// float, as other tools or old versions may have left) are reported and read as absent.
Failure LoadAll(sqlite3* db, const std::filesystem::path& file, MemoryStore* cache,
                int* badRows = nullptr) {
    Stmt select;
    if (Failure f = Prepare(db, "SELECT key, type, value FROM kv", &select); f.code) return f;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        const unsigned char* keyText = sqlite3_column_text(row, 0);
        std::string key(keyText ? reinterpret_cast<const char*>(keyText) : "",
                        static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        const int storage = sqlite3_column_type(row, 2);
        const char* bad = nullptr;
        switch (sqlite3_column_int(row, 1)) {
            case kTypeInt: {
                const sqlite3_int64 wide = sqlite3_column_int64(row, 2);
                if (storage != SQLITE_INTEGER || wide < INT_MIN || wide > INT_MAX)
                    bad = "is not a 32-bit int";
                else
                    cache->Put(key, static_cast<int>(wide));
                break;
            }
            case kTypeFloat: {
                const double value = sqlite3_column_double(row, 2);
                if ((storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) ||
                    !std::isfinite(static_cast<float>(value)))
                    bad = "is not a finite float";
                else
                    cache->Put(key, static_cast<float>(value));
                break;
            }
            case kTypeString: {
                if (storage != SQLITE_TEXT && storage != SQLITE_BLOB) {
                    bad = "is not a text";
                    break;
                }
                const unsigned char* text = sqlite3_column_text(row, 2);
                const auto size = static_cast<size_t>(sqlite3_column_bytes(row, 2));
                cache->Put(key, std::string(text ? reinterpret_cast<const char*>(text) : "", size));
                break;
            }
            default:
                bad = "has an unknown type";
        }
        if (bad) {
            // Left in the file untouched; a later write of the key replaces it.
            if (badRows) ++*badRows;
            const unsigned char* shown = sqlite3_column_text(row, 2);
            std::string value = shown ? reinterpret_cast<const char*>(shown) : "NULL";
            if (value.size() > 40) value = value.substr(0, 37) + "...";
            log::Error().error(
                "Key-value store {}: key '{}' {} (type {}, value {}); it reads "
                "as absent",
                file.string(), key, bad, sqlite3_column_int(row, 1), value);
        }
    }
    return rc == SQLITE_DONE ? Failure{} : FailureOf(db, rc);
}

std::string UtcStamp(const char* format) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, format, &tm);
    return text;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

Failure OpenDb(const std::filesystem::path& file, int flags, Db* out) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    out->reset(raw);
    if (rc != SQLITE_OK) return FailureOf(raw, rc);
    sqlite3_extended_result_codes(raw, 1);
    // Another process holding the file for a moment must not look like a broken file.
    sqlite3_busy_timeout(raw, 2000);
    return {};
}

// SQLite may stop the check with an error after reporting some findings; keep both.
Failure QuickCheck(sqlite3* db) {
    std::string check;
    const Failure checkFailure = PragmaText(db, "PRAGMA quick_check", &check);
    if (!checkFailure.code && check == "ok") return {};
    std::string found = checkFailure.message;
    if (!check.empty()) found += (found.empty() ? "" : ": ") + check;
    // The check can list a hundred findings over many lines; the first few tell enough.
    std::replace(found.begin(), found.end(), '\n', ' ');
    if (found.size() > 300) found = found.substr(0, 300) + "...";
    return {checkFailure.code ? checkFailure.code : SQLITE_CORRUPT,
            "integrity check failed: " + found};
}

// Copies the whole of `from` into the file `to` with SQLite's online backup, through a
// temporary file renamed at the end, so `to` is either the old file or the complete copy.
Failure CopyDatabase(sqlite3* from, const std::filesystem::path& to) {
    const std::filesystem::path part = to.string() + ".part";
    std::error_code ec;
    std::filesystem::remove(part, ec);
    Failure failure;
    {
        Db dest;
        if ((failure = OpenDb(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &dest)).code)
            return failure;
        sqlite3_backup* backup = sqlite3_backup_init(dest.get(), "main", from, "main");
        if (!backup) return FailureOf(dest.get(), sqlite3_errcode(dest.get()));
        const int rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) failure = FailureOf(dest.get(), rc);
        // A copy is a single file: no WAL for it to depend on.
        if (!failure.code) failure = Exec(dest.get(), "PRAGMA journal_mode=DELETE");
    }
    if (!failure.code) {
        std::filesystem::rename(part, to, ec);
        if (ec) failure = {SQLITE_CANTOPEN, "cannot rename " + part.string() + ": " + ec.message()};
    }
    if (failure.code) std::filesystem::remove(part, ec);
    return failure;
}

std::string BackupPrefix(const std::filesystem::path& file) {
    return file.filename().string() + ".backup-";
}

// Newest first, by when they were written (today's copy is rewritten at each close).
std::vector<std::filesystem::path> Backups(const std::filesystem::path& file) {
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> found;
    const std::string prefix = BackupPrefix(file);
    std::error_code ec;
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix) || name.ends_with(".part")) continue;
        std::error_code timeError;
        const auto written = std::filesystem::last_write_time(it->path(), timeError);
        if (!timeError) found.emplace_back(written, it->path());
    }
    std::sort(found.begin(), found.end(), std::greater<>());
    std::vector<std::filesystem::path> paths;
    for (auto& entry : found) paths.push_back(std::move(entry.second));
    return paths;
}

void PruneBackups(const std::filesystem::path& file) {
    const std::vector<std::filesystem::path> all = Backups(file);
    std::error_code ec;
    for (size_t i = kKeptBackups; i < all.size(); ++i) std::filesystem::remove(all[i], ec);
}

void LogBackupFailure(const std::filesystem::path& file, const std::filesystem::path& backup,
                      const Failure& failure) {
    log::Error().error("Key-value store {}: cannot write the backup {}: {}", file.string(),
                       backup.string(), failure.message);
}

// Today's copy, taken the first time the store opens on a day.
void TakeDailyBackup(sqlite3* db, const std::filesystem::path& file) {
    const std::filesystem::path today =
        file.parent_path() / (BackupPrefix(file) + UtcStamp("%Y%m%d"));
    if (Exists(today)) return;
    if (const Failure f = CopyDatabase(db, today); f.code) return LogBackupFailure(file, today, f);
    PruneBackups(file);
}

// At close, today's copy takes the latest state, unless the store went bad meanwhile.
void RefreshBackup(sqlite3* db, const std::filesystem::path& file) {
    if (QuickCheck(db).code) return;
    const std::filesystem::path today =
        file.parent_path() / (BackupPrefix(file) + UtcStamp("%Y%m%d"));
    if (const Failure f = CopyDatabase(db, today); f.code) return LogBackupFailure(file, today, f);
    PruneBackups(file);
}

// Folds the WAL back into the file on its own thread and connection, so that no frame pays
// for a checkpoint (the fsyncs of one take milliseconds). Passive checkpoints never block the
// game's writes; the one at close (on the game's connection) empties the WAL.
class Checkpointer {
  public:
    explicit Checkpointer(std::filesystem::path file) : file_(std::move(file)) {}
    ~Checkpointer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    // Cheap: wakes the thread, which runs at most one checkpoint per interval.
    void Request() {
        {
            std::lock_guard lock(mutex_);
            requested_ = true;
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_all();
    }

  private:
    void Run() {
        sqlite3* raw = nullptr;
        if (sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(raw);
            return;
        }
        Db db(raw);
        std::unique_lock lock(mutex_);
        while (!stop_) {
            wake_.wait(lock, [this] { return stop_ || requested_; });
            if (stop_) break;
            requested_ = false;
            lock.unlock();
            int frames = 0, copied = 0;
            // A connection that has read nothing yet does not know the file is in WAL mode,
            // and its checkpoints do nothing (frames -1): the WAL then only grew.
            if (!walOpen_) walOpen_ = !Exec(db.get(), "PRAGMA schema_version").code;
            const int rc = sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                     &frames, &copied);
            // A passive checkpoint never starts the WAL over, and the game's next commit
            // only does when no commit came between: with steady writes the file (and the
            // index mapped beside it) grew by every frame ever written. Once all is copied a
            // truncating one has nothing left to copy, so it holds the writer lock only for
            // the truncation; this connection has no busy handler, so while the game is
            // writing it steps back instead of waiting.
            if (rc == SQLITE_OK && frames >= kTruncateFrames && copied == frames)
                sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                          nullptr);
            lock.lock();
            wake_.wait_for(lock, kInterval, [this] { return stop_; });
        }
    }

    static constexpr std::chrono::seconds kInterval{2};
    // About 2 MB of WAL.
    static constexpr int kTruncateFrames = 512;
    bool walOpen_ = false;  // of the thread's connection
    std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stop_ = false;
    std::thread thread_;
};

// Commits between checkpoint requests: a WAL of this many small commits is still short.
constexpr int kCommitsPerCheckpoint = 64;

class SqliteStore final : public KeyValueStore {
  public:
    SqliteStore(std::filesystem::path file, Db db, Stmt upsert, Stmt remove, Stmt removeAll,
                MemoryStore cache)
        : file_(std::move(file)),
          db_(std::move(db)),
          upsert_(std::move(upsert)),
          remove_(std::move(remove)),
          removeAll_(std::move(removeAll)),
          cache_(std::move(cache)),
          checkpointer_(std::make_unique<Checkpointer>(file_)) {}

    ~SqliteStore() override {
        while (batchDepth_ > 0) EndBatch();
        checkpointer_.reset();
        // Leaves one self-contained file behind, the form backups and copies want.
        sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (!cache_.values().empty()) RefreshBackup(db_.get(), file_);
        // Statements go before the connection, or sqlite3_close refuses to close.
        upsert_.reset();
        remove_.reset();
        removeAll_.reset();
    }

    void SetInt(const std::string& key, int value) override { Write(key, value); }
    void SetFloat(const std::string& key, float value) override {
        if (StorableFloat(file_.c_str(), key, value)) Write(key, value);
    }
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
    std::optional<Value> Find(const std::string& key) const override { return cache_.Find(key); }
    bool HasKey(const std::string& key) const override { return cache_.HasKey(key); }

    void DeleteKey(const std::string& key) override {
        if (!cache_.HasKey(key)) return;
        sqlite3_stmt* stmt = remove_.get();
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (Step(stmt, "delete", key)) cache_.DeleteKey(key);
    }

    void DeleteAll() override {
        if (Step(removeAll_.get(), "delete all keys", "")) cache_.DeleteAll();
    }

    // The transaction opens at the batch's first real write, so a batch that changes
    // nothing (the board saved as it already stands) costs no commit at all.
    void BeginBatch() override {
        if (batchDepth_++ == 0) batchFailed_ = false;
    }

    void EndBatch() override {
        if (batchDepth_ == 0 || --batchDepth_ > 0 || !inTransaction_) return;
        inTransaction_ = false;
        if (!batchFailed_) {
            const Failure f = Exec(db_.get(), "COMMIT");
            if (!f.code) {
                Committed();
                return;
            }
            log::Error().error("Key-value store {}: commit failed: {}", file_.string(), f.message);
        }
        // None of the batch is kept: the cache goes back to what the file holds.
        if (!sqlite3_get_autocommit(db_.get())) Exec(db_.get(), "ROLLBACK");
        MemoryStore fresh;
        if (LoadAll(db_.get(), file_, &fresh).code == SQLITE_OK) cache_ = std::move(fresh);
    }

    void Checkpoint() override { checkpointer_->Request(); }

  private:
    void Write(const std::string& key, Value value) {
        if (cache_.Holds(key, value)) return;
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

    // Runs one statement: outside a batch, done means committed.
    bool Step(sqlite3_stmt* stmt, const char* what, const std::string& key) {
        if (batchDepth_ > 0 && !inTransaction_) {
            inTransaction_ = true;
            if (const Failure f = Exec(db_.get(), "BEGIN"); f.code) {
                log::Error().error("Key-value store {}: cannot begin a transaction: {}",
                                   file_.string(), f.message);
                batchFailed_ = true;
            }
        }
        if (batchDepth_ > 0 && batchFailed_ && sqlite3_get_autocommit(db_.get())) {
            // Without its transaction a batch's write would commit on its own.
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            return false;
        }
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        // Bound texts point into the caller's strings; drop them before those go away.
        sqlite3_clear_bindings(stmt);
        if (rc == SQLITE_DONE) {
            if (batchDepth_ == 0) Committed();
            return true;
        }
        if (batchDepth_ > 0) batchFailed_ = true;
        log::Error().error("Key-value store {}: {} of key '{}' failed: {}", file_.string(), what,
                           key, sqlite3_errmsg(db_.get()));
        return false;
    }

    void Committed() {
        if (++commitsSinceCheckpoint_ < kCommitsPerCheckpoint) return;
        commitsSinceCheckpoint_ = 0;
        checkpointer_->Request();
    }

    std::filesystem::path file_;
    Db db_;
    Stmt upsert_;
    Stmt remove_;
    Stmt removeAll_;
    MemoryStore cache_;
    std::unique_ptr<Checkpointer> checkpointer_;
    int batchDepth_ = 0;
    bool inTransaction_ = false;
    bool batchFailed_ = false;
    int commitsSinceCheckpoint_ = 0;
};

bool IsReadOnly(int code) {
    return (code & 0xff) == SQLITE_READONLY;
}

bool IsBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::unique_ptr<KeyValueStore> TryOpen(const std::filesystem::path& file, Failure* failure) {
    Db db;
    if ((*failure = OpenDb(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &db)).code)
        return nullptr;
    // SQLite quietly opens a file it may not write read-only; every later write would fail.
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        *failure = {SQLITE_READONLY, "the file is read-only"};
        return nullptr;
    }
    if ((*failure = QuickCheck(db.get())).code) return nullptr;
    std::string mode;
    if ((*failure = PragmaText(db.get(), "PRAGMA journal_mode=WAL", &mode)).code) return nullptr;
    if (mode != "wal") {
        *failure = {SQLITE_CANTOPEN, "cannot switch to WAL mode (got '" + mode + "')"};
        return nullptr;
    }
    if ((*failure = Exec(db.get(), "PRAGMA synchronous=NORMAL")).code) return nullptr;
    // Checkpoints run on the store's own thread instead of inside a commit on the frame.
    if ((*failure = Exec(db.get(), "PRAGMA wal_autocheckpoint=0")).code) return nullptr;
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
    if (!cache.values().empty()) TakeDailyBackup(db.get(), file);
    return std::make_unique<SqliteStore>(file, std::move(db), std::move(upsert), std::move(remove),
                                         std::move(removeAll), std::move(cache));
}

// Renames the file and its WAL companions to <name>.corrupt-<UTC time>[-n]. The -wal file
// must go too: left behind, its frames would be replayed into the fresh store. Returns the
// new name, or nothing when the main file could not be moved.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file) {
    const std::string base = file.string() + ".corrupt-" + UtcStamp("%Y%m%d-%H%M%S");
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

// Opens a store file that is not ours to change and checks that it is a whole, readable store.
Failure OpenForReading(const std::filesystem::path& file, Db* db, MemoryStore* values,
                       int* badRows) {
    if (!Exists(file)) return {SQLITE_CANTOPEN, "no such file"};
    Failure f;
    if ((f = OpenDb(file, SQLITE_OPEN_READONLY, db)).code) return f;
    if ((f = QuickCheck(db->get())).code) return f;
    return LoadAll(db->get(), file, values, badRows);
}

// Puts the newest backup that reads back whole in place of the (moved) store file.
bool RestoreNewestBackup(const std::filesystem::path& file) {
    for (const std::filesystem::path& backup : Backups(file)) {
        Db db;
        MemoryStore values;
        int badRows = 0;
        Failure f = OpenForReading(backup, &db, &values, &badRows);
        if (!f.code && badRows == 0) f = CopyDatabase(db.get(), file);
        if (!f.code) {
            log::Error().error(
                "Key-value store {}: restored from the backup {}, the newest good "
                "copy; progress made after it is lost",
                file.string(), backup.string());
            return true;
        }
        log::Error().error("Key-value store {}: the backup {} is not usable: {}", file.string(),
                           backup.string(), f.message);
    }
    return false;
}

void SetProblem(std::string* problem, std::string text) {
    if (problem) *problem = std::move(text);
}

}  // namespace

std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::filesystem::path& file,
                                               std::string* problem) {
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
    if (IsReadOnly(failure.code)) {
        // Playing on would lose every bit of progress without a word; the file is kept as is.
        SetProblem(problem, "The saved state " + file.string() +
                                " is read-only, so progress could not be kept; make it "
                                "writable (chmod u+w) and start again");
        return nullptr;
    }
    if (IsBusy(failure.code)) {
        // A healthy store in use elsewhere (a second copy of the game) is left alone.
        log::Error().error("Key-value store {} is in use by another process; not touching it",
                           file.string());
        SetProblem(problem, "The saved state " + file.string() + " is in use by another process");
        return nullptr;
    }
    SetProblem(problem, "Cannot open the saved state " + file.string() + ": " + failure.message);
    if (!Exists(file)) return nullptr;
    const std::optional<std::filesystem::path> aside = MoveAside(file);
    if (!aside) return nullptr;
    log::Error().error("Key-value store {}: old file kept as {}", file.string(), aside->string());
    if (!RestoreNewestBackup(file))
        log::Error().error("Key-value store {}: no usable backup; starting a fresh store",
                           file.string());

    if (auto store = TryOpen(file, &failure)) return store;
    log::Error().error("Key-value store {}: cannot start a fresh store: {}", file.string(),
                       failure.message);
    SetProblem(problem,
               "Cannot start a fresh saved state " + file.string() + ": " + failure.message);
    return nullptr;
}

std::string CheckStoreIntegrity(const std::filesystem::path& file) {
    Db db;
    if (Failure f = OpenDb(file, SQLITE_OPEN_READWRITE, &db); f.code) return f.message;
    std::string result;
    if (Failure f = PragmaText(db.get(), "PRAGMA integrity_check", &result); f.code)
        return f.message;
    return result;
}

bool ExportStore(const std::filesystem::path& store, const std::filesystem::path& to,
                 std::string* problem) {
    Db db;
    MemoryStore values;
    int badRows = 0;
    if (Failure f = OpenForReading(store, &db, &values, &badRows); f.code) {
        SetProblem(problem, "Cannot read the saved state " + store.string() + ": " + f.message);
        return false;
    }
    if (Failure f = CopyDatabase(db.get(), to); f.code) {
        SetProblem(problem, "Cannot write " + to.string() + ": " + f.message);
        return false;
    }
    return true;
}

bool ImportStore(const std::filesystem::path& store, const std::filesystem::path& from,
                 std::string* problem) {
    Db source;
    MemoryStore values;
    int badRows = 0;
    Failure f = OpenForReading(from, &source, &values, &badRows);
    if (f.code || badRows > 0 || values.values().empty()) {
        const std::string why = f.code        ? f.message
                                : badRows > 0 ? std::to_string(badRows) + " bad values"
                                              : "it holds no saved values";
        SetProblem(problem, from.string() + " is not a saved state to import (" + why +
                                "); nothing was changed");
        return false;
    }
    if (Exists(store)) {
        Db current;
        if ((f = OpenDb(store, SQLITE_OPEN_READONLY, &current)).code == SQLITE_OK) {
            const std::filesystem::path keep =
                store.parent_path() /
                (BackupPrefix(store) + UtcStamp("%Y%m%d-%H%M%S") + "-before-import");
            f = CopyDatabase(current.get(), keep);
            if (!f.code)
                log::Dev().info("The saved state before the import is kept as {}", keep.string());
        }
        if (f.code) {
            SetProblem(problem, "Cannot keep a backup of " + store.string() + " (" + f.message +
                                    "); nothing was changed");
            return false;
        }
    }
    // The copy replaces the store's file whole; its old WAL must not be replayed over it.
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm"})
        std::filesystem::remove(store.string() + suffix, ec);
    if ((f = CopyDatabase(source.get(), store)).code) {
        SetProblem(problem, "Cannot write " + store.string() + ": " + f.message);
        return false;
    }
    return true;
}

}  // namespace engine

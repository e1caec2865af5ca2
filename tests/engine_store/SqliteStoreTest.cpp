// What only the file-backed store has to get right: surviving a kill, broken files, folders.
#include "TempDir.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/SqliteStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<fs::path> BackupsOf(const fs::path& file) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().starts_with(file.filename().string() + ".backup-"))
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

void RemoveBackups(const fs::path& file) {
    for (const fs::path& backup : BackupsOf(file)) fs::remove(backup);
}

std::vector<fs::path> CorruptCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (const std::string name = entry.path().filename().string();
            name.starts_with("save.db.corrupt-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm"))
            found.push_back(entry.path());
    return found;
}

TEST(SqliteStore, CreatesMissingFolders) {
    TempDir dir;
    const fs::path file = dir.path() / "a" / "b" / "save.db";
    {
        auto store = engine::OpenSqliteStore(file);
        ASSERT_NE(store, nullptr);
        store->SetInt("UserLevel", 6);
    }
    auto store = engine::OpenSqliteStore(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("UserLevel"), 6);
}

// A child writes in a loop and reports each key after its setter returned; the parent kills
// it with SIGKILL while it is still writing. Every reported write must be in the file.
TEST(SqliteStore, KeepsEveryCommittedWriteWhenTheProcessIsKilled) {
    TempDir dir;
    const fs::path file = dir.path() / "save.db";
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        auto store = engine::OpenSqliteStore(file);
        if (!store) _exit(2);
        for (int i = 0; i < 10'000'000; ++i) {
            store->SetInt("n" + std::to_string(i), i);
            store->SetString("s" + std::to_string(i), "value " + std::to_string(i));
            store->SetFloat("Last", static_cast<float>(i));
            if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
        _exit(4);  // never reached in time: the parent kills it long before
    }

    close(pipeFds[1]);
    int last = -1;
    int reported;
    while (last < 300 && read(pipeFds[0], &reported, sizeof reported) == sizeof reported)
        last = reported;
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended on its own, status " << status;
    // Reports that were in the pipe when the kill landed are committed writes too.
    while (read(pipeFds[0], &reported, sizeof reported) == sizeof reported) last = reported;
    close(pipeFds[0]);
    ASSERT_GE(last, 300);

    EXPECT_EQ(engine::CheckStoreIntegrity(file), "ok");
    engine::log::Capture capture;
    auto store = engine::OpenSqliteStore(file);
    ASSERT_NE(store, nullptr);
    EXPECT_THAT(capture.ErrorLines(), IsEmpty());
    EXPECT_THAT(CorruptCopies(dir.path()), IsEmpty());
    for (int i = 0; i <= last; ++i) {
        ASSERT_EQ(store->GetInt("n" + std::to_string(i), -1), i) << "of " << last;
        ASSERT_EQ(store->GetString("s" + std::to_string(i)), "value " + std::to_string(i));
    }
    // The write under way when the kill landed may or may not have committed.
    const float lastStored = store->GetFloat("Last", -1.0f);
    EXPECT_GE(lastStored, static_cast<float>(last));
    EXPECT_LE(lastStored, static_cast<float>(last + 1));
}

struct Breakage {
    const char* name;
    std::function<void(const fs::path&)> make;  // leaves something unusable at the path
    const char* reason;                         // what the error line must say
};

std::string Garbage(size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// A real store of 2000 keys with `bytes` written over it at `offset`; the file header stays
// valid, so only reading the pages can tell.
void DamagedDatabase(const fs::path& file, size_t offset, const std::string& bytes) {
    {
        auto store = engine::OpenSqliteStore(file);
        ASSERT_NE(store, nullptr);
        for (int i = 0; i < 2000; ++i)
            store->SetString("key" + std::to_string(i), std::string(40, 'x'));
    }
    RemoveBackups(file);
    std::string content = ReadBytes(file);
    ASSERT_GT(content.size(), offset + bytes.size());
    content.replace(offset, bytes.size(), bytes);
    WriteBytes(file, content);
}

const Breakage kBreakages[] = {
    {"GarbageBytes", [](const fs::path& file) { WriteBytes(file, Garbage(10'000)); },
     "file is not a database"},
    {"SmashedPage", [](const fs::path& file) { DamagedDatabase(file, 4096, Garbage(4096)); },
     "malformed"},
    // Cell pointers of the third page sent out of range: reading works, the check reports it.
    {"BadCellPointers",
     [](const fs::path& file) { DamagedDatabase(file, 2 * 4096 + 8, std::string(4, '\xff')); },
     "out of range"},
    {"FolderInItsPlace", [](const fs::path& file) { fs::create_directory(file); },
     "unable to open"},
};

class BrokenStoreFile : public ::testing::TestWithParam<Breakage> {};

TEST_P(BrokenStoreFile, IsMovedAsideWithAnErrorAndAFreshStoreWorks) {
    TempDir dir;
    const fs::path file = dir.path() / "save.db";
    GetParam().make(file);
    ASSERT_FALSE(HasFatalFailure());
    const bool wasFile = fs::is_regular_file(file);
    const std::string before = wasFile ? ReadBytes(file) : "";

    engine::log::Capture capture;
    {
        auto store = engine::OpenSqliteStore(file);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(capture.HasError(file.string() + " cannot be opened: "))
            << ::testing::PrintToString(capture.ErrorLines());
        EXPECT_TRUE(capture.HasError(GetParam().reason))
            << ::testing::PrintToString(capture.ErrorLines());
        const std::vector<fs::path> copies = CorruptCopies(dir.path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(capture.HasError("old file kept as " + copies[0].string()));
        if (wasFile) {
            EXPECT_EQ(ReadBytes(copies[0]), before);
        }

        // No backup was left beside it, so the store starts fresh.
        EXPECT_TRUE(capture.HasError("no usable backup; starting a fresh store"));
        EXPECT_FALSE(store->HasKey("key1"));
        store->SetInt("UserZS", 500);
    }
    capture.Clear();
    auto store = engine::OpenSqliteStore(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("UserZS"), 500);
    EXPECT_THAT(capture.ErrorLines(), IsEmpty());
    EXPECT_EQ(engine::CheckStoreIntegrity(file), "ok");
}

INSTANTIATE_TEST_SUITE_P(Breakages, BrokenStoreFile, ::testing::ValuesIn(kBreakages),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SqliteStore, SecondBrokenFileGetsItsOwnName) {
    TempDir dir;
    const fs::path file = dir.path() / "save.db";
    for (int round = 0; round < 2; ++round) {
        fs::remove(file);
        WriteBytes(file, Garbage(5000 + round));
        ASSERT_NE(engine::OpenSqliteStore(file), nullptr);
    }
    EXPECT_EQ(CorruptCopies(dir.path()).size(), 2u);
}

// The two halves of a value written in one batch land together: a kill between two writes
// of a batch keeps neither, never one.
TEST(SqliteStore, ABatchIsKeptWholeOrNotAtAllWhenTheProcessIsKilled) {
    TempDir dir;
    const fs::path file = dir.path() / "save.db";
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        auto store = engine::OpenSqliteStore(file);
        if (!store) _exit(2);
        for (int i = 1; i < 10'000'000; ++i) {
            engine::StoreBatch batch(*store);
            store->SetFloat("UserJB", static_cast<float>(i));
            for (int slot = 1; slot <= 17; ++slot)
                store->SetInt("BoxWeaponLevel" + std::to_string(slot), i);
            store->SetInt("UserJBUnit", i);
            if (i == 200 && write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
        _exit(4);
    }
    close(pipeFds[1]);
    int reported = 0;
    ASSERT_EQ(read(pipeFds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own, status " << status;

    auto store = engine::OpenSqliteStore(file);
    ASSERT_NE(store, nullptr);
    const int unit = store->GetInt("UserJBUnit");
    EXPECT_GE(unit, 199);
    EXPECT_EQ(store->GetFloat("UserJB"), static_cast<float>(unit));
    for (int slot = 1; slot <= 17; ++slot)
        EXPECT_EQ(store->GetInt("BoxWeaponLevel" + std::to_string(slot)), unit) << slot;
}

// Writes are committed only when a value changes; the WAL does not grow for the same value.
TEST(SqliteStore, AnUnchangedValueIsNotWrittenAgain) {
    TempDir dir;
    const fs::path file = dir.path() / "save.db";
    auto store = engine::OpenSqliteStore(file);
    ASSERT_NE(store, nullptr);
    store->SetInt("BoxWeaponLevel3", 7);
    store->SetString("WeaponGold3", "250@1");
    const auto walSize = fs::file_size(file.string() + "-wal");
    for (int i = 0; i < 50; ++i) {
        engine::StoreBatch batch(*store);
        store->SetInt("BoxWeaponLevel3", 7);
        store->SetString("WeaponGold3", "250@1");
    }
    EXPECT_EQ(fs::file_size(file.string() + "-wal"), walSize);
    store->SetInt("BoxWeaponLevel3", 8);
    EXPECT_GT(fs::file_size(file.string() + "-wal"), walSize);
}

// Steady play keeps committing; the WAL must be started over once its frames are in the
// file, or it (and the index mapped in memory beside it) grows with every write ever made.
TEST(SqliteStore, TheWalStartsOverOnceCopiedInsteadOfGrowingWithEveryWrite) {
    TempDir dir;
    const fs::path file = dir.path() / "save.db";
    const fs::path wal = file.string() + "-wal";
    auto store = engine::OpenSqliteStore(file);
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < 1500; ++i) store->SetInt("UserJB", i);
    const auto grown = fs::file_size(wal);
    ASSERT_GT(grown, 2u << 20) << "the writes should have filled a long WAL";
    store->Checkpoint();
    // The checkpoints run on their own thread, at most one every couple of seconds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (fs::file_size(wal) >= grown && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_LT(fs::file_size(wal), grown / 4);
    store->SetInt("UserJB", -1);
    store.reset();
    EXPECT_EQ(engine::OpenSqliteStore(file)->GetInt("UserJB", 0), -1);
}

// Values in the file that do not fit their type (left by another tool or an old version)
// read as absent, each with an error line naming the key.
TEST(SqliteStore, RowsThatDoNotFitTheirTypeReadAsAbsent) {
    TempDir dir;
    const fs::path file = dir.path() / "save.db";
    { ASSERT_NE(engine::OpenSqliteStore(file), nullptr); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO kv VALUES('UserLevel', 0, 1099511627781);"
                           "INSERT INTO kv VALUES('UserJB', 1, NULL);"
                           "INSERT INTO kv VALUES('Name', 2, 12);"
                           "INSERT INTO kv VALUES('Odd', 9, 1);"
                           "INSERT INTO kv VALUES('UserZS', 0, 5);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    engine::log::Capture capture;
    auto store = engine::OpenSqliteStore(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("UserZS"), 5);
    for (const char* key : {"UserLevel", "UserJB", "Name", "Odd"}) {
        EXPECT_FALSE(store->HasKey(key)) << key;
        EXPECT_TRUE(capture.HasError("key '" + std::string(key) + "'")) << key;
    }
    EXPECT_EQ(capture.ErrorLines().size(), 4u);
}

TEST(SqliteStore, AReadOnlyFileIsReportedAndLeftAsItIs) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files anyway";
    TempDir dir;
    const fs::path file = dir.path() / "save.db";
    {
        auto store = engine::OpenSqliteStore(file);
        store->SetInt("UserLevel", 12);
    }
    const std::string before = ReadBytes(file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    std::string problem;
    EXPECT_EQ(engine::OpenSqliteStore(file, &problem), nullptr);
    EXPECT_THAT(problem, ::testing::HasSubstr("read-only"));
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_THAT(CorruptCopies(dir.path()), IsEmpty());
}

// A store that cannot be read is replaced by the newest backup that reads back whole.
TEST(SqliteStore, AnUnreadableStoreIsRestoredFromTheNewestGoodBackup) {
    TempDir dir;
    const fs::path file = dir.path() / "save.db";
    {
        auto store = engine::OpenSqliteStore(file);
        store->SetInt("UserLevel", 12);
    }
    // The close left today's copy; an older day's one and a broken newer one join it.
    std::vector<fs::path> backups = BackupsOf(file);
    ASSERT_EQ(backups.size(), 1u);
    {
        auto store = engine::OpenSqliteStore(file);
        store->SetInt("UserLevel", 3);
    }
    fs::rename(BackupsOf(file).at(0), dir.path() / "save.db.backup-20000101");
    {
        auto store = engine::OpenSqliteStore(file);
        store->SetInt("UserLevel", 12);
    }
    WriteBytes(dir.path() / "save.db.backup-99991231", Garbage(5000));
    WriteBytes(file, Garbage(9000));

    engine::log::Capture capture;
    auto store = engine::OpenSqliteStore(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("UserLevel"), 12);
    EXPECT_TRUE(capture.HasError("backup-99991231 is not usable"));
    EXPECT_TRUE(capture.HasError("restored from the backup"));
    EXPECT_EQ(CorruptCopies(dir.path()).size(), 1u);
}

TEST(SqliteStore, OnlyTheNewestBackupsAreKept) {
    TempDir dir;
    const fs::path file = dir.path() / "save.db";
    { engine::OpenSqliteStore(file)->SetInt("UserLevel", 2); }
    const auto today = fs::last_write_time(BackupsOf(file).at(0));
    int age = 10;
    for (const char* day : {"20200101", "20200102", "20200103", "20200104", "20200105"}) {
        const fs::path old = dir.path() / ("save.db.backup-" + std::string(day));
        fs::copy_file(BackupsOf(file).back(), old);
        fs::last_write_time(old, today - std::chrono::hours(24 * age--));
    }
    { engine::OpenSqliteStore(file)->SetInt("UserLevel", 3); }
    const std::vector<fs::path> kept = BackupsOf(file);
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(kept.front().filename(), "save.db.backup-20200102");
}

// Progress moves to another machine: export, import elsewhere (the old save kept as a
// backup there), and a file that is no store is refused with nothing changed.
TEST(SqliteStore, ExportAndImportMoveTheWholeSave) {
    TempDir dir;
    const fs::path here = dir.path() / "a" / "save.db";
    const fs::path there = dir.path() / "b" / "save.db";
    const fs::path moved = dir.path() / "progress.vsave";
    {
        auto store = engine::OpenSqliteStore(here);
        store->SetInt("UserLevel", 41);
        store->SetString("WeaponGold3", "250@1");
        auto other = engine::OpenSqliteStore(there);
        other->SetInt("UserLevel", 2);
    }
    std::string problem;
    ASSERT_TRUE(engine::ExportStore(here, moved, &problem)) << problem;
    RemoveBackups(there);

    WriteBytes(dir.path() / "junk", Garbage(3000));
    for (const fs::path& bad : {dir.path() / "junk", dir.path() / "missing"}) {
        EXPECT_FALSE(engine::ImportStore(there, bad, &problem));
        EXPECT_THAT(problem, ::testing::HasSubstr("nothing was changed"));
    }
    EXPECT_EQ(engine::OpenSqliteStore(there)->GetInt("UserLevel"), 2);
    RemoveBackups(there);

    ASSERT_TRUE(engine::ImportStore(there, moved, &problem)) << problem;
    {
        auto store = engine::OpenSqliteStore(there);
        EXPECT_EQ(store->GetInt("UserLevel"), 41);
        EXPECT_EQ(store->GetString("WeaponGold3"), "250@1");
    }
    const std::vector<fs::path> kept = BackupsOf(there);
    const auto before = std::find_if(kept.begin(), kept.end(), [](const fs::path& p) {
        return p.string().ends_with("-before-import");
    });
    ASSERT_NE(before, kept.end());
    EXPECT_EQ(engine::OpenSqliteStore(*before)->GetInt("UserLevel"), 2);
}

}  // namespace

// What only the file-backed store has to get right: surviving a kill, broken files, folders.
#include "TempDir.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/SqliteStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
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

}  // namespace

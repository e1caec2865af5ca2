#pragma once
// Where the game keeps its files. Each lookup goes: override (command line), environment
// variable, XDG base directory, then the XDG default under the home directory. The program
// passes its override in and hands the result to the world it makes (WorldOptions).
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// Saved state, logs, analytics: override unless empty, else $VANTREL_DATA_DIR, else
// $XDG_DATA_HOME/vantrel, else ~/.local/share/vantrel.
std::filesystem::path DataDir(const std::filesystem::path& override = {});
// Settings: override unless empty, else $VANTREL_CONFIG_DIR, else $XDG_CONFIG_HOME/vantrel,
// else ~/.config/vantrel.
std::filesystem::path ConfigDir(const std::filesystem::path& override = {});

// Where screenshots go: $XDG_PICTURES_DIR (when absolute), else ~/Pictures.
std::filesystem::path PicturesDir();

// The saved state's file in a data folder: dataDir / "save.db".
std::filesystem::path DefaultStorePath(const std::filesystem::path& dataDir);

// Makes dir (with its parents) and checks the game can write there; false with a message
// naming the folder when it is a file, cannot be made or is read-only.
bool PrepareDataDir(const std::filesystem::path& dir, std::string& problem);

// Held while the game runs, so a second copy on the same data directory is refused instead of
// interleaving its writes. The lock is on an open file, so the system drops it however the
// process ends, a kill included; the file itself stays and is reused.
class DataDirLock {
  public:
    static constexpr const char* kFileName = "vantrel.lock";

    // Null, with a message, when another process holds the folder or the lock cannot be made.
    static std::unique_ptr<DataDirLock> Acquire(const std::filesystem::path& dir,
                                                std::string& problem);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

  private:
    explicit DataDirLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine

/*
 * Works out the game's folders and then claims the data folder for this process. The path
 * functions only compute a path and create nothing. PrepareDataDir has to come before
 * DataDirLock::Acquire on a new install, because Acquire opens its file inside the folder but does
 * not make the folder. Both report failure through problem and leave it untouched on success.
 */
#include "engine/core/DataDir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace engine {
namespace {

std::filesystem::path Env(const char* name) {
    const char* value = std::getenv(name);
    // Unset and set-but-empty both come out as an empty path, so callers treat them alike.
    return value ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path HomeDir() {
    std::filesystem::path home = Env("HOME");
    if (!home.empty()) return home;
    // HOME can be missing under service managers; the password database still knows.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives a return of 0 with found null, so both are tested. pw_dir
    // points into buffer and is copied into the returned path before buffer is freed.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return ".";
}

std::filesystem::path Resolve(const std::filesystem::path& override, const char* ownVar,
                              const char* xdgVar, const char* homeDefault) {
    if (!override.empty()) return override;
    // The game's own variable is used as it stands: it may be relative, and no "vantrel" is added.
    // With XDG_DATA_HOME=/srv/x the next step gives /srv/x/vantrel, while a value of "x" is passed
    // over for the home default.
    if (std::filesystem::path own = Env(ownVar); !own.empty()) return own;
    // The XDG rules say a relative value is invalid and must be ignored.
    if (std::filesystem::path xdg = Env(xdgVar); xdg.is_absolute()) return xdg / "vantrel";
    return HomeDir() / homeDefault / "vantrel";
}

}  // namespace

std::filesystem::path DataDir(const std::filesystem::path& override) {
    return Resolve(override, "VANTREL_DATA_DIR", "XDG_DATA_HOME", ".local/share");
}

std::filesystem::path ConfigDir(const std::filesystem::path& override) {
    return Resolve(override, "VANTREL_CONFIG_DIR", "XDG_CONFIG_HOME", ".config");
}

std::filesystem::path PicturesDir() {
    if (std::filesystem::path xdg = Env("XDG_PICTURES_DIR"); xdg.is_absolute()) return xdg;
    return HomeDir() / "Pictures";
}

std::filesystem::path DefaultStorePath(const std::filesystem::path& dataDir) {
    return dataDir / "save.db";
}

bool PrepareDataDir(const std::filesystem::path& dir, std::string& problem) {
    const std::string named = "The data folder " + dir.string();
    std::error_code ec;
    // Tested first so that a file in the way gets its own message; a path that does not exist yet
    // goes on to be created.
    if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) {
        problem = named + " is a file, not a folder; give --data-dir a folder";
        return false;
    }
    std::filesystem::create_directories(dir, ec);
    // create_directories also returns false when the folder was already there, so ec and a second
    // look decide, not its result.
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        problem = named + " cannot be made: " + (ec ? ec.message() : "not a folder");
        return false;
    }
    // Trying a write is the only sure test: permissions, read-only mounts and full disks
    // all show up here, and access() would lie for root.
    const std::filesystem::path probe = dir / (".write-test-" + std::to_string(::getpid()));
    // The process number in the name keeps two copies that probe at once from deleting each
    // other's file.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        problem = named + " is not writable: " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::filesystem::path& dir,
                                                  std::string& problem) {
    const std::filesystem::path file = dir / kFileName;
    // Opened without O_TRUNC because the file may hold the number of the process that has the
    // lock, which is read below. O_CLOEXEC keeps a program started from the game from inheriting
    // the descriptor and holding the lock on.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        problem = "Cannot make the lock file " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting for the other copy to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved now, since pread and close may overwrite errno.
        const int why = errno;
        char pid[32] = {};
        const ssize_t got = ::pread(fd, pid, sizeof pid - 1, 0);
        ::close(fd);
        if (why == EWOULDBLOCK) {
            problem = "Another copy of the game is using the data folder " + dir.string();
            if (got > 0) problem += " (process " + std::string(pid, static_cast<size_t>(got)) + ")";
            problem += "; close it first or give another --data-dir";
        } else {
            problem = "Cannot lock " + file.string() + ": " + std::strerror(why);
        }
        return nullptr;
    }
    // For the message of a second copy; the lock, not this text, is what counts.
    const std::string pid = std::to_string(::getpid());
    // Emptied first, or a shorter number would leave the tail of an older one: 812 written over
    // 40975 would read 81275.
    const bool noted = ::ftruncate(fd, 0) == 0 &&
                       ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    (void)noted;  // without it only that message lacks the process number
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

DataDirLock::~DataDirLock() {
    ::close(fd_);
}

}  // namespace engine

#include "Platform/Store/UnreadableFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <vector>

namespace store {

namespace {

constexpr const char* kJournals[] = {"-wal", "-shm", "-journal"};
// Far more files aside than a device ever gathers; stops the search in a folder that cannot be read.
constexpr int kMostAside = 10000;

// Something stands at the path (a dangling link too), or it cannot be told.
bool stands(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// Renames without ever replacing what stands at `to`.
bool renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without that rename: the name was found free just before.
    if (stands(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// A second name does not make a file another's: backups link the files they keep.
bool isOwnFile(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_uid == ::geteuid(); }

// Makes a missing file, empty and owner-only; refuses to open anything that appeared there.
bool createOwnFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// Moves the journals that stand beside `path` to the same names beside `target`. When one
// cannot be moved, those already moved go back and false is answered (errno tells why).
bool moveJournals(const std::string& path, const std::string& target) {
    std::vector<std::string> moved;
    for (const char* suffix : kJournals) {
        if (!stands(path + suffix)) continue;
        if (renameNoReplace(path + suffix, target + suffix)) {
            moved.push_back(suffix);
            continue;
        }
        const int failure = errno;
        for (const std::string& back : moved)
            if (!renameNoReplace(target + back, path + back))
                std::cerr << "store: could not put " << target + back << " back at " << path + back << std::endl;
        errno = failure;
        return false;
    }
    return true;
}

// moveAside(), of the file `only` names when it is given.
std::string moveAsideFile(const std::string& path, const FileId* only) {
    for (int n = 1; n <= kMostAside; ++n) {
        const std::string target = path + ".unreadable-" + std::to_string(n);
        bool free = !stands(target);
        for (const char* suffix : kJournals) free = free && !stands(target + suffix);
        if (!free) continue;
        if (only && fileIdAt(path) != *only) return {};
        if (!renameNoReplace(path, target)) {
            if (errno == EEXIST) continue;  // taken meanwhile
            return {};
        }
        // A journal left behind would be read by the next file at the path as its own: the
        // file is moved with all of its journals or not at all.
        if (moveJournals(path, target)) return target;
        const int failure = errno;
        if (!renameNoReplace(target, path))
            std::cerr << "store: could not put " << target << " back at " << path << std::endl;
        errno = failure;
        return {};
    }
    return {};
}

}  // namespace

std::optional<FileId> fileIdAt(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

bool isUnreadableFile(const StoreError& error) {
    return error.sqliteCode() == SQLITE_NOTADB || error.sqliteCode() == SQLITE_CORRUPT ||
           error.sqliteCode() == kOtherShape;
}

bool makeOwnFile(const std::string& path, bool create) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT && (!create || createOwnFile(path));
    if (isOwnFile(st)) {
        // Narrowed where the system lets us; a file of ours whose mode cannot be changed is
        // still ours to open (as before this check existed), never a reason to refuse the store.
        if ((st.st_mode & 07777) != 0600) ::fchmodat(AT_FDCWD, path.c_str(), 0600, AT_SYMLINK_NOFOLLOW);
        return true;
    }
    const std::string aside = moveAside(path);
    if (aside.empty()) return false;
    std::cerr << "store: " << path << " was not a file of ours; moved it to " << aside << std::endl;
    return !create || createOwnFile(path);
}

std::string moveAside(const std::string& path) { return moveAsideFile(path, nullptr); }

DamagedFileMove moveDamagedFileAside(const std::string& path, const std::optional<FileId>& opened) {
    DamagedFileMove move;
    if (opened) move.movedTo = moveAsideFile(path, &*opened);
    move.anotherStands = move.movedTo.empty() && (!opened || fileIdAt(path) != opened);
    return move;
}

bool isBusyFile(const StoreError& error) {
    return error.sqliteCode() == SQLITE_BUSY || error.sqliteCode() == SQLITE_LOCKED;
}

}  // namespace store

#include "Platform/Store/UnreadableFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>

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

bool isOwnFile(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1;
}

// Makes a missing file, empty and owner-only; refuses to open anything that appeared there.
bool createOwnFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

}  // namespace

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

std::string moveAside(const std::string& path) {
    for (int n = 1; n <= kMostAside; ++n) {
        const std::string target = path + ".unreadable-" + std::to_string(n);
        bool free = !stands(target);
        for (const char* suffix : kJournals) free = free && !stands(target + suffix);
        if (!free) continue;
        if (!renameNoReplace(path, target)) {
            if (errno == EEXIST) continue;  // taken meanwhile
            return {};
        }
        // The journal files belong to the file that was moved; keep them beside it.
        for (const char* suffix : kJournals)
            if (stands(path + suffix)) renameNoReplace(path + suffix, target + suffix);
        return target;
    }
    return {};
}

}  // namespace store

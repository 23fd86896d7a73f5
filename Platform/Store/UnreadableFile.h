#pragma once
// The files under a store: what stands at a store's path is either a regular file of ours,
// owner-only, or it is moved aside whole (never followed, never deleted) so that a new file can
// take its place and nothing it held is destroyed. A database file that cannot serve its store
// (not a database, corrupt, or of another shape) is moved aside the same way.

#include <sys/types.h>

#include <optional>
#include <string>

#include "Platform/Store/StoreError.h"

namespace store {

// The code of a StoreError by which a store refuses a readable file that is not of its shape
// (another model, a newer version, a table of other columns).
constexpr int kOtherShape = -1;

// SQLite refused the file as not a database or as corrupt, or its store refused it with
// kOtherShape.
bool isUnreadableFile(const StoreError& error);

// A file whatever names it has: its device and inode.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

// What stands at `path` itself (a link is not followed); nullopt when nothing does or it cannot
// be told.
std::optional<FileId> fileIdAt(const std::string& path);

// Makes `path` a regular file of this user, readable by its owner only, without following a
// link there: a link, a folder, a special file or another user's file is moved aside first; a
// file of ours stays, however many names it has (a backup's hard link is one). With `create` a
// missing file is made, empty. Answers false when the path could not be made so (nothing was
// then followed or changed).
bool makeOwnFile(const std::string& path, bool create);

// Renames what stands at `path` (a closed file, or anything makeOwnFile refuses), and its
// journal files with it, to "<path>.unreadable-<n>" with the first n at which nothing stands,
// never replacing anything. All or nothing: when the file or one of its journals cannot be
// moved, everything is left where it was. Answers the new path, or "" when nothing was moved.
std::string moveAside(const std::string& path);

// What became of a damaged file that a connection had opened.
struct DamagedFileMove {
    std::string movedTo;         // where it went; "" when it was not moved
    bool anotherStands = false;  // another file stands at the path by now: open that one
};
// Moves aside, as moveAside() does, the damaged file a connection opened (`opened`, as
// Database::fileId() gave it) when that same file still stands at `path`. Another connection
// (a second instance of the app) may have moved it first and started a new, healthy file at the
// name: that one is left alone. Neither moved nor replaced: the file could not be moved.
DamagedFileMove moveDamagedFileAside(const std::string& path, const std::optional<FileId>& opened);

// Another connection holds the file (SQLITE_BUSY, SQLITE_LOCKED): it may be free later.
bool isBusyFile(const StoreError& error);

}  // namespace store

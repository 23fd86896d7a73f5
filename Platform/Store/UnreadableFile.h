#pragma once
// The files under a store: what stands at a store's path is either a regular file of ours,
// owner-only, or it is moved aside whole (never followed, never deleted) so that a new file can
// take its place and nothing it held is destroyed. A database file that cannot serve its store
// (not a database, corrupt, or of another shape) is moved aside the same way.

#include <string>

#include "Platform/Store/StoreError.h"

namespace store {

// The code of a StoreError by which a store refuses a readable file that is not of its shape
// (another model, a newer version, a table of other columns).
constexpr int kOtherShape = -1;

// SQLite refused the file as not a database or as corrupt, or its store refused it with
// kOtherShape.
bool isUnreadableFile(const StoreError& error);

// Makes `path` a regular file of this user, readable by its owner only, without following a
// link there: a link, a folder, a special file, another user's file or a file with a second
// name elsewhere is moved aside first; with `create` a missing file is made, empty. Answers
// false when the path could not be made so (nothing was then followed or changed).
bool makeOwnFile(const std::string& path, bool create);

// Renames what stands at `path` (a closed file, or anything makeOwnFile refuses), and its
// journal files with it, to "<path>.unreadable-<n>" with the first n at which nothing stands,
// never replacing anything. Answers the new path, or "" when it could not be renamed (it is
// then left where it was).
std::string moveAside(const std::string& path);

}  // namespace store

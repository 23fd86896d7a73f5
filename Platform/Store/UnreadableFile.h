#pragma once
// A database file that cannot serve its store (not a database, corrupt, or of another shape)
// is moved aside, never deleted, so that a new file can take its place and nothing it held is
// destroyed.

#include <string>

#include "Platform/Store/StoreError.h"

namespace store {

// The code of a StoreError by which a store refuses a readable file that is not of its shape
// (another model, a newer version, a table of other columns).
constexpr int kOtherShape = -1;

// SQLite refused the file as not a database or as corrupt, or its store refused it with
// kOtherShape.
bool isUnreadableFile(const StoreError& error);

// Renames the closed file at `path`, and its journal files with it, to
// "<path>.unreadable-<n>" with the first free n. Answers the new path, or "" when the file
// could not be renamed (it is then left where it was).
std::string moveAside(const std::string& path);

}  // namespace store

#pragma once
// The file of waiting changes beside a store ("<store file>-waiting"): the changes a context
// could not write before the app quit, because another program held the store's file. The next
// context of the store takes them in before its first read (Context.h). Each quit adds its
// changes as one batch after those already there, so the oldest are written first.
//
// The file is the app's own as the store's files are: owner-only, never reached through a link
// (makeOwnFile). It is written whole under a temporary name, flushed to disk and renamed into
// place. A file that cannot be read as one (damaged, or not such a file) is moved aside whole
// (moveAside), never deleted, with a line on stderr.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Store/Value.h"

namespace store {

struct WaitingChange {
    enum class Kind { Insert = 0, Update = 1, Delete = 2 };
    Kind kind = Kind::Insert;
    std::string entity;
    int64_t rowId = 0;  // the row an update or a deletion is for
    // An insert's or update's values by attribute name.
    std::vector<std::pair<std::string, Value>> values;
    bool operator==(const WaitingChange&) const = default;
};

// The changes of one quit, in the order they are to be written.
struct WaitingBatch {
    std::string id;       // names the batch: the store that took it in keeps this id
    std::string storeId;  // the store file its row ids belong to (PersistentStore::storeId)
    std::vector<WaitingChange> changes;
    bool operator==(const WaitingBatch&) const = default;
};

class WaitingChanges {
public:
    // The file of the store at `storePath`.
    explicit WaitingChanges(const std::string& storePath);

    const std::string& path() const { return path_; }
    // Whether anything stands at the file's name.
    bool exists() const;

    // The batches, oldest first; none when there is no file or when it could not be read as one
    // (it is moved aside then). Throws StoreError, leaving the file, when it cannot be read now
    // for another reason (or cannot be moved aside).
    std::vector<WaitingBatch> read() const;
    // Adds the batch after those in the file. False, with a line on stderr, when it could not
    // be written (the file is then as it was).
    bool append(const WaitingBatch& batch) const;
    // Removes the file once its batches are in the store.
    void remove() const;

private:
    std::string path_;
};

}  // namespace store

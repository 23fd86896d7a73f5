#include "Platform/Store/UnreadableFile.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

namespace store {

bool isUnreadableFile(const StoreError& error) {
    return error.sqliteCode() == SQLITE_NOTADB || error.sqliteCode() == SQLITE_CORRUPT ||
           error.sqliteCode() == kOtherShape;
}

std::string moveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code failed;
    std::string target;
    for (int n = 1;; ++n) {
        target = path + ".unreadable-" + std::to_string(n);
        if (!fs::exists(target, failed)) break;
    }
    fs::rename(path, target, failed);
    if (failed) return {};
    // The journal files belong to the file that was moved; keep them beside it.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, target + suffix, ignored);
    }
    return target;
}

}  // namespace store

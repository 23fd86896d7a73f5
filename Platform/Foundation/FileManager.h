#pragma once
// Small file-system helpers, as the phone's file manager offers them. Paths are UTF-8 text.
// None of them throws: failures answer false / nullopt / empty.

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace fnd {

class FileManager {
public:
    static bool fileExists(const std::string& path, bool* isDirectory = nullptr);

    // Creates the folder and any missing parents with `mode`; true when it exists afterwards
    // as a folder (an existing file of that name answers false and is left alone).
    static bool createDirectory(const std::string& path, mode_t mode = 0755);

    // Removes a file or a whole folder; true when nothing is left at the path.
    static bool removeItem(const std::string& path);

    // Names (not paths) of the entries of a folder, sorted; empty when it cannot be read.
    static std::vector<std::string> contentsOfDirectory(const std::string& path);

    static std::optional<std::string> readFile(const std::string& path);

    // Writes to a temporary file beside `path` and renames it over `path`, so a reader sees
    // the old or the new contents, never half. `durable` also flushes to disk first. The
    // temporary file is a new one (never an existing file or a link); the app's files are
    // owner-only unless asked otherwise.
    static bool writeFileAtomically(const std::string& path, const std::string& bytes,
                                    mode_t mode = 0600, bool durable = false);

    // Narrows an existing folder of ours to `mode`; a link, a file, someone else's folder or a
    // shared one (sticky, like /tmp) is left as it is. True when the folder has `mode` after.
    static bool tightenDirectory(const std::string& path, mode_t mode = 0700);

    // "a/b" joined with "c" gives "a/b/c" (one slash between them).
    static std::string joinPath(const std::string& folder, const std::string& name);
};

}  // namespace fnd

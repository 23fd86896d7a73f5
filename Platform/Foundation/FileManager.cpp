/*
 * Wraps POSIX calls and std::filesystem behind boolean or optional results, using error codes in
 * place of exceptions. Directory creation recurses up to the first existing parent. Atomic writes
 * go through a private temporary file that is renamed into place. tightenDirectory changes modes
 * only through a descriptor opened without following links.
 */
#include "Platform/Foundation/FileManager.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace fnd {

bool FileManager::fileExists(const std::string& path, bool* isDirectory) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
    if (isDirectory) *isDirectory = S_ISDIR(st.st_mode);
    return true;
}

bool FileManager::createDirectory(const std::string& path, mode_t mode) {
    if (path.empty()) return false;
    bool isDirectory = false;
    if (fileExists(path, &isDirectory)) return isDirectory;
    fs::path parent = fs::path(path).parent_path();
    // Recurse on the parent first; the comparison with path stops at the root, where "/" is its
    // own parent, and a relative name like "a" has an empty parent.
    if (!parent.empty() && parent != fs::path(path) && !createDirectory(parent.string(), mode)) return false;
    // EEXIST is accepted because another caller may create the folder in between; the final check
    // still requires a folder.
    if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST) return false;
    ::chmod(path.c_str(), mode);  // the process umask must not widen or narrow it
    return fileExists(path, &isDirectory) && isDirectory;
}

bool FileManager::removeItem(const std::string& path) {
    std::error_code error;
    fs::remove_all(path, error);
    // Errors from remove_all are ignored; success is judged only by whether anything remains at
    // the path.
    return !fileExists(path);
}

std::vector<std::string> FileManager::contentsOfDirectory(const std::string& path) {
    std::vector<std::string> names;
    std::error_code error;
    // An unreadable entry ends the walk without clearing names, so a partial listing can come
    // back.
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    // directory_iterator gives no order, so the names are sorted.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> FileManager::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return contents.str();
}

bool FileManager::writeFileAtomically(const std::string& path, const std::string& bytes, mode_t mode,
                                      bool durable) {
    // mkostemp creates the file exclusively, owner-only, with a name nobody could plant first.
    std::string temp = path + ".tmp.XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // mkostemp creates the file as 0600; fchmod then sets the requested mode, which the umask does
    // not alter.
    bool ok = ::fchmod(fd, mode) == 0;
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (ok && left > 0) {
        // write may store fewer bytes than asked, so the loop advances by what was written and
        // retries after EINTR.
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    if (ok && durable) ok = ::fsync(fd) == 0;
    // close runs even after a failure, and an error from close also fails the write.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool FileManager::tightenDirectory(const std::string& path, mode_t mode) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && !(st.st_mode & S_ISVTX);
    // 07777 drops the file-type bits, so only the permission, setuid, setgid and sticky bits are
    // compared.
    if (ok && (st.st_mode & 07777) != mode) ok = ::fchmod(fd, mode) == 0;
    ::close(fd);
    return ok;
}

std::string FileManager::joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (name.empty()) return folder;
    bool folderSlash = folder.back() == '/';
    bool nameSlash = name.front() == '/';
    if (folderSlash && nameSlash) return folder + name.substr(1);
    if (folderSlash || nameSlash) return folder + name;
    return folder + "/" + name;
}

}  // namespace fnd

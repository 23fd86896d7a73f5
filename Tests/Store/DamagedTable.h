#pragma once
// Damages a table of a closed store file past its first page: the table's last leaf (the
// right-most child of its root) is overwritten with garbage, so the file still opens but
// reading the newest rows or adding a row meets SQLITE_CORRUPT. Answers the damaged file's
// bytes.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "Platform/Store/Database.h"

namespace storetest {

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string damageLastPageOf(const std::string& path, const std::string& table) {
    int64_t rootPage = 0, pageSize = 0;
    {
        store::Database db(path);
        auto root = db.prepare("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?");
        root.bindText(1, table);
        if (root.step()) rootPage = root.columnInt64(0);
        auto size = db.prepare("PRAGMA page_size");
        if (size.step()) pageSize = size.columnInt64(0);
    }
    std::string bytes = readBytes(path);
    const size_t root = static_cast<size_t>((rootPage - 1) * pageSize) + (rootPage == 1 ? 100 : 0);
    // An interior table page (type 5) names its right-most child in bytes 8...11.
    if (rootPage < 2 || root + 12 > bytes.size() || bytes[root] != 5)
        throw std::runtime_error("the table " + table + " has no second level to damage");
    auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[root + i])); };
    const uint32_t lastLeaf = byte(8) << 24 | byte(9) << 16 | byte(10) << 8 | byte(11);
    const size_t leaf = static_cast<size_t>((lastLeaf - 1) * pageSize);
    bytes.replace(leaf, static_cast<size_t>(pageSize), static_cast<size_t>(pageSize), '\xff');
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return bytes;
}

}  // namespace storetest

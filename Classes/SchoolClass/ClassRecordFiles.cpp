/*
 * Saves a class list reply to two files in the documents folder and reads them back. One file is a
 * JSON array of encoded permission records; the other is a property-list XML array of class names,
 * written in the same row order. Readers take the names for display and can fetch a record by the
 * same index. Each read opens its file again, so nothing is cached between calls.
 */
#include "Classes/SchoolClass/ClassRecordFiles.h"

#include "Platform/Foundation/AppContainer.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"

namespace {

std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        // Only &, < and > are escaped on writing; unescapeXml below also turns &quot; and &apos;
        // back.
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string unescapeXml(const std::string& text) {
    std::string out = fnd::text::replaceAll(text, "&lt;", "<");
    out = fnd::text::replaceAll(out, "&gt;", ">");
    out = fnd::text::replaceAll(out, "&quot;", "\"");
    out = fnd::text::replaceAll(out, "&apos;", "'");
    // "&amp;" is undone last so escaped entity text survives: "&amp;lt;" becomes "&lt;", not "<".
    return fnd::text::replaceAll(out, "&amp;", "&");
}

}  // namespace

bool ClassRecordFiles::writeClassList(const nlohmann::json& rows) {
    auto records = nlohmann::json::array();
    std::vector<std::string> names;
    for (const auto& row : fnd::json::array(rows)) {
        records.push_back(PermissionRequest::fromReplyRow(row).encode());
        names.push_back(fnd::json::text(row, "claName"));
    }
    // The names file is written even when the records write fails.
    bool recordsWritten =
        fnd::FileManager::writeFileAtomically(fnd::AppContainer::documentPath(kRecordsFile), records.dump());
    bool namesWritten =
        fnd::FileManager::writeFileAtomically(fnd::AppContainer::documentPath(kNamesFile), propertyList(names));
    // True only when both writes succeed, so false can leave one file new and the other old.
    return recordsWritten && namesWritten;
}

std::vector<std::string> ClassRecordFiles::readClassNames() {
    auto xml = fnd::FileManager::readFile(fnd::AppContainer::documentPath(kNamesFile));
    // A missing or unreadable file gives an empty list.
    if (!xml) return {};
    return namesFromPropertyList(*xml);
}

std::optional<PermissionRequest> ClassRecordFiles::recordAt(size_t index) {
    auto bytes = fnd::FileManager::readFile(fnd::AppContainer::documentPath(kRecordsFile));
    if (!bytes) return std::nullopt;
    auto archived = fnd::json::parse(*bytes);
    // A missing file, unparsable text, a non-array or an index past the end all give nullopt.
    if (!archived || !archived->is_array() || index >= archived->size()) return std::nullopt;
    return PermissionRequest::decode((*archived)[index]);
}

std::string ClassRecordFiles::propertyList(const std::vector<std::string>& names) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<array>\n";
    for (const auto& name : names) xml += "\t<string>" + escapeXml(name) + "</string>\n";
    xml += "</array>\n</plist>\n";
    return xml;
}

std::vector<std::string> ClassRecordFiles::namesFromPropertyList(const std::string& xml) {
    std::vector<std::string> names;
    const std::string open = "<string>", close = "</string>", empty = "<string/>";
    size_t at = 0;
    while (true) {
        size_t start = xml.find('<', at);
        if (start == std::string::npos) break;
        // Example: "<array><string>a &amp;lt; b</string><string/></array>" yields "a &lt; b" and
        // then an empty name.
        if (xml.compare(start, empty.size(), empty) == 0) {
            names.emplace_back();
            at = start + empty.size();
        } else if (xml.compare(start, open.size(), open) == 0) {
            size_t end = xml.find(close, start + open.size());
            // An unclosed string ends the scan, keeping the names found so far.
            if (end == std::string::npos) break;
            names.push_back(unescapeXml(xml.substr(start + open.size(), end - start - open.size())));
            at = end + close.size();
        } else {
            // Any other tag is skipped one character at a time until the next '<'.
            at = start + 1;
        }
    }
    return names;
}

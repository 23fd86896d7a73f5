/*
 * Turns an XML property list into a JSON value by walking libxml2's tree. parse checks for a
 * <plist> root and converts its first element. valueOf recurses by element name and fails the
 * whole read on any unknown element, bad number or over-deep nesting. readFile only loads the
 * bytes and hands them to parse.
 */
#include "Platform/Foundation/PropertyList.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace fnd {

namespace {

constexpr int kMaxDepth = 32;

bool named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

std::string textOf(const xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    // xmlNodeGetContent joins the text of all descendants and may return null, which reads as
    // empty.
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

std::optional<nlohmann::json> valueOf(const xmlNode* node, int depth) {
    // A top-level value is depth 0 and any element at depth 33 fails, so 33 levels of elements are
    // accepted.
    if (depth > kMaxDepth) return std::nullopt;
    if (named(node, "string") || named(node, "date") || named(node, "data")) return nlohmann::json(textOf(node));
    if (named(node, "integer")) {
        try {
            // stoll throws on text with no leading number or one out of range, which becomes a
            // failure; it reads a leading number and ignores the rest.
            return nlohmann::json(std::stoll(textOf(node)));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    if (named(node, "real")) {
        try {
            return nlohmann::json(std::stod(textOf(node)));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    if (named(node, "true")) return nlohmann::json(true);
    if (named(node, "false")) return nlohmann::json(false);
    if (named(node, "array")) {
        auto array = nlohmann::json::array();
        for (auto* child = node->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE) continue;
            auto value = valueOf(child, depth + 1);
            if (!value) return std::nullopt;
            array.push_back(std::move(*value));
        }
        return array;
    }
    if (named(node, "dict")) {
        auto dict = nlohmann::json::object();
        // Holds the last <key> until a value consumes it; a second <key> replaces the first.
        std::optional<std::string> key;
        for (auto* child = node->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE) continue;
            if (named(child, "key")) {
                key = textOf(child);
                continue;
            }
            if (!key) return std::nullopt;
            auto value = valueOf(child, depth + 1);
            if (!value) return std::nullopt;
            // A repeated key keeps the later value.
            dict[*key] = std::move(*value);
            // Reset so each value needs its own <key>; a trailing key with no value is dropped.
            key.reset();
        }
        return dict;
    }
    return std::nullopt;
}

}  // namespace

std::optional<nlohmann::json> PropertyList::parse(const std::string& xml) {
    // No network, no external entities: a bundle file stands alone.
    xmlDoc* doc = xmlReadMemory(xml.data(), int(xml.size()), "plist.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return std::nullopt;
    std::optional<nlohmann::json> result;
    const xmlNode* root = xmlDocGetRootElement(doc);
    // Non-element children such as text and comments are skipped; only the first element under
    // <plist> is read.
    if (root && named(root, "plist")) {
        for (auto* child = root->children; child; child = child->next)
            if (child->type == XML_ELEMENT_NODE) {
                result = valueOf(child, 0);
                break;
            }
    }
    xmlFreeDoc(doc);
    return result;
}

std::optional<nlohmann::json> PropertyList::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

}  // namespace fnd

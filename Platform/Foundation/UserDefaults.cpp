/*
 * Keeps typed settings in an in-memory JSON object and mirrors it to one file. load() fills the
 * object when an instance is built and renames an unreadable file aside. Each setter goes through
 * store(), which marks the object changed and posts at most one write per main-loop turn.
 * writePending(), the destructor, resetStandard() and synchronize() all write through
 * writeLocked(), which moves binary values into hex text. One mutex per instance guards the
 * values, the changed flag and the write ticket, and a separate process-wide mutex guards the
 * shared standard instance.
 */
#include "Platform/Foundation/UserDefaults.h"

#include <cstdio>
#include <ctime>

#include "Platform/Foundation/AppContainer.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RunLoop.h"

namespace fnd {
namespace {

// On disk, plain JSON values go under "values" and bytes under "data" as hexadecimal text,
// so the file stays readable and every type comes back as it was stored.
constexpr const char* kValues = "values";
constexpr const char* kData = "data";

// Each byte becomes two lower-case digits, high nibble first: {0x0a, 0xff} gives "0aff", and an
// empty vector gives "".
std::string toHex(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0xF]);
    }
    return hex;
}

// Reverses toHex and also accepts upper case, so "0aFf" gives {0x0a, 0xff}. Odd length or any
// non-hex character yields nullopt, never a partial result.
std::optional<std::vector<uint8_t>> fromHex(const std::string& hex) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // An odd count cannot pair into bytes, and the loop below reads hex[i + 1].
    if (hex.size() % 2) return std::nullopt;
    std::vector<uint8_t> bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = nibble(hex[i]), low = nibble(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return bytes;
}

// Function-local statics are built on first use, so standard() works even when called during
// another translation unit's static initialisation.
std::mutex& standardMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<UserDefaults>& standardSlot() {
    static std::shared_ptr<UserDefaults> slot;
    return slot;
}

// Instances replaced by resetStandard() stay alive: callers may still hold a reference.
std::vector<std::shared_ptr<UserDefaults>>& retired() {
    static std::vector<std::shared_ptr<UserDefaults>> list;
    return list;
}

}  // namespace

// Builds the instance lazily under the process-wide mutex. The reference stays valid after
// resetStandard(), because that function keeps the old instance in retired().
UserDefaults& UserDefaults::standard() {
    std::lock_guard lock(standardMutex());
    auto& slot = standardSlot();
    if (!slot) slot = std::make_shared<UserDefaults>(AppContainer::userDefaultsPath());
    return *slot;
}

// Writing before retiring lets a standard() called next read this instance's unwritten changes
// from the file. Moving the pointer into retired() leaves the slot empty.
void UserDefaults::resetStandard() {
    std::lock_guard lock(standardMutex());
    if (standardSlot()) {
        standardSlot()->writePending();  // the next instance reads what this one changed
        retired().push_back(std::move(standardSlot()));
    }
    standardSlot().reset();
}

// self_ points back at this instance. Posted writes hold it only weakly, so a write queued after
// destruction finds it gone and does nothing.
UserDefaults::UserDefaults(std::string filePath)
    : filePath_(std::move(filePath)), self_(std::make_shared<UserDefaults*>(this)) {
    RunLoop::main();  // made here, on the thread that makes the defaults, not on a writer's
    load();
}

UserDefaults::~UserDefaults() { writePending(); }

// Clearing the ticket lets the next store() post a fresh write, even if an earlier one is still
// queued. A write here is not flushed to disk.
void UserDefaults::writePending() {
    std::lock_guard lock(mutex_);
    scheduledWrite_.reset();
    if (!changed_) return;
    changed_ = false;
    writeLocked(false);
}

// values_ is emptied first, so every early return leaves an empty store rather than stale values.
void UserDefaults::load() {
    std::lock_guard lock(mutex_);
    values_ = nlohmann::json::object();
    auto text = FileManager::readFile(filePath_);
    if (!text) return;  // no file yet: every key is missing

    auto parsed = json::parse(*text);
    bool sound = parsed && parsed->is_object();
    nlohmann::json values, data;
    if (sound) {
        // A missing "values" member gives null and makes the file unreadable, while a missing
        // "data" member counts as empty.
        values = parsed->value(kValues, nlohmann::json());
        data = parsed->value(kData, nlohmann::json::object());
        sound = values.is_object() && data.is_object();
    }
    if (sound) {
        // A key under "data" replaces the same key under "values". One bad hex string rejects the
        // whole file.
        for (const auto& [key, hex] : data.items()) {
            auto bytes = hex.is_string() ? fromHex(hex.get<std::string>()) : std::nullopt;
            if (!bytes) {
                sound = false;
                break;
            }
            values[key] = nlohmann::json::binary(std::move(*bytes));
        }
    }
    if (!sound) {
        std::string aside = filePath_ + ".corrupt-" + std::to_string(std::time(nullptr));
        // With the base name "<path>.corrupt-<seconds>" already present, the loop tries "-2", "-3"
        // and so on until a free name is found.
        for (int n = 2; FileManager::fileExists(aside); ++n) {  // never overwrite an earlier one
            aside = filePath_ + ".corrupt-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(n);
        }
        bool moved = std::rename(filePath_.c_str(), aside.c_str()) == 0;
        std::fprintf(stderr, "UserDefaults: %s is not a readable defaults file; %s, starting empty\n",
                     filePath_.c_str(), moved ? ("moved aside to " + aside).c_str() : "could not move it aside");
        return;
    }
    values_ = std::move(values);
}

// Expects mutex_ to be held. Binary values go under "data" as hex and everything else under
// "values", matching what load() reads back.
bool UserDefaults::writeLocked(bool durable) const {
    nlohmann::json file = {{kValues, nlohmann::json::object()}, {kData, nlohmann::json::object()}};
    for (const auto& [key, value] : values_.items()) {
        if (value.is_binary()) file[kData][key] = toHex(value.get_binary());
        else file[kValues][key] = value;
    }
    // The replace handler turns invalid UTF-8 in strings into U+FFFD instead of throwing from
    // dump().
    std::string text = file.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // The container may have been removed under us (a reset, a test): make it again, owner-only.
    auto slash = filePath_.find_last_of('/');
    // For "/a/b/defaults.json" this creates "/a/b". A path with no slash, or one directly under
    // the root, creates nothing.
    if (slash != std::string::npos && slash > 0) FileManager::createDirectory(filePath_.substr(0, slash), 0700);
    bool ok = FileManager::writeFileAtomically(filePath_, text, 0600, durable);
    if (!ok) std::fprintf(stderr, "UserDefaults: could not write %s\n", filePath_.c_str());
    return ok;
}

// Expects mutex_ to be held. The pointer is valid only until values_ next changes.
const nlohmann::json* UserDefaults::findLocked(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
}

// A null value erases the key, so setObject(null) and removeObjectForKey() remove the key rather
// than storing null.
void UserDefaults::store(const std::string& key, nlohmann::json value) {
    std::lock_guard lock(mutex_);
    if (value.is_null()) values_.erase(key);
    else values_[key] = std::move(value);
    changed_ = true;
    // One write at the end of this turn of the main loop, for every change made in it. A turn
    // dropped before it ran (RunLoop::reset) lets the next change schedule the write again.
    if (!scheduledWrite_.expired()) return;
    // The queued lambda owns this ticket, and scheduledWrite_ only watches it. When the lambda
    // runs or is discarded, the ticket dies, and the next store() posts again.
    auto ticket = std::make_shared<char>();
    scheduledWrite_ = ticket;
    // The lambda captures only the weak self pointer, not this, so it never calls into a destroyed
    // instance.
    RunLoop::main().post([defaults = std::weak_ptr(self_), ticket] {
        if (auto self = defaults.lock()) (*self)->writePending();
    });
}

bool UserDefaults::boolForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto* value = findLocked(key);
    return value ? json::boolean(*value) : false;
}

int64_t UserDefaults::integerForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto* value = findLocked(key);
    return value ? json::integer(*value) : 0;
}

double UserDefaults::doubleForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto* value = findLocked(key);
    return value ? json::number(*value) : 0.0;
}

std::string UserDefaults::stringForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto* value = findLocked(key);
    return value ? json::text(*value) : std::string();
}

// Only binary values count: a string or number under the key reads as empty data.
UserDefaults::Data UserDefaults::dataForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto* value = findLocked(key);
    if (value && value->is_binary()) return Data(value->get_binary().begin(), value->get_binary().end());
    return {};
}

nlohmann::json UserDefaults::arrayForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto* value = findLocked(key);
    // Returns a copy, so the caller may change it without touching the store.
    return value && value->is_array() ? *value : nlohmann::json::array();
}

nlohmann::json UserDefaults::dictionaryForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto* value = findLocked(key);
    return value && value->is_object() ? *value : nlohmann::json::object();
}

nlohmann::json UserDefaults::objectForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto* value = findLocked(key);
    return value ? *value : nlohmann::json();
}

bool UserDefaults::hasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return findLocked(key) != nullptr;
}

// Names come back in the json object's key order, which is sorted for nlohmann::json.
std::vector<std::string> UserDefaults::keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& item : values_.items()) names.push_back(item.key());
    return names;
}

void UserDefaults::setBool(bool value, const std::string& key) { store(key, value); }
void UserDefaults::setInteger(int64_t value, const std::string& key) { store(key, value); }
void UserDefaults::setDouble(double value, const std::string& key) { store(key, value); }
void UserDefaults::setString(const std::string& value, const std::string& key) { store(key, value); }
void UserDefaults::setData(const Data& value, const std::string& key) {
    store(key, nlohmann::json::binary(Data(value)));
}
void UserDefaults::setObject(const nlohmann::json& value, const std::string& key) { store(key, value); }
void UserDefaults::removeObjectForKey(const std::string& key) { store(key, nullptr); }

// Writes and flushes immediately. Any queued write still runs later, finds changed_ false and does
// nothing.
bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    changed_ = false;
    return writeLocked(true);
}

}  // namespace fnd

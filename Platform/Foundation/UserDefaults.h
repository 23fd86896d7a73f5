#pragma once
// The user-defaults store: typed values under text keys, kept in one JSON file of the app
// container (owner-only, 0600). The changes made in one turn of the main run loop are written
// together at its end (temp file + rename); synchronize() writes at once and flushes to disk,
// and an instance written over by resetStandard() or destroyed writes what it still holds.
// A missing key reads as NO / 0 / empty.
// Reads convert as the phone does: a number read as text gives its decimal form, numeric
// text read as a number gives its value. Thread-safe.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fnd {

class UserDefaults {
public:
    using Data = std::vector<uint8_t>;

    // The app's defaults, over AppContainer::userDefaultsPath().
    static UserDefaults& standard();
    // Drops the standard instance so the next standard() reads the file of the current
    // container (tests: a fresh container, or a simulated restart).
    static void resetStandard();

    explicit UserDefaults(std::string filePath);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    bool boolForKey(const std::string& key) const;
    int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    std::string stringForKey(const std::string& key) const;
    Data dataForKey(const std::string& key) const;
    nlohmann::json arrayForKey(const std::string& key) const;       // [] unless an array
    nlohmann::json dictionaryForKey(const std::string& key) const;  // {} unless an object
    nlohmann::json objectForKey(const std::string& key) const;      // null when missing; data as binary
    bool hasKey(const std::string& key) const;
    std::vector<std::string> keys() const;

    // Setters take the value first and the key second, as the platform's setters do.
    void setBool(bool value, const std::string& key);
    void setInteger(int64_t value, const std::string& key);
    void setDouble(double value, const std::string& key);
    void setString(const std::string& value, const std::string& key);
    void setData(const Data& value, const std::string& key);
    void setObject(const nlohmann::json& value, const std::string& key);  // null removes
    void removeObjectForKey(const std::string& key);

    // Writes the file and flushes it to disk; false when it could not be written.
    bool synchronize();
    // Writes the changes not written yet (what the end of the loop's turn does).
    void writePending();
    const std::string& filePath() const { return filePath_; }

private:
    void load();
    bool writeLocked(bool durable) const;
    void store(const std::string& key, nlohmann::json value);
    const nlohmann::json* findLocked(const std::string& key) const;

    std::string filePath_;
    mutable std::mutex mutex_;
    nlohmann::json values_ = nlohmann::json::object();  // data values held as json binary
    bool changed_ = false;                 // changes not written yet
    std::weak_ptr<void> scheduledWrite_;   // alive while the end-of-turn write is queued
    std::shared_ptr<UserDefaults*> self_;  // what the queued write holds on to, weakly
};

}  // namespace fnd

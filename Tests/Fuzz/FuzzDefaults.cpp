// The user-defaults file as the app finds it at launch (an older version, a full disk, a hand
// edit may have left anything there). A file the store cannot read is moved aside and the
// store starts empty; one it reads survives a write and a second reading.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Tests/Fuzz/FuzzTarget.h"

namespace {

const std::string& scratchFolder() {
    static const std::string folder = [] {
        char name[] = "/tmp/tovira-fuzz-defaults-XXXXXX";
        return std::string(::mkdtemp(name));
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = scratchFolder() + "/UserDefaults.json";
    for (const auto& name : fnd::FileManager::contentsOfDirectory(scratchFolder()))
        fnd::FileManager::removeItem(fnd::FileManager::joinPath(scratchFolder(), name));
    const std::string contents(reinterpret_cast<const char*>(data), size);
    FUZZ_EXPECT(fnd::FileManager::writeFileAtomically(path, contents));

    nlohmann::json first;
    {
        fnd::UserDefaults defaults(path);
        auto keys = defaults.keys();
        for (const auto& key : keys) {
            defaults.objectForKey(key);
            defaults.stringForKey(key);
            defaults.integerForKey(key);
            defaults.boolForKey(key);
            defaults.dataForKey(key);
        }
        if (!fnd::FileManager::fileExists(path)) {
            FUZZ_EXPECT(keys.empty());  // refused: moved aside, nothing read
            return 0;
        }
        defaults.setString("kept", "is_Login_check");
        for (const auto& key : defaults.keys()) first[key] = defaults.objectForKey(key);
    }
    fnd::UserDefaults reread(path);
    nlohmann::json second;
    for (const auto& key : reread.keys()) second[key] = reread.objectForKey(key);
    FUZZ_EXPECT(first == second);
    return 0;
}

/*
 * Creates the single DataManager lazily under a process-wide recursive lock, and the constructor
 * runs its start-up: addresses from settings, the request object, the "image" folder, the
 * object-store context, the incoming queue, and the messaging client with its message kinds.
 * imageAddress joins a relative picture path to the image host only after checking that the path
 * cannot point anywhere else.
 */
#include "Classes/AppShell/DataManager.h"

#include <mutex>

#include "Classes/AppShell/AppDelegate.h"
#include "Classes/AppShell/NetWork.h"
#include "Classes/Message/CustomAddFriendMessage.h"
#include "Classes/Message/CustomImageMessage.h"
#include "Classes/Message/CustomMessage.h"
#include "Classes/Message/CustomVoiceMessage.h"
#include "Classes/Message/IncomingMessageQueue.h"
#include "Platform/Foundation/AppContainer.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Settings.h"
#include "Platform/Messaging/Client.h"

namespace {

std::recursive_mutex& instanceMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

std::unique_ptr<DataManager>& instanceSlot() {
    static std::unique_ptr<DataManager> slot;
    return slot;
}

}  // namespace

DataManager& DataManager::sharedManager() {
    std::lock_guard lock(instanceMutex());
    auto& slot = instanceSlot();
    // Published only once built: nothing sees a half-made manager.
    if (!slot) slot.reset(new DataManager());
    return *slot;
}

bool DataManager::exists() {
    std::lock_guard lock(instanceMutex());
    return instanceSlot() != nullptr;
}

void DataManager::resetForTesting() {
    std::lock_guard lock(instanceMutex());
    // Destroys the manager; the next sharedManager call builds a new one and runs the whole
    // start-up again.
    instanceSlot().reset();
}

DataManager::DataManager() {
    hostURL = fnd::Settings::apiBaseURL();
    imgURL = fnd::Settings::imageHost();
    netWork = NetWork::create(*this);
    downloadPath = fnd::AppContainer::documentsPath();
    // Must follow downloadPath, since the folder is made inside it.
    createDirectory("image");
    // Without an application delegate the context stays null.
    if (auto app = AppDelegate::current()) context = app->managedObjectContext();
    incomingMessages = IncomingMessageQueue::create();

    auto& client = im::Client::shared();
    client.init(fnd::Settings::imAppKey(), fnd::Settings::brokerHost(), fnd::Settings::brokerPort(),
                {fnd::Settings::brokerUsesTLS(), fnd::Settings::brokerCAFile()});
    // The kinds are registered here, before anything can connect, so no message of the four
    // kinds ever arrives undecoded.
    registerMessageKinds();
}

DataManager::~DataManager() = default;

void DataManager::registerMessageKinds() {
    auto& client = im::Client::shared();
    client.registerMessageType<CustomMessage>();
    client.registerMessageType<CustomImageMessage>();
    client.registerMessageType<CustomVoiceMessage>();
    client.registerMessageType<CustomAddFriendMessage>();
    getImageArr = {gfx::Image::named("received_1"), gfx::Image::named("received_2"), gfx::Image::named("received_3")};
    sendImageArr = {gfx::Image::named("send_1@2x.png"), gfx::Image::named("send_2"), gfx::Image::named("send_3")};
    // Also loads the voice animation frames and sets the badge back to 1.
    iconCount = 1;
}

std::string DataManager::imageAddress(const std::string& relativePath) const {
    return imageAddress(imgURL, relativePath);
}

std::string DataManager::imageAddress(const std::string& imageHost, const std::string& relativePath) {
    const std::string& p = relativePath;
    // Accepts only a path that starts with a single "/" and has no "..", backslash, "@", "%" or
    // "://". For example, "/a/b.jpg" passes, while "//x", "/" and "/a/../b" give "".
    bool staysInside = p.size() > 1 && p[0] == '/' && p[1] != '/' && p.find("..") == std::string::npos &&
                       p.find('\\') == std::string::npos && p.find('@') == std::string::npos &&
                       p.find("://") == std::string::npos && p.find('%') == std::string::npos;
    // Any control byte, tab and newline included, rejects the path too.
    for (unsigned char c : p)
        if (c < 0x20 || c == 0x7f) staysInside = false;
    if (!staysInside || imageHost.empty()) return {};
    return imageHost + p;
}

void DataManager::createDirectory(const std::string& name) {
    const std::string path = fnd::FileManager::joinPath(downloadPath, name);
    // If anything, even a file, already has the name, nothing is made; a new folder gets
    // owner-only permissions.
    if (fnd::FileManager::fileExists(path)) return;
    fnd::FileManager::createDirectory(path, 0700);
}

void DataManager::deleteFolderPath(const std::string& path) {
    if (fnd::FileManager::fileExists(path)) fnd::FileManager::removeItem(path);
}

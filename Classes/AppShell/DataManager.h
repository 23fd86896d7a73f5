#pragma once
// The app-wide state: server addresses, the older request object, the shared object-store
// context, the messaging client's start-up, the voice animation frames, the badge counter of
// chat notices, the readers of a new class notice and the reload flags by which one screen
// tells another that its data changed. Built completely before anyone gets it; lives for the
// whole process (tests drop it between cases). Main loop only.

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Classes/AppShell/ReloadFlag.h"
#include "Platform/Device/AudioPlayer.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Store/Context.h"

class IncomingMessageQueue;
class NetWork;

class DataManager {
public:
    // The one instance; the first call builds it (taking the object store from the
    // application delegate when there is one).
    static DataManager& sharedManager();
    static bool exists();
    static void resetForTesting();

    ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    std::string hostURL;  // the API base address, "<api host>/jx/api/"
    std::string imgURL;   // the image host, no trailing slash; relative paths join with "%@%@"
    // The older request object; it is built with this manager handed to it.
    std::shared_ptr<NetWork> netWork;
    std::string downloadPath;  // the documents folder
    std::vector<std::string> rangeArr;  // readers chosen for a new class notice (pupil ids)
    ReloadFlag isFriendListReload;  // the friends list loads again when next shown
    bool userChangeReload = false;
    bool receiveReload = false;
    std::string cidStr;  // the push client's id; the push client is never started
    // The current voice playback, replaced by each; an empty player until the first, never null.
    std::shared_ptr<dev::AudioPlayer> audioPlayer = dev::AudioPlayer::empty();
    // The one object-store context (main loop only); it exists while another program holds the
    // store's file (its rows wait), null only when the store cannot be opened at all.
    std::shared_ptr<store::Context> context;
    std::vector<gfx::Image> getImageArr;   // frames of a received voice message playing
    std::vector<gfx::Image> sendImageArr;  // frames of a sent voice message playing
    int iconCount = 1;  // badge of the next chat notice
    // Received chat messages, in arrival order within each conversation: the one queue of the
    // home tab's and the chat screen's receivers (IncomingMessageQueue::shared()).
    std::shared_ptr<IncomingMessageQueue> incomingMessages;
    // Own chat rows whose upload is out, as (owner key, conversation id, client message id),
    // whichever chat screen sent them (ChatStore::beginUpload).
    std::set<std::tuple<std::string, std::string, std::string>> chatUploadsInFlight;

    // The address of a picture path from a reply or a peer on the image host; empty when the
    // path is empty or would leave the host or its folders.
    std::string imageAddress(const std::string& relativePath) const;
    static std::string imageAddress(const std::string& imageHost, const std::string& relativePath);

    // Creates the folder `name` in the documents folder when nothing is at that path.
    void createDirectory(const std::string& name);
    // Removes whatever is at the path.
    void deleteFolderPath(const std::string& path);

private:
    DataManager();
    void registerMessageKinds();
};

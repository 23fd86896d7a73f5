// Received chat messages per second through the class home tab's receive path (time separator
// rule, chat row, conversation row, one save), with 100,000 rows already stored in the
// message's conversation, beside the same work with 100 rows stored. The receive path reads
// only the conversation's newest row, so both sizes should run at the same rate. Notes the
// rate at each size.
//
// The rows the benchmark adds are taken out again between rounds (outside the timing), so the
// conversation keeps its size.

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/CustomMessage.h"
#include "Classes/Message/HomeMessageReceiver.h"
#include "Classes/Message/MarvettoModel.h"
#include "Platform/Foundation/AppContainer.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/PersistentStore.h"
#include "tools/bench/Support/Comparison.h"

namespace {

constexpr const char* kOwner = "zb100";
constexpr const char* kPartner = "u7";
constexpr int kRound = 100;  // messages between two clean-ups

std::string benchFolder() {
    auto folder = std::filesystem::temp_directory_path() /
                  ("tovira-bench-receive-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    return folder.string();
}

const std::string& folder() {
    static std::string path = benchFolder();
    return path;
}

// A store whose conversation with the partner holds `rows` rows: texts with a voice message
// every tenth row (voice rows carry their audio, as real ones do).
std::shared_ptr<store::Context> storeWith(int rows) {
    const std::string path = folder() + "/receive-" + std::to_string(rows) + ".sqlite";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    auto context = std::make_shared<store::Context>(store::PersistentStore::open(path, MarvettoModel::model()));
    const store::Blob audio(3000, 0x3c);
    for (int i = 0; i < rows; ++i) {
        auto row = context->insertNewObject<MessageModel>(MessageModel::kEntityName);
        row->setExtra(kPartner);
        row->setMyTimeNumb(kOwner);
        row->setIsSendOrGet(i % 2 ? "send" : "get");
        row->setTextDate(fnd::Date(1.6e9 + i));
        if (i % 10 == 9) {
            row->setMessageType("2");
            row->setVoiceData(audio);
        } else {
            row->setMessageType("0");
            row->setContent("第 " + std::to_string(i) + " 条消息");
        }
    }
    context->save();
    return context;
}

im::Message textFromPartner() {
    auto content = std::make_shared<CustomMessage>();
    content->content = "明天的亲子活动需要准备什么材料吗？";
    content->userNickname = "明妈";
    im::Message message;
    message.conversationType = im::ConversationType::Private;
    message.senderUserId = kPartner;
    message.targetId = kPartner;
    message.content = content;
    return message;
}

// One conversation store and the receive path over it; a run receives kRound messages and
// then takes them out again (untimed), so the conversation keeps its size.
struct Conversation {
    explicit Conversation(int rows) : context(storeWith(rows)) {
        auto last = context->persistentStore().database().prepare("SELECT MAX(Z_PK) FROM MessageModel");
        prefilled = last.step() ? last.columnInt64(0) : 0;
    }
    double receiveRound(HomeMessageReceiver& receiver, const im::Message& message) {
        DataManager::sharedManager().context = context;
        double seconds = bench::seconds([&] {
            for (int i = 0; i < kRound; ++i) receiver.receive(message, false);
        });
        auto trim = context->persistentStore().database().prepare("DELETE FROM MessageModel WHERE Z_PK > ?");
        trim.bindInt64(1, prefilled).run();
        return seconds;
    }
    std::shared_ptr<store::Context> context;
    int64_t prefilled = 0;
};

}  // namespace

int main() {
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    fnd::RunLoop::main();  // this thread is the main loop the context checks for
    fnd::AppContainer::useRoot(folder() + "/home");
    fnd::UserDefaults::resetStandard();
    fnd::UserDefaults::standard().setString(kOwner, "aUsername");
    {
        Conversation small(100), large(100000);
        auto receiver = HomeMessageReceiver::create();
        const im::Message message = textFromPartner();

        bench::Comparison receive;
        receive.work = "100 received chat messages, 100,000 rows stored";
        receive.baselineName = "the same with 100 rows stored";
        receive.goal = 1.1;
        receive.rounds = 15;
        receive.roundSeconds = 0.2;
        receive.project = [&] { return large.receiveRound(*receiver, message); };
        receive.baseline = [&] { return small.receiveRound(*receiver, message); };
        auto result = bench::run(receive);
        if (result.project.median > 0 && result.baseline.median > 0) {
            char figure[128];
            std::snprintf(figure, sizeof figure, "%.0f a second with 100 stored rows, %.0f with 100,000",
                          kRound / result.baseline.median, kRound / result.project.median);
            bench::note("received chat messages", figure);
        }
    }
    DataManager::sharedManager().context.reset();
    DataManager::resetForTesting();
    std::filesystem::remove_all(folder());
    return 0;
}

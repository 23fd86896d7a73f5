// Received chat messages per second through the class home tab's receive path (time separator
// rule, chat row, conversation row, one save), with 100 and with 100,000 rows already stored
// in the message's conversation. The receive path reads only the conversation's newest row, so
// both sizes should run at the same rate. Prints the rate at each size and their ratio.
//
// The rows the benchmark adds are taken out again between rounds (outside the timing), so the
// conversation keeps its size.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <map>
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

void BM_ReceiveMessage(benchmark::State& state) {
    auto& dataManager = DataManager::sharedManager();
    dataManager.context = storeWith(static_cast<int>(state.range(0)));
    auto& db = dataManager.context->persistentStore().database();
    auto last = db.prepare("SELECT MAX(Z_PK) FROM MessageModel");
    const int64_t prefilled = last.step() ? last.columnInt64(0) : 0;
    auto receiver = HomeMessageReceiver::create();
    const im::Message message = textFromPartner();
    int inRound = 0;
    for (auto _ : state) {
        receiver->receive(message, false);
        if (++inRound == kRound) {
            state.PauseTiming();
            auto trim = db.prepare("DELETE FROM MessageModel WHERE Z_PK > ?");
            trim.bindInt64(1, prefilled).run();
            inRound = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    dataManager.context.reset();
}

BENCHMARK(BM_ReceiveMessage)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Keeps each size's messages per second (the median when repeated) to print the ratio.
class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.error_occurred) continue;
            auto rate = run.counters.find("items_per_second");
            if (rate == run.counters.end()) continue;
            const std::string size = run.run_name.args;
            if (run.run_type == Run::RT_Iteration && !medians_.count(size)) last_[size] = rate->second;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") medians_[size] = rate->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double rate(const std::string& size) {
        if (medians_.count(size)) return medians_[size];
        return last_.count(size) ? last_[size] : 0;
    }

private:
    std::map<std::string, double> last_, medians_;
};

}  // namespace

int main(int argc, char** argv) {
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    fnd::RunLoop::main();  // this thread is the main loop the context checks for
    fnd::AppContainer::useRoot(folder() + "/home");
    fnd::UserDefaults::resetStandard();
    fnd::UserDefaults::standard().setString(kOwner, "aUsername");

    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    const double small = reporter.rate("100"), large = reporter.rate("100000");
    if (small > 0 && large > 0)
        std::printf("received messages per second: %.0f with 100 stored rows, %.0f with 100,000 (ratio %.2f)\n", small,
                    large, large / small);
    benchmark::Shutdown();
    DataManager::resetForTesting();
    std::filesystem::remove_all(folder());
    return 0;
}

// Input of the largest sizes the chat and the contacts accept, beside the same work on small
// input scaled up, so that a ratio near 1 shows the work growing in proportion to its input:
// - opening a chat (history read, rows measured, one frame drawn at scale 2) whose newest
//   message is about the largest text a peer's message can carry (960 kB of short lines, some
//   80,000; with its escaped line ends it just fits the messaging client's 1 MiB bound),
//   beside the same chat whose newest message is a short text;
// - the emoji-code renderer over a text of 16,000 codes, beside 16 texts of 1,000 codes;
// - the phone contacts screen matching 16,000 contacts against the server's answer, beside 16
//   openings with 1,000 contacts each.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "Classes/Message/ChatBubbleStyle.h"
#include "Classes/Message/ChatStore.h"
#include "Classes/Message/EmojiList.h"
#include "Classes/Message/MessageInfoController.h"
#include "Classes/Message/PhoneNumViewController.h"
#include "Platform/Device/AddressBook.h"
#include "Platform/Device/DeviceSettings.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Renderer.h"
#include "Tests/Support/App/AppHarness.h"
#include "tools/bench/Support/Comparison.h"

namespace {

// Short lines ("第1行", "第2行"...) up to `bytes`.
std::string shortLines(size_t bytes) {
    std::string text;
    for (int i = 1; text.size() < bytes; ++i) text += "第" + std::to_string(i) + "行\n";
    return text;
}

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// A private conversation of 30 short texts whose newest message is `newest`.
void storeConversation(const std::string& id, const std::string& newest) {
    auto chats = ChatStore::current();
    for (int i = 0; i <= 30; ++i) {
        auto row = chats.newMessage(id);
        row->setIsSendOrGet(i % 2 ? "send" : "get");
        row->setMessageType("0");
        row->setClassify("0");
        row->setHasSend(1);
        row->setUserNickname("明妈");
        row->setContent(i == 30 ? newest : "第 " + std::to_string(i) + " 条消息");
        row->setTextDate(fnd::Date(1.6e9 + i));
    }
    chats.save();
}

// Seconds from pushing the screen until it has loaded (and, with `frame`, drawn one frame at
// scale 2); then it is left again (untimed).
double timeOpening(AppHarness& app, const std::shared_ptr<ui::ViewController>& screen, bool frame) {
    auto nav = app.ui.visibleNavigationController();
    const double seconds = bench::seconds([&] {
        nav->pushViewController(screen, false);
        app.runUntilIdle();
        if (frame) ui::Renderer::renderFrame(app.window(), 2);
    });
    nav->popViewController(false);
    app.advance(2.5);  // toasts and animations done
    return seconds;
}

double openChat(AppHarness& app, const std::string& id) {
    auto chat = MessageInfoController::create();
    chat->sendUserUnicode = id;
    chat->sendUserName = "明妈";
    chat->sendMsgDate = fnd::Date::now();
    return timeOpening(app, chat, true);
}

void compareChatOpening() {
    bench::Comparison open;
    open.work = "opening a chat whose newest message is a 960 kB text of short lines";
    open.baselineName = "the same chat with a short newest text";
    if (!bench::wanted(open.work)) return;
    AppHarness app;
    app.signInAs(Role::Teacher);
    const std::string largest = shortLines(960 * 1000);
    std::printf("the newest text: %zu bytes in %zu lines, its bubble shows %zu bytes\n", largest.size(),
                size_t(std::count(largest.begin(), largest.end(), '\n')), ChatBubbleStyle::shownText(largest).size());
    storeConversation("u7", largest);
    storeConversation("u8", "好的，明天见");
    open.goal = 1.5;
    open.rounds = 9;
    open.roundSeconds = 0.3;
    open.project = [&] { return openChat(app, "u7"); };
    open.baseline = [&] { return openChat(app, "u8"); };
    bench::run(open);
}

void compareEmojiCodes() {
    bench::Comparison codes;
    codes.work = "emoji codes: one text of 16,000 codes";
    codes.baselineName = "16 texts of 1,000 codes";
    if (!bench::wanted(codes.work)) return;
    const auto entries = EmojiList::read();
    const gfx::Font font = gfx::Font::system(15);
    const std::string many = repeated("好的[微笑]，", 16000), few = repeated("好的[微笑]，", 1000);
    codes.goal = 1.5;
    codes.project = [&] { return bench::seconds([&] { EmojiList::showFace(many, font, entries); }); };
    codes.baseline = [&] {
        return bench::seconds([&] {
            for (int i = 0; i < 16; ++i) EmojiList::showFace(few, font, entries);
        });
    };
    bench::run(codes);
}

// The phone contacts screen over `contacts` contacts, every one registered; answers the
// seconds from opening to the sections shown.
struct ContactBook {
    ContactBook(AppHarness& app, int contacts) : app(app) {
        for (int i = 0; i < contacts; ++i) {
            const std::string number = std::to_string(13600000000LL + i);
            book += "BEGIN:VCARD\nVERSION:3.0\nFN:A" + std::to_string(i) + "\nTEL;TYPE=CELL:" + number + "\nEND:VCARD\n";
            answer.push_back({{"number", number}, {"isRegist", 1}, {"isFriend", 0}, {"numberAccountId", 5000 + i}});
        }
        reply = {{"result", 1}, {"msg", "成功"}, {"returnResult", answer}};
    }
    double open() {
        dev::DeviceSettings::reset();
        std::ofstream(dev::AddressBook::contactsFile()) << book;
        app.server.reply("mobileContacts", reply);
        return timeOpening(app, PhoneNumViewController::create(), false);
    }
    AppHarness& app;
    std::string book;
    nlohmann::json answer = nlohmann::json::array(), reply;
};

void compareContacts() {
    bench::Comparison contacts;
    contacts.work = "phone contacts: 16,000 contacts matched against the answer";
    contacts.baselineName = "16 openings with 1,000 contacts";
    if (!bench::wanted(contacts.work)) return;
    AppHarness app;
    app.signInAs(Role::Teacher);
    ContactBook large(app, 16000), small(app, 1000);
    contacts.goal = 1.5;
    contacts.rounds = 5;
    contacts.roundSeconds = 0.5;
    contacts.project = [&] { return large.open(); };
    contacts.baseline = [&] {
        double seconds = 0;
        for (int i = 0; i < 16; ++i) seconds += small.open();
        return seconds;
    };
    bench::run(contacts);
}

}  // namespace

int main() {
    compareChatOpening();
    compareEmojiCodes();
    compareContacts();
    return 0;
}

/*
 * Exercises the QR scanners pushed onto the messages tab. One is the account scanner, which looks
 * up a code read by the camera or from a library photo; the other is the institution scanner,
 * which sends its whole text. Each case signs in a teacher through AppHarness, pushes a plain
 * screen as the stack's second entry, and opens a scanner with open, which sets what the camera
 * sees before the push. Scripted server replies, app.advance on the manual clock and runUntilIdle
 * decide when lookups finish, so the order of replying, opening and advancing matters. The checks
 * cover request fields, which screen ends on top, toasts, and that a left scanner stops its camera
 * and timer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <zlib.h>

#include "Classes/AppShell/QRPhotoReaderController.h"
#include "Classes/AppShell/SearchZabarViewController.h"
#include "Classes/AppShell/ZbarViewController.h"
#include "Classes/Kindergarten/InstitutionDetailsViewController.h"
#include "Classes/Message/SearchFriendInfoController.h"
#include "Platform/Device/Camera.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Graphics/QRCode.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Tests/Support/App/AppHarness.h"

namespace {

// The nickname and username of this reply appear on the card, which is how the cases recognise it.
const nlohmann::json kFoundUser = {{"aId", 500}, {"aNickname", "李老师"}, {"aUsername", "zb500"},
                                   {"ahImgNormal", "/upload/head/500.png"}};

// A sound PNG whose header claims 20000 x 20000 pixels.
std::vector<uint8_t> pngClaimingTwentyThousandSquared() {
    // Starts from a real 8 x 8 PNG, so every chunk but the edited header stays valid.
    std::vector<uint8_t> png = gfx::Image::filled({8, 8}, gfx::Color::whiteColor(), 1).pngData();
    // Bytes 16 and 20 are the IHDR width and height fields of a PNG, each a big-endian 32-bit
    // value, and both get the same four bytes.
    for (size_t at : {16, 20}) png[at] = 0, png[at + 1] = 0, png[at + 2] = 0x4e, png[at + 3] = 0x20;
    // The IHDR CRC covers the 4-byte chunk type at offset 12 plus the 13 data bytes, 17 in all. It
    // is recomputed so a decoder sees a well-formed file that is too large, not a corrupt one.
    const uint32_t crc = uint32_t(crc32(0, png.data() + 12, 17));
    // The CRC follows the data at offset 29 and is written most significant byte first.
    for (int i = 0; i < 4; ++i) png[29 + i] = uint8_t(crc >> (24 - 8 * i));
    return png;
}

// The messages tab with a screen standing in for the friend search (the stack's second
// screen), from which the scanner is pushed.
struct ScannerTest : ::testing::Test {
    // Camera state is reset, made available and authorised before sign-in, so any case that
    // changes it does so afterwards; the plain screen pushed here is what the scanners return to.
    ScannerTest() {
        dev::Camera::reset();
        dev::Camera::setRearCameraAvailable(true);
        dev::Camera::authorization().setStatus(dev::AuthorizationStatus::Authorized);
        app.signInAs(Role::Teacher);
        app.ui.tap("消息");
        nav = app.ui.visibleNavigationController();
        search = ui::ViewController::create();
        nav->pushViewController(search, false);
        app.runUntilIdle();
    }
    // Resetting again on teardown keeps camera settings from leaking into the next case.
    ~ScannerTest() override { dev::Camera::reset(); }

    template <class Scanner>
    std::shared_ptr<Scanner> open(const std::string& cameraSees) {
        dev::Camera::setSourceImage(cameraSees.empty() ? gfx::Image::filled({300, 300}, gfx::Color::whiteColor())
                                                       : gfx::QRCode::image(cameraSees, 300));
        auto scanner = Scanner::create();
        nav->pushViewController(scanner, true);
        app.advance(0.5);
        return scanner;
    }

    AppHarness app;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ui::ViewController> search;
};

}  // namespace

TEST_F(ScannerTest, AccountCodeSeenByTheCameraOpensTheCardOfTheFoundUser) {
    app.server.reply("getAccountInfoByQCode", {{"result", 1}, {"returnResult", kFoundUser}});
    // The camera reads 2:AB12, and the lookup sends AB12 with the two-character prefix dropped;
    // the account id and token come from the signed-in teacher.
    auto scanner = open<SearchZabarViewController>("2:AB12");
    app.runUntilIdle();
    app.advance(0.5);

    ASSERT_EQ(app.server.count("getAccountInfoByQCode"), 1) << "the camera stops after its first read";
    auto request = app.server.last("getAccountInfoByQCode");
    EXPECT_EQ(request.form.at("accountUnionCode"), "AB12");
    EXPECT_EQ(request.form.at("accountId"), "100");
    EXPECT_EQ(request.form.at("accountToken"), "token-100");
    // Every field goes in the form body and none in the query string.
    EXPECT_TRUE(request.query.empty());
    EXPECT_FALSE(scanner->session()->isRunning());

    auto card = std::dynamic_pointer_cast<SearchFriendInfoController>(nav->topViewController());
    ASSERT_TRUE(card) << app.ui.dump();
    EXPECT_TRUE(card->isSeaZbar);
    EXPECT_TRUE(app.ui.shows("李老师"));
    EXPECT_TRUE(app.ui.shows("Zorbel号: zb500"));
    EXPECT_TRUE(app.ui.shows("添加好友"));
    EXPECT_FALSE(app.ui.toastText());  // the busy message is gone

    // Back from the card skips the scanner.
    ASSERT_TRUE(app.ui.tapBack());
    app.advance(0.5);
    // The card replaced the scanner on the stack, so one back lands on the plain screen.
    EXPECT_EQ(nav->topViewController(), search);
}

TEST_F(ScannerTest, CodesShorterThanTheirPrefixAreRefusedOnTheDevice) {
    struct Case {
        const char* text;
        bool sent;
        const char* accountUnionCode;
    };
    // '2' is shorter than the two-character prefix and is refused without a request; '2:' sends an
    // empty code. The prefix is dropped whatever its digit, and a multibyte character after it
    // survives intact.
    const Case cases[] = {{"2", false, ""}, {"2:", true, ""}, {"1:C77", true, "C77"}, {"2:王5", true, "王5"}};
    // Every sent case gets the same refusal, whose message becomes the toast.
    app.server.reply("getAccountInfoByQCode", support::ScriptedReply::json({{"result", 0}, {"msg", "账号不存在"}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Requests are cleared per case so count and last see only this case's lookup.
        app.server.clearRequests();
        auto scanner = open<SearchZabarViewController>("");
        scanner->getAccountInfoByQCode(c.text);
        app.runUntilIdle();
        ASSERT_EQ(app.server.count("getAccountInfoByQCode"), c.sent ? 1 : 0);
        if (c.sent) {
            EXPECT_EQ(app.server.last("getAccountInfoByQCode").form.at("accountUnionCode"), c.accountUnionCode);
            EXPECT_EQ(app.ui.toastText(), "账号不存在");
            EXPECT_NE(nav->topViewController(), scanner) << "a refusal closes the scanner";
        } else {
            EXPECT_EQ(app.ui.toastText(), "获取信息失败");
            EXPECT_EQ(nav->topViewController(), scanner);
            // A code refused on the device leaves the scanner on top, so it is popped to start the
            // next case from the same stack.
            nav->popViewController(false);
        }
        app.advance(1.5);
    }
}

TEST_F(ScannerTest, ASecondReadWhileALookupRunsIsIgnoredAndAFailureKeepsTheScanner) {
    // The delayed server error keeps the first lookup in flight while the second read arrives, so
    // that read finds a lookup running and is dropped.
    app.server.reply("getAccountInfoByQCode", support::ScriptedReply::status(500).delayed(0.3));
    auto scanner = open<SearchZabarViewController>("");
    scanner->getAccountInfoByQCode("2:AB12");
    scanner->getAccountInfoByQCode("2:CD34");
    // The busy toast shows at once, before the loop runs.
    EXPECT_EQ(app.ui.toastText(), "加载中...");
    app.runUntilIdle();

    EXPECT_EQ(app.server.count("getAccountInfoByQCode"), 1);
    EXPECT_EQ(app.ui.toastText(), "获取信息失败");
    // A failed request, unlike a refusal reply, leaves the scanner on top.
    EXPECT_EQ(nav->topViewController(), scanner);

    // Once the lookup has ended, a new read is looked up.
    scanner->getAccountInfoByQCode("2:CD34");
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("getAccountInfoByQCode"), 2);
}

TEST_F(ScannerTest, LeavingTheScannerStopsTheCameraAndTheScanLine) {
    // Blank camera input keeps the session running, so the sweep and its stop can be observed.
    auto scanner = open<SearchZabarViewController>("");  // nothing readable in view
    EXPECT_TRUE(scanner->session()->isRunning());
    const double before = scanner->line()->frame().origin.y;
    app.advance(0.2);
    EXPECT_NE(scanner->line()->frame().origin.y, before) << "the scan line sweeps while the screen is shown";

    // The weak pointer shows, once the test drops its own reference, whether anything else still
    // holds the scanner.
    std::weak_ptr<SearchZabarViewController> weak = scanner;
    ASSERT_TRUE(app.ui.tapBack());
    app.advance(0.5);
    EXPECT_EQ(nav->topViewController(), search);
    EXPECT_FALSE(scanner->session()->isRunning());
    // The position is taken after leaving, so a further second of clock shows the sweep timer
    // stopped and not merely that the screen is hidden.
    const double left = scanner->line()->frame().origin.y;
    app.advance(1.0);
    EXPECT_EQ(scanner->line()->frame().origin.y, left);

    scanner.reset();
    app.runUntilIdle();
    EXPECT_TRUE(weak.expired()) << "no timer or camera keeps a left scanner alive";
}

TEST_F(ScannerTest, ScanLineSweepsBetweenTopAndBottom) {
    auto scanner = open<SearchZabarViewController>("");
    double lowest = 1e9, highest = -1e9;
    // Over 300 ticks the extremes must be exactly 10 and 230, so the line reaches both ends and
    // never passes them.
    for (int i = 0; i < 300; ++i) {
        app.advance(QRScanViewController::kScanLineInterval);
        const double y = scanner->line()->frame().origin.y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    EXPECT_EQ(lowest, 10);
    EXPECT_EQ(highest, 230);
}

TEST_F(ScannerTest, APhotoFromTheLibraryIsReadAndLookedUp) {
    // One album holds a blank picture, a coded one and one whose header claims an oversized
    // picture; the cases tap tags 0 and 2 expecting no read, and tag 1 for the code.
    const auto library = app.containerPath() / "Pictures";
    std::filesystem::create_directories(library / "相机胶卷");
    const auto plain = gfx::Image::filled({200, 200}, gfx::Color::whiteColor(), 1).pngData();
    const auto coded = gfx::QRCode::image("2:PH01", 300).pngData();
    fnd::FileManager::writeFileAtomically((library / "相机胶卷" / "a.png").string(), {plain.begin(), plain.end()});
    fnd::FileManager::writeFileAtomically((library / "相机胶卷" / "b.png").string(), {coded.begin(), coded.end()});
    const auto huge = pngClaimingTwentyThousandSquared();
    fnd::FileManager::writeFileAtomically((library / "相机胶卷" / "c.png").string(), {huge.begin(), huge.end()});
    dev::PhotoLibrary::setDevicePicturesFolder(library.string());
    dev::PhotoLibrary::authorization().setStatus(dev::AuthorizationStatus::Authorized);
    app.server.reply("getAccountInfoByQCode", {{"result", 1}, {"returnResult", kFoundUser}});

    auto scanner = open<SearchZabarViewController>("");
    // The photo-library button is found by its class and its 40 x 40 size.
    auto add = app.ui.find([](const ui::View& v) {
        return v.className() == "CustomButton" && v.frame().size == gfx::Size{40, 40};
    });
    ASSERT_TRUE(add);
    ASSERT_TRUE(app.ui.tap(add)) << app.ui.dump();
    app.advance(0.5);
    auto shown = [&] { return app.ui.visibleViewController()->className(); };
    ASSERT_EQ(shown(), "QRPhotoReaderController");

    for (int photo : {0, 2}) {  // no code, and a picture too large to read: the reader stays
        app.ui.tapTag(QRPhotoReaderController::kFirstPhotoTag + photo);
        app.advance(0.5);
        EXPECT_EQ(shown(), "QRPhotoReaderController");
        EXPECT_EQ(app.server.count("getAccountInfoByQCode"), 0);
    }

    // The code read from the photo loses its prefix as the camera read does, so PH01 is sent and
    // the card opens.
    app.ui.tapTag(QRPhotoReaderController::kFirstPhotoTag + 1);
    app.advance(0.5);
    app.runUntilIdle();
    app.advance(0.5);
    EXPECT_EQ(shown(), "SearchFriendInfoController");
    ASSERT_EQ(app.server.count("getAccountInfoByQCode"), 1);
    EXPECT_EQ(app.server.last("getAccountInfoByQCode").form.at("accountUnionCode"), "PH01");
    EXPECT_TRUE(std::dynamic_pointer_cast<SearchFriendInfoController>(nav->topViewController()));
    // Clears the global pictures folder so later cases do not see this container's path.
    dev::PhotoLibrary::setDevicePicturesFolder("");
}

TEST_F(ScannerTest, InstitutionScannerLooksUpTheWholeTextAndOpensTheInstitutionCard) {
    // The reply carries a null infoIntro, read back as empty text, and an unknown key that parsing
    // must tolerate.
    app.server.reply("findInstitutionByQcode",
                     {{"result", 1},
                      {"returnResult",
                       {{"schId", 15}, {"schName", "阳光幼儿园"}, {"infoIdCode", "YG015"}, {"grade", 2},
                        {"brandName", "QVD"}, {"schProvinceName", "浙江省"}, {"schCityName", "杭州市"},
                        {"schDistinctName", "西湖区"}, {"infoIntro", nullptr}, {"unknownKey", 1}}}});
    auto scanner = open<ZbarViewController>("2:AB12");
    app.runUntilIdle();
    app.advance(0.5);

    // Unlike the account scanner, the institution lookup sends the whole text, prefix included, as
    // qCode.
    EXPECT_EQ(app.server.last("findInstitutionByQcode").form.at("qCode"), "2:AB12");
    ASSERT_TRUE(scanner->institution);
    EXPECT_EQ(scanner->institution->schId, 15);
    EXPECT_EQ(scanner->institution->infoIntro, "");
    auto card = std::dynamic_pointer_cast<InstitutionDetailsViewController>(nav->topViewController());
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->isCode);
    EXPECT_TRUE(app.ui.shows("阳光幼儿园"));
    EXPECT_TRUE(app.ui.shows("ID: YG015"));
    EXPECT_TRUE(app.ui.shows("QVD"));
    ASSERT_TRUE(app.ui.tapBack());
    app.advance(0.5);
    // Back from the institution card also lands on the plain screen, skipping the scanner.
    EXPECT_EQ(nav->topViewController(), search);
}

TEST_F(ScannerTest, CameraAccessNotYetDecidedWarnsAndReadsNothing) {
    // With access undecided the scanner shows a warning alert; granting access afterwards and
    // advancing a second still sends no lookup.
    dev::Camera::authorization().setStatus(dev::AuthorizationStatus::NotDetermined);
    auto scanner = open<SearchZabarViewController>("2:AB12");
    EXPECT_TRUE(app.ui.shows("如果无法正常拍摄，请返回上个页面重新进入"));
    app.ui.answerAlert("确定");
    dev::Camera::authorization().setStatus(dev::AuthorizationStatus::Authorized);
    app.advance(1.0);
    EXPECT_EQ(app.server.count("getAccountInfoByQCode"), 0);
}

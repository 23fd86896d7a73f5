// The web pages: the reward-points page always loads its fixed page on the points host; the
// plain page loads what its opener gives.

#include <gtest/gtest.h>

#include "Classes/AppShell/BeanWebViewController.h"
#include "Classes/AppShell/WebViewController.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Tests/Support/App/AppHarness.h"

namespace {

// Drives two web pages through the app harness: a teacher is signed in, each page is pushed onto
// the visible navigation stack, and the harness's scripted server answers its request, so the
// tests can check which address was fetched, what title loaded and where the text appears.
// kPointsPage is a server path with a leading slash. It is the key for scripted replies and
// request counts, and without that slash it is the suffix added to the server root to form the
// page address.
const char* kPointsPage = "/upload/beansNotice/appParent.html";

class WebPage : public ::testing::Test {
protected:
    void SetUp() override { app.signInAs(Role::Teacher); }
    // Pushes with animation, then drains the harness's pending work and advances it one more step,
    // so the push and the page load have both settled before the expectations run.
    void push(const std::shared_ptr<ui::ViewController>& page)
    {
        app.ui.visibleNavigationController()->pushViewController(page, true);
        app.runUntilIdle();
        app.advance(1);
    }
    AppHarness app;
};

// The page is handed a different address before it appears. The request counts show that only the
// fixed points path was fetched and elsewhere.html never was. The expected urlString is rootUrl
// plus kPointsPage without its slash, so rootUrl must end with a slash.
TEST_F(WebPage, PointsPageLoadsItsFixedAddressWhateverWasSet)
{
    app.server.reply(kPointsPage, support::ScriptedReply::text(
                                      "<html><head><title>豆豆规则</title></head><body>每日签到</body></html>",
                                      "text/html; charset=utf-8"));
    auto page = BeanWebViewController::create();
    page->setUrlString(app.server.rootUrl() + "elsewhere.html");
    push(page);

    EXPECT_EQ(page->urlString, app.server.rootUrl() + std::string(kPointsPage).substr(1));
    EXPECT_EQ(page->webView->url(), page->urlString);
    EXPECT_EQ(app.server.count(kPointsPage), 1);
    EXPECT_EQ(app.server.count("/elsewhere.html"), 0);
    EXPECT_EQ(page->webView->title(), "豆豆规则");
    EXPECT_TRUE(page->webView->scalesPageToFit);
    // The title is a label set as the navigation item's title view, not a title string. The cast
    // gives null for any other view, and the ASSERT stops the test there.
    auto title = std::dynamic_pointer_cast<ui::Label>(page->navigationItem().titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Zorbel豆说明");
    // The page covers the whole screen and shows its text, below the bars.
    EXPECT_EQ(page->webView->text(), "每日签到");
    bool shown = false;
    // Each label showing the body text must have its top, in window coordinates, at 64 or more.
    // The shown flag makes sure at least one such label exists, so the loop cannot pass on an
    // empty list.
    for (const auto& label : app.ui.findAll<ui::Label>()) {
        if (label->text() != "每日签到") continue;
        shown = true;
        EXPECT_GE(label->convertRectTo(label->bounds(), app.window().get()).y(), 64);
    }
    EXPECT_TRUE(shown);
    app.screenshot("points-page");
}

TEST_F(WebPage, PlainPageLoadsTheGivenAddressAndStaysBlankOnFailure)
{
    app.server.reply("/upload/license/reg_license.html",
                     support::ScriptedReply::text("<title>注册协议</title>", "text/html; charset=utf-8"));
    auto page = WebViewController::create();
    page->setUrlString(app.server.rootUrl() + "upload/license/reg_license.html");
    push(page);
    EXPECT_EQ(page->webView->url(), app.server.rootUrl() + "upload/license/reg_license.html");
    EXPECT_EQ(page->webView->title(), "注册协议");

    // A 404 reply gives the second page an empty title and ends its loading. No toast appears, so
    // the failure stays silent.
    app.server.reply("/upload/license/missing.html", support::ScriptedReply::status(404));
    auto missing = WebViewController::create();
    missing->setUrlString(app.server.rootUrl() + "upload/license/missing.html");
    push(missing);
    EXPECT_EQ(missing->webView->title(), "");
    EXPECT_FALSE(missing->webView->isLoading());
    EXPECT_FALSE(app.ui.toastText().has_value()) << "no message";
}

}  // namespace

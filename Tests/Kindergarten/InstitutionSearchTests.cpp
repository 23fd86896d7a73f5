// The institution search and the institution card from replies of the stand-in server: the
// record read from a reply, the rows and the card, refusals and failures, the apply button,
// the card's back button and the logo kept on the image host.

#include <gtest/gtest.h>

#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/NetWork.h"
#include "Classes/Kindergarten/FindViewController.h"
#include "Classes/Kindergarten/InstitutionDetailsViewController.h"
#include "Classes/Kindergarten/InstitutionTableViewCell.h"
#include "Tests/Kindergarten/KindergartenTestSupport.h"

using namespace kinder;

namespace {

// Builds one search record whose ID code and logo path follow the id: id 102 gives "YG102" and
// "/images/school/102.png". It also carries "unknownKey", which no record field matches, so
// reading a reply has to pass over keys it does not know.
nlohmann::json institution(int id, const std::string& name, int grade, const std::string& brand) {
    return {{"schId", id},          {"schName", name},           {"infoIdCode", "YG" + std::to_string(id)},
            {"infoLogo", "/images/school/" + std::to_string(id) + ".png"},
            {"infoIntro", name + "的介绍"}, {"grade", grade},     {"brandName", brand},
            {"schProvinceName", "广东省"}, {"schCityName", "深圳市"}, {"schDistinctName", "南山区"},
            {"unknownKey", {1, 2}}};
}

// Signs in as a manager before pushing the search. Every later request then carries that account's
// "accountId" and "accountToken" fields, which the tests compare against "300" and "token-300".
std::shared_ptr<FindViewController> openSearch(AppHarness& app) {
    app.signInAs(Role::Manager);
    return pushOnKindergartenTab(app, FindViewController::create());
}

// With an empty keyword the field is not typed into, so return sends whatever the field already
// holds; in these tests that is always empty. A failing ASSERT here returns only from this helper,
// and the calling test goes on.
void search(AppHarness& app, FindViewController& find, const std::string& keyword) {
    if (!keyword.empty()) { ASSERT_TRUE(app.ui.type(find.mySearchBar()->searchField(), keyword)); }
    ASSERT_TRUE(app.ui.pressReturn(find.mySearchBar()->searchField()));
    app.runUntilIdle();
}

}  // namespace

// Checks how a reply is turned into a record by type. A number in a text field becomes its decimal
// text, null and missing keys become empty text, and the text "3" in an integer field becomes 3.
TEST(InstitutionRecord, ReadsTheFieldsItKnowsFromAReply) {
    nlohmann::json reply = institution(101, "阳光幼儿园", 1, "QVD");
    reply["infoIdCode"] = 12345;   // a number in a text field reads as its decimal text
    reply["remark"] = nullptr;     // null: empty
    reply.erase("schCityName");    // missing: empty
    reply["appStatus"] = "3";
    const auto record = BaseModel::initContentWithDic<Institution>(reply);
    EXPECT_EQ(record.schId, 101);
    EXPECT_EQ(record.schName, "阳光幼儿园");
    EXPECT_EQ(record.infoIdCode, "12345");
    EXPECT_EQ(record.remark, "");
    EXPECT_EQ(record.schCityName, "");
    EXPECT_EQ(record.grade, 1);
    EXPECT_EQ(record.appStatus, 3);
    EXPECT_EQ(record.infoLogo, "/images/school/101.png");
}

TEST(InstitutionSearch, RowsAndTheCardFromTheReply) {
    AppHarness app;
    auto find = openSearch(app);
    EXPECT_TRUE(app.ui.shows("查询机构"));
    // The two rows differ in grade and brand: grade 1 with "QVD", and grade 3 with "ABC". This
    // lets the loop below tell which row hides its grade image and brand.
    app.server.enqueue("findInstitution", ok({institution(101, "阳光幼儿园", 1, "QVD"),
                                              institution(102, "彩虹幼儿园", 3, "ABC")}));
    search(app, *find, "幼儿园");
    // Compares the form fields in the order they were sent, so a reordering fails here as well as
    // a wrong value.
    EXPECT_EQ(fieldsOf(app.server.last("findInstitution")),
              (FieldList{{"accountId", "300"}, {"accountToken", "token-300"}, {"keyWord", "幼儿园"}}));
    ASSERT_EQ(find->dataArr().size(), 2u);
    auto rows = app.ui.findAll<InstitutionTableViewCell>();
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& row : rows) {
        // Rows are identified by their shown name, so the check does not depend on the order
        // findAll returns them in.
        const bool first = row->schName->text() == "阳光幼儿园";
        EXPECT_EQ(row->schId->text(), first ? "ID：YG101" : "ID：YG102");
        EXPECT_EQ(row->gradeImageView->isHidden(), !first);
        // The second row hides its brand although "ABC" is not empty, so the brand's visibility is
        // expected to follow the grade, like the grade image.
        EXPECT_EQ(row->brandName->isHidden(), !first);
        EXPECT_EQ(row->schCityName->text(), "深圳市");
    }
    app.screenshot("institution-search");

    // Captured before the card opens, so the comparison further down shows that opening the card
    // does not replace the delegate of the shared network object.
    const auto requestDelegate = DataManager::sharedManager().netWork->delegate();
    ASSERT_TRUE(app.ui.tap("彩虹幼儿园"));
    app.runUntilIdle();
    auto card = visible<InstitutionDetailsViewController>(app);
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->isCode);
    EXPECT_TRUE(card->hidesBottomBarWhenPushed);
    EXPECT_TRUE(app.ui.shows("详细资料"));
    // The card's ID line uses an ASCII colon and a space ("ID: "), while the rows use the
    // full-width colon ("ID：").
    EXPECT_TRUE(app.ui.shows("ID: YG102"));
    EXPECT_TRUE(app.ui.shows("彩虹幼儿园的介绍"));
    EXPECT_TRUE(card->gradeImageView()->isHidden());
    EXPECT_TRUE(card->brandNameLabel()->isHidden());
    // The older request object keeps the delegate it had (the add-friend form's replies stay there).
    EXPECT_EQ(DataManager::sharedManager().netWork->delegate(), requestDelegate);
    // The logo is fetched asynchronously, so the test runs until the image host has seen its path
    // rather than checking after a single idle pass.
    app.runUntil([&] { return app.server.count("/images/school/102.png") > 0; });
    EXPECT_GE(app.server.count("/images/school/102.png"), 1);  // the logo, from the image host

    // The apply button opens the reason field and "提交申请", once; "提交申请" sends nothing.
    ASSERT_TRUE(app.ui.tap("申请加入"));
    app.runUntilIdle();
    EXPECT_TRUE(app.ui.shows("请输入申请说明。。。"));
    EXPECT_FALSE(app.ui.shows("申请加入"));
    app.screenshot("institution-card-apply");
    // The request count is taken before "提交申请" is tapped, so an equal count afterwards proves that
    // the tap sent nothing.
    const auto before = app.server.requests().size();
    ASSERT_TRUE(app.ui.tap("提交申请"));
    app.runUntilIdle();
    EXPECT_EQ(app.server.requests().size(), before);
    ASSERT_TRUE(app.ui.tapBack());
    app.runUntilIdle();
    // Back from the card returns to the same search controller instance, not a new one.
    EXPECT_EQ(visible<FindViewController>(app), find);
}

TEST(InstitutionSearch, EmptyKeywordRefusalFailureAndEmptyResult) {
    AppHarness app;
    auto find = openSearch(app);
    app.server.enqueue("findInstitution", ok(nlohmann::json::array({institution(101, "阳光幼儿园", 2, "")})));
    search(app, *find, "");
    // An empty keyword is still sent, as the field "keyWord" with an empty value.
    EXPECT_EQ(app.server.last("findInstitution").form.at("keyWord"), "");
    EXPECT_EQ(find->dataArr().size(), 1u);

    // No reply: "网络有点问题", the rows stay.
    app.server.enqueue("findInstitution", support::ScriptedReply::status(500));
    search(app, *find, "");
    EXPECT_EQ(app.ui.toastText().value_or(""), "网络有点问题");
    EXPECT_TRUE(app.ui.shows("阳光幼儿园"));
    // Moves past the two-second toast so that the next toastText read sees the new toast and not
    // the old one.
    app.advance(2.01);

    // Refused: the list empties and its "msg" shows for two seconds.
    app.server.enqueue("findInstitution", refused("没有找到"));
    search(app, *find, "");
    EXPECT_EQ(app.ui.toastText().value_or(""), "没有找到");
    // Unlike the failure case, a refusal empties the list: its one earlier row is gone.
    EXPECT_TRUE(find->dataArr().empty());
    app.advance(2.01);

    app.server.enqueue("findInstitution", ok(nlohmann::json::array({institution(101, "阳光幼儿园", 2, "")})));
    search(app, *find, "");
    // After a one-row result, an empty array also empties the list, and it shows no toast.
    app.server.enqueue("findInstitution", ok(nlohmann::json::array()));
    search(app, *find, "");
    EXPECT_TRUE(find->dataArr().empty());
    EXPECT_FALSE(app.ui.toastText().has_value());
}

TEST(InstitutionCard, BackFromTheScannerAndALogoOffTheImageHost) {
    struct Case {
        size_t below;  // screens under the card
        bool isCode;
        size_t left;   // screens left after its back button
    };
    // A worked trace: with isCode set, back from a card above three screens leaves two, so it
    // removes the card and the screen below it. Above one screen it can only remove the card,
    // leaving one. Without isCode it removes only the card, leaving three.
    for (const Case& c : {Case{3, true, 2}, Case{1, true, 1}, Case{3, false, 3}}) {
        AppHarness app;
        app.signInAs(Role::Manager);
        // Two screens come from here; the loop below adds below − 2 more, which is one for the
        // cases with 3 and none for the case with 1.
        openSearch(app);  // the tab's root and the search
        for (size_t i = 2; i < c.below; ++i) pushOnKindergartenTab(app, FindViewController::create());
        auto nav = app.ui.visibleNavigationController();
        // Case 1 pops back to the root, so only the tab's root lies under the card.
        if (c.below == 1) nav->popToRootViewController(false);
        app.runUntilIdle();
        auto card = InstitutionDetailsViewController::create();
        auto record = institution(101, "阳光幼儿园", 1, "QVD");
        // A logo path that starts with two slashes: the checks below expect no request for it and
        // a placeholder image in the header instead.
        record["infoLogo"] = "//elsewhere.example/logo.png";
        card->institution = std::make_shared<Institution>(BaseModel::initContentWithDic<Institution>(record));
        card->isCode = c.isCode;
        pushOnKindergartenTab(app, card);
        EXPECT_FALSE(card->gradeImageView()->isHidden());
        EXPECT_FALSE(card->brandNameLabel()->isHidden());
        EXPECT_FALSE(card->headerIamgeView()->image().isNull());  // the placeholder
        for (const auto& request : app.server.requests())
            EXPECT_EQ(request.path.find("logo.png"), std::string::npos) << request.path;
        ASSERT_TRUE(app.ui.tapBack());
        app.runUntilIdle();
        EXPECT_EQ(nav->viewControllers().size(), c.left) << c.below << c.isCode;
    }
}

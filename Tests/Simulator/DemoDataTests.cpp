// The demo data of Resources/Demo: every reply is a JSON object that succeeds, carries the
// fields the screens read, and names only pictures that exist; the demo server program serves
// them, with the pictures, over HTTP.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "Classes/Other/ChineseString.h"
#include "Platform/Device/VCardReader.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Net/HttpClient.h"
#include "Tests/Support/Server/DemoReplies.h"
#include "Tests/Support/Server/DemoRequestLog.h"

using nlohmann::json;
using support::DemoReplies;

namespace {

// kHost is the host DemoReplies fills into replies. collectPictures strips it again, so whole
// addresses count as relative picture paths.
const std::filesystem::path kDemoFolder = std::filesystem::path(TOVIRA_SOURCE_DIR) / "Resources/Demo";
const std::string kHost = "http://127.0.0.1:1/";
// A Wednesday.
const std::chrono::sys_days kToday = std::chrono::year(2026) / std::chrono::June / std::chrono::day(10);

// Parses with exceptions off, so a file that is not JSON becomes a discarded value rather than a
// throw. Keys are endpoint names, some with "@field=value" variants.
std::map<std::string, json> parsedReplies() {
    std::map<std::string, json> parsed;
    for (const auto& [endpoint, text] : DemoReplies::read(kDemoFolder / "replies", kToday, kHost)) {
        parsed[endpoint] = json::parse(text, nullptr, false);
    }
    return parsed;
}

// Every text of the reply that is a relative picture path.
void collectPictures(const json& value, std::set<std::string>& paths) {
    // Strings are normalised to folder-relative paths: "/images/a.png" and kHost + "images/a.png"
    // both become "images/a.png". Other strings are ignored.
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        // Picture paths are absolute on the image host ("/images/..."), or whole addresses.
        if (text.rfind(kHost, 0) == 0) text = text.substr(kHost.size());
        if (text.rfind("/images/", 0) == 0) paths.insert(text.substr(1));
        else if (text.rfind("images/", 0) == 0) paths.insert(text);
    } else if (value.is_structured()) {
        // Recursion visits the values of objects and the elements of arrays alike.
        for (const auto& element : value) collectPictures(element, paths);
    }
}

TEST(DemoReplies, EveryFileIsASuccessfulJsonObjectWithoutStrayPlaceholders) {
    auto replies = DemoReplies::read(kDemoFolder / "replies", kToday, kHost);
    // At least 80 reply files must be found.
    ASSERT_GE(replies.size(), 80u);
    for (const auto& [endpoint, text] : replies) {
        SCOPED_TRACE(endpoint);
        json reply = json::parse(text, nullptr, false);
        ASSERT_TRUE(reply.is_object());
        // A missing result reads as 0 and fails the check.
        EXPECT_EQ(reply.value("result", 0), 1);
        EXPECT_TRUE(reply.contains("msg") && reply["msg"].is_string());
        EXPECT_TRUE(reply.contains("returnResult"));
        // Only request fields are left to fill when a request comes.
        for (size_t at = text.find("{{"); at != std::string::npos; at = text.find("{{", at + 2)) {
            EXPECT_EQ(text.compare(at, 7, "{{form:"), 0) << text.substr(at, 20);
        }
    }
}

TEST(DemoReplies, EveryPictureTheRepliesNameExists) {
    std::set<std::string> pictures;
    for (const auto& [endpoint, reply] : parsedReplies()) collectPictures(reply, pictures);
    // At least 30 distinct pictures must be named across all replies.
    EXPECT_GE(pictures.size(), 30u);
    for (const auto& path : pictures) {
        EXPECT_TRUE(std::filesystem::is_regular_file(kDemoFolder / path)) << path;
    }
}

// The fields the screens read, in the first row of a list or in the record itself.
TEST(DemoReplies, RecordsCarryTheFieldsTheScreensRead) {
    struct Case {
        std::string endpoint;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        {"teacherLogin", {"aId", "aToken", "aRongToken", "aUsername", "aNickname", "isManager", "type", "teacherId",
                          "ahImgLarge", "ahImgNormal", "aIsChanged", "aRealname", "noPassword", "thirds"}},
        {"mySchool", {"provinceId", "provinceName", "schoolList"}},
        {"queryClassList", {"claId", "claName", "claSchoolName", "cladReadingCount", "claStartDate", "claEndDate",
                            "claQCode", "teacherList", "claMeta", "currStartTime", "currEndTime", "hasCurr"}},
        {"queryAtteList", {"atteId", "atteDate", "atteResult", "stuId", "stuName", "shImgNormal"}},
        {"queryStudentList", {"stuId", "stuUnionCode", "stuName", "stuNickName", "stuBirthday", "stuSex",
                              "shImgNormal", "stuMainMobile", "bindAccountList"}},
        {"queryClassStatistics", {"distinctBind", "totalBind", "bindRate", "replyNum", "upsNumer", "interaction",
                                  "newRegClassCount", "turnInClassPersonNum", "turnOutClassPersonNum",
                                  "exitSchoolNum", "weekAttendanceBeanList"}},
        {"getApplyClassList", {"ascId", "ascStatus", "stuName", "shImgSmall", "ascCreateTime"}},
        {"schoolTeacherList", {"aId", "sfName", "aNickname", "aRealname", "atlOpenId", "type"}},
        {"getGradeList", {"gradeId", "gradeName"}},
        {"getTermList", {"termId", "termName"}},
        {"myInstitution", {"schId", "schName", "schProvinceId", "schType"}},
        {"getAccountQCode", {"accountUnionCode"}},
        {"getAccountInfoByQCode", {"aId", "aNickname", "aUsername", "ahImgNormal"}},
        {"findInstitutionByQcode", {"schId", "schName", "infoLogo", "infoIdCode", "infoIntro", "grade", "brandName"}},
        {"queryMessageList", {"cmId", "cmTitle", "cmCreateTime", "cmeContent", "aId", "aNickname", "ahImgNormal",
                              "replyList", "picList"}},
        {"getRecipe", {"arId", "start_date", "end_date", "img"}},
        {"queryMyFriendApply", {"afaStatus", "afaApplyUserId", "ahImgNormal", "aNickname", "afaCreateTime"}},
        {"queryAccountGroupList", {"gId", "gGroupName", "ahImgNormal"}},
        {"queryMyFollowList", {"aId", "aNickname", "aUsername", "ahImgNormal", "aUnionCode", "asRelation"}},
        {"queryGroupMemberList", {"aId", "aNickname", "aUsername", "ahImgNormal", "aUnionCode", "asRelation"}},
        {"findAccount", {"aId", "aNickname", "aUsername", "ahImgNormal"}},
        {"mobileContacts", {"number", "isRegist", "isFriend", "numberAccountId"}},
        {"locationList", {"provId", "provName", "cityList"}},
        {"getAccountInfo", {"allBeans", "levelName", "nextLevelName", "distanceNextLevel", "levelNumber",
                            "isManager", "type", "schoolId", "teacherId"}},
        {"checkIn", {"isTodayCheckIn", "todayGetBeans", "tomorrowCanGet", "continuousNumber", "allBeans",
                     "checkInList"}},
        {"rankingList", {"schoolName", "teacherSortList"}},
    };
    auto replies = parsedReplies();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endpoint);
        ASSERT_TRUE(replies.count(c.endpoint));
        // List replies are checked on their first row, and object replies on themselves. An empty
        // list fails, because there is no row to check.
        json record = replies[c.endpoint]["returnResult"];
        if (record.is_array()) {
            ASSERT_FALSE(record.empty());
            record = record[0];
        }
        for (const auto& key : c.keys) EXPECT_TRUE(record.contains(key)) << key;
    }
}

// The demo address book: a dozen people, one with two numbers and one with none, and every
// number the contacts reply knows belongs to one of them (some registered, some friends).
TEST(DemoReplies, AddressBookHoldsThePeopleTheContactsReplyKnows) {
    // Numbers are stored without hyphens so they can match the numbers in the contacts reply.
    const auto people = dev::VCardReader::readFile((kDemoFolder / "contacts.vcf").string());
    EXPECT_GE(people.size(), 12u);
    std::set<std::string> numbers;
    int twoNumbers = 0, noNumber = 0;
    for (const auto& person : people) {
        EXPECT_FALSE(person.compositeName().empty());
        // Each comparison adds 1 or 0 to its count.
        twoNumbers += person.phoneNumbers.size() == 2;
        noNumber += person.phoneNumbers.empty();
        for (const auto& number : person.phoneNumbers) numbers.insert(fnd::text::replaceAll(number.value, "-", ""));
    }
    EXPECT_EQ(twoNumbers, 1);
    EXPECT_EQ(noNumber, 1);
    int friends = 0;
    const json contacts = parsedReplies()["mobileContacts"]["returnResult"];
    for (const auto& row : contacts) {
        EXPECT_TRUE(numbers.count(row["number"].get<std::string>())) << row["number"];
        // A row without isFriend counts as not a friend.
        friends += row.value("isFriend", 0);
    }
    EXPECT_GT(friends, 0);
}

TEST(DemoReplies, StatisticsCoverTheWeekOfTodayAndTheAttendanceIsToday) {
    auto replies = parsedReplies();
    // The week runs Monday to Sunday around kToday. Sunday has no lesson, so its registered count
    // is null.
    const json& week = replies["queryClassStatistics"]["returnResult"]["weekAttendanceBeanList"];
    ASSERT_EQ(week.size(), 7u);
    EXPECT_EQ(week[0]["regcCurrDate"], "2026-06-08");  // Monday
    EXPECT_EQ(week[6]["regcCurrDate"], "2026-06-14");  // Sunday
    EXPECT_TRUE(week[6]["regPersonCount"].is_null());
    EXPECT_EQ(replies["queryAtteList"]["returnResult"][0]["atteDate"], "2026-06-10");
    // The recipe picture is a whole address built on kHost, not a relative path.
    EXPECT_EQ(replies["getRecipe"]["returnResult"]["img"], kHost + "images/recipe/week.png");
}

// One account per role, each login answered by its user name with a messaging token of its own
// account id (tools/run puts every token into the broker's password file), its personal-tab reply
// saying the same role, and a pupil with more parents than the details show at first.
TEST(DemoReplies, EveryRoleHasAnAccountOfItsOwn) {
    // Only login endpoints are checked. The plain one is the default login, and the variants are
    // keyed by user name.
    auto replies = parsedReplies();
    std::set<std::string> roles;
    for (const auto& [endpoint, reply] : replies) {
        if (endpoint.rfind("teacherLogin", 0) != 0) continue;
        SCOPED_TRACE(endpoint);
        const json& account = reply["returnResult"];
        const std::string id = std::to_string(account.value("aId", 0));
        // The messaging token must begin with the account id and a dot; for example, id 1001
        // requires "1001.".
        EXPECT_EQ(account.value("aRongToken", "").rfind(id + ".", 0), 0u);
        if (endpoint != "teacherLogin") {
            EXPECT_EQ(endpoint, "teacherLogin@username=" + account.value("aUsername", ""));
            ASSERT_TRUE(replies.count("getAccountInfo@accountId=" + id));
            const json& info = replies["getAccountInfo@accountId=" + id]["returnResult"];
            EXPECT_EQ(info["isManager"], account["isManager"]);
            EXPECT_EQ(info["type"], account["type"]);
            EXPECT_TRUE(replies.count("getAccountQCode@accountId=" + id));
        }
        // isManager 1 with type 3 is "manager and teacher", and isManager 1 with any other type is
        // "manager". Otherwise type 2 is "administrator", type 3 is "teacher", and anything else
        // is "none". Since the set must equal all five, every role has at least one login.
        const int type = account["type"].is_number() ? account["type"].get<int>() : 0;
        if (account.value("isManager", 0) == 1) roles.insert(type == 3 ? "manager and teacher" : "manager");
        else if (type == 2) roles.insert("administrator");
        else if (type == 3) roles.insert("teacher");
        else roles.insert("none");
    }
    EXPECT_EQ(roles, (std::set<std::string>{"manager and teacher", "manager", "administrator", "teacher", "none"}));
    EXPECT_TRUE(replies.count("queryClassList@teacherId=43"));

    // At least one pupil has more than three bound accounts.
    size_t mostParents = 0;
    for (const auto& pupil : replies["queryStudentList"]["returnResult"])
        mostParents = std::max(mostParents, pupil["bindAccountList"].size());
    EXPECT_GT(mostParents, 3u);
}

TEST(DemoReplies, DatesAcrossMonthAndYearEnds) {
    using namespace std::chrono;
    // Filling for Friday 2027-01-01: day-1 gives 2026-12-31, monday gives that week's Monday
    // 2026-12-28, monday+6 gives 2027-01-03, and day+31 gives 2027-02-01.
    sys_days newYear = year(2027) / January / day(1);  // a Friday
    EXPECT_EQ(DemoReplies::fill("{{day-1}} {{monday}} {{monday+6}} {{day+31}}", newYear, kHost),
              "2026-12-31 2026-12-28 2027-01-03 2027-02-01");
    // Unknown markers such as {{day-x}} and {{week}} are left as written, while {{host}} becomes
    // kHost.
    EXPECT_EQ(DemoReplies::fill("{{day-x}} {{week}} {{host}}", newYear, kHost), "{{day-x}} {{week}} " + kHost);
}

// The album and the notices are lists of their own type; replies belong to their message, and
// one album entry fills the whole photo grid.
TEST(DemoReplies, AlbumAndNoticesDiffer) {
    auto replies = parsedReplies();
    size_t mostPhotos = 0;
    // Type 2 is the album and type 3 the notices. Every row must carry its own list's type.
    for (int type : {2, 3}) {
        SCOPED_TRACE(type);
        const json& rows = replies["queryMessageList@type=" + std::to_string(type)]["returnResult"];
        ASSERT_GE(rows.size(), 4u);
        std::set<std::string> ids;
        for (const auto& row : rows) {
            EXPECT_EQ(row["cmType"], type);
            // insert() returns false on a repeated id, which fails the check.
            EXPECT_TRUE(ids.insert(row["cmId"].get<std::string>()).second);
            for (const auto& reply : row["replyList"]) EXPECT_EQ(reply["cmcMessageId"], row["cmId"]);
            if (type == 2) mostPhotos = std::max(mostPhotos, row["picList"].size());
        }
    }
    // The largest album entry has exactly nine photos.
    EXPECT_EQ(mostPhotos, 9u);
}

TEST(DemoRequestLog, TokensAndPasswordsAreNeverWritten) {
    support::RecordedRequest request;
    request.method = "POST";
    request.path = "/jx/api/modifyPassword";
    request.form.add("accountId", "1001");
    request.form.add("accountToken", "tok-123");
    request.form.add("oldPassword", "old-pw");
    request.form.add("passwordCheck", "new-pw");
    request.query.add("aToken", "tok-456");
    // The log line keeps the account id but holds none of the token or password values, whether
    // they were sent in the form or in the query.
    std::string line = support::demoLogLine(request);
    EXPECT_NE(line.find("accountId=1001"), std::string::npos);
    for (const char* secret : {"tok-123", "tok-456", "old-pw", "new-pw"}) {
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

// The demo server program on a free port, its stderr in a file.
class DemoServerProcess {
public:
    // Forks the demo server with "0" as its port and the demo folder. The child's stdout goes into
    // the pipe and its stderr into the log file. The parent reads the first line, "PORT n", to
    // learn the port. If the pipe or the exec fails, port_ stays 0, which the test asserts
    // against.
    explicit DemoServerProcess(const std::filesystem::path& logFile) {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            std::FILE* log = std::fopen(logFile.c_str(), "w");
            if (log) ::dup2(::fileno(log), STDERR_FILENO);
            ::close(out[0]);
            ::execl(TOVIRA_DEMO_SERVER, TOVIRA_DEMO_SERVER, "0", kDemoFolder.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        std::FILE* stream = ::fdopen(out[0], "r");
        char line[64] = {};
        // Blocks until the server prints its port, so requests are only made once the server is
        // listening.
        if (stream && std::fgets(line, sizeof line, stream)) std::sscanf(line, "PORT %d", &port_);
        if (stream) std::fclose(stream);
    }
    // SIGTERM followed by a blocking wait, so the server is gone before the test's log file is
    // read or removed.
    ~DemoServerProcess() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + "/" + path; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

class DemoServerTest : public ::testing::Test {
protected:
    // The main run loop is reset before and after each test, so callbacks left by one test never
    // run in another.
    void SetUp() override { fnd::RunLoop::main().reset(); }
    void TearDown() override {
        fnd::RunLoop::main().reset();
        std::filesystem::remove(logFile);
    }

    // A form POST (multipart with `files`), or a GET of the fields when `post` is false.
    net::Response fetch(const std::string& url, const net::FormFields& fields, bool post = true,
                        const std::vector<net::FilePart>& files = {}) {
        // The callback stores the result. The main loop then runs until idle with a limit of 20,
        // and any failure is recorded and answered with an empty Response.
        std::optional<net::Result> got;
        auto done = [&](const net::Result& result) { got = result; };
        if (!post) {
            net::HttpClient::shared().get(url, fields, done);
        } else if (files.empty()) {
            net::HttpClient::shared().postForm(url, fields, done);
        } else {
            net::HttpClient::shared().postMultipart(url, fields, files, done);
        }
        EXPECT_TRUE(fnd::RunLoop::main().runUntilIdle(20));
        EXPECT_TRUE(got && got->ok()) << url;
        return got && got->ok() ? got->response : net::Response{};
    }

    std::string log() const {
        std::ifstream in(logFile);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The process id in the name keeps test processes that run at the same time from sharing a
    // log.
    std::filesystem::path logFile =
        std::filesystem::temp_directory_path() / ("tovira-demo-server-" + std::to_string(::getpid()) + ".log");
};

TEST_F(DemoServerTest, ServesRepliesPicturesAndTheFallback) {
    DemoServerProcess server(logFile);
    ASSERT_GT(server.port(), 0);

    // The token is a marker string that must not show up in the server's log at the end.
    net::Response list = fetch(server.url("jx/api/queryAtteList"),
                               {{"accountId", 1001}, {"accountToken", "demo-secret"}, {"classId", 201}});
    json reply = json::parse(list.body, nullptr, false);
    ASSERT_TRUE(reply.is_object());
    EXPECT_EQ(reply["result"], 1);
    ASSERT_FALSE(reply["returnResult"].empty());
    // The photo path from the reply is used directly as a path on the same server.
    std::string photo = reply["returnResult"][0]["shImgNormal"];

    net::Response picture = fetch(server.url(photo), {}, false);
    EXPECT_EQ(picture.status, 200);
    gfx::Image image = gfx::Image::fromData(std::vector<uint8_t>(picture.body.begin(), picture.body.end()));
    EXPECT_GT(image.pixelWidth(), 0);

    json unknown = json::parse(fetch(server.url("jx/api/noSuchEndpoint"), {{"a", 1}}).body, nullptr, false);
    // An endpoint without a file gets the fallback reply.
    EXPECT_EQ(unknown, DemoReplies::fallbackReply());

    // Recipe calls use the query-string path, and the picture address is filled with the server's
    // own host.
    json recipe = json::parse(fetch(server.url("video/pwlqa/index.php?m=Api&c=Recipe&a=getRecipe"), {}).body);
    EXPECT_EQ(recipe["returnResult"]["img"], server.url("images/recipe/week.png"));

    // A reply that names the request's own fields: the chat send's "extra", a reply's message.
    json sent = json::parse(fetch(server.url("jx/api/sendMessage"), {{"extra", "2026-06-10 08:00:00 +0000"}}).body);
    EXPECT_EQ(sent["returnResult"]["extra"], "2026-06-10 08:00:00 +0000");
    json answered = json::parse(
        fetch(server.url("jx/api/replyMessage"), {{"messageId", "8004"}, {"content", "好的\"谢谢\""}}).body);
    EXPECT_EQ(answered["returnResult"]["cmcMessageId"], "8004");
    EXPECT_EQ(answered["returnResult"]["cmcContent"], "好的\"谢谢\"");

    std::string written = log();
    EXPECT_NE(written.find("POST /jx/api/queryAtteList"), std::string::npos) << written;
    EXPECT_EQ(written.find("demo-secret"), std::string::npos) << written;
}

TEST_F(DemoServerTest, AReplyCanDependOnTheRequestsFields) {
    // A temporary folder of minimal reply files whose msg tells which file answered.
    char name[] = "/tmp/tovira-demo-variants-XXXXXX";
    ASSERT_TRUE(::mkdtemp(name));
    std::filesystem::path folder = name;
    auto write = [&](const std::string& file, const std::string& msg) {
        std::ofstream(folder / file) << R"({"result":1,"msg":")" << msg << R"(","returnResult":[]})";
    };
    write("ping.json", "plain");
    write("ping@who=b.json", "b");
    // A file named "endpoint@field=value…" answers only when every named field matches the
    // request; otherwise the plain file answers. For example, who=a with day=2 gets "plain".
    // "only" has no plain file, so an unmatched request gets the fallback, whose msg is 成功. All
    // four files are installed.
    write("ping@who=a@day=1.json", "a on day 1");
    write("only@x=1.json", "x is 1");
    support::ApiServer server;
    EXPECT_EQ(DemoReplies::install(server, folder, kToday), 4);

    struct Case {
        std::string endpoint;
        net::FormFields fields;
        std::string msg;
    };
    for (const Case& c : {Case{"ping", {{"who", "a"}, {"day", "1"}}, "a on day 1"},
                          Case{"ping", {{"who", "a"}, {"day", "2"}}, "plain"},
                          Case{"ping", {{"who", "b"}}, "b"},
                          Case{"ping", {}, "plain"},
                          Case{"only", {{"x", "1"}}, "x is 1"},
                          Case{"only", {{"x", "2"}}, "成功"}}) {
        json reply = json::parse(fetch(server.apiBase() + c.endpoint, c.fields).body, nullptr, false);
        EXPECT_EQ(reply.value("msg", ""), c.msg) << c.endpoint;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace

// The demo run keeps what the app sends: every write succeeds, and the read a person makes next
// shows it where it did not before. A new run starts from the files again.
class DemoRun : public DemoServerTest {
protected:
    // One request: its endpoint, its form fields, and any files, which make it a multipart post.
    struct Call {
        std::string endpoint;
        net::FormFields fields;
        std::vector<net::FilePart> files = {};
    };
    struct Case {
        std::string what;
        std::vector<Call> writes;
        Call read;
        std::function<bool(json read)> shows;  // by value: reading a missing row gives null
    };

    void SetUp() override {
        DemoServerTest::SetUp();
        // Each test starts from a run built fresh from the files.
        server = startRun();
    }

    // The server is rooted at the demo folder so it can also serve pictures. keepWrites makes
    // writes change later reads within this server only.
    static std::unique_ptr<support::ApiServer> startRun() {
        auto run = std::make_unique<support::ApiServer>(kDemoFolder);
        DemoReplies::install(*run, kDemoFolder / "replies", kToday, /*keepWrites=*/true);
        return run;
    }

    // Recipe actions take the query-string path. Every other endpoint goes under the API base.
    static std::string urlOf(const support::ApiServer& run, const std::string& endpoint) {
        for (const char* action : {"getRecipe", "addRecipe", "delRecipe"})
            if (endpoint == action) return run.rootUrl() + "video/pwlqa/index.php?m=Api&c=Recipe&a=" + endpoint;
        return run.apiBase() + endpoint;
    }

    // The reply as JSON; null when the request failed or the body is no JSON.
    json call(const Call& c, support::ApiServer* run = nullptr) {
        run = run ? run : server.get();
        net::FormFields fields = c.fields;
        // accountId defaults to 1001 unless the call gives its own.
        fields.set("accountId", fields.find("accountId") ? *fields.find("accountId") : "1001");
        json reply = json::parse(fetch(urlOf(*run, c.endpoint), fields, true, c.files).body, nullptr, false);
        // A failed request or a body that is not JSON becomes null, so the shows test sees null
        // rather than a discarded value.
        return reply.is_discarded() ? json() : reply;
    }

    // A demo photo's bytes, sent under the given field name with a fixed file name and PNG type.
    static net::FilePart picture(const std::string& field) {
        std::ifstream in(kDemoFolder / "images/album/park1.png", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return {field, "1001_0_0.png", "image/png", bytes};
    }

    // Returns the first row whose key equals the value by JSON equality, so the number 5005 does
    // not match the string "5005". Returns null when there is no match or when rows is not an
    // array.
    static json rowWith(const json& rows, const std::string& key, const json& value) {
        if (rows.is_array())
            for (const auto& row : rows)
                if (row.contains(key) && row[key] == value) return row;
        return nullptr;
    }

    // Looks in every province's schoolList for a school with that key and value.
    static bool listsSchool(const json& mySchool, const std::string& key, const json& value) {
        for (const auto& province : mySchool["returnResult"])
            if (!rowWith(province["schoolList"], key, value).is_null()) return true;
        return false;
    }

    std::unique_ptr<support::ApiServer> server;
};

TEST_F(DemoRun, EachWriteShowsInTheReadThatFollows) {
    const Call notices{"queryMessageList", {{"classId", 202}, {"type", 3}}};
    const Call attendance{"queryAtteList", {{"classId", 201}, {"startDate", "2026-06-10"}}};
    const Call teachers{"schoolTeacherList", {{"schoolId", 101}}};
    const Call friends{"queryMyFollowList", {}};
    const Call schools{"mySchool", {}};
    const Call recipeOfToday{"getRecipe", {{"meal_date", "2026-6-10"}, {"schoolId", 101}}};
    const std::vector<Case> cases = {
        {"a notice with a photo goes to the top of its class's list, not another's, nor the album",
         {{"addMessage", {{"classId", 203}, {"type", 3}, {"range", 1}, {"title", "大一班的"}, {"content", "x"}}},
          {"addMessage", {{"classId", 202}, {"type", 2}, {"range", 1}, {"title", "相册的"}, {"content", "x"}}},
          {"addMessage", {{"classId", 202}, {"type", 3}, {"range", 1}, {"title", "运动会"}, {"content", "九点集合"}},
           {picture("files0")}}},
         notices,
         [](json r) {
             // The new notice with one photo is on top, carrying the defaulted account's id and
             // nickname. The type-3 notice for class 203 and class 202's album post are not in the
             // list.
             json first = r["returnResult"][0];
             return first["cmTitle"] == "运动会" && first["aNickname"] == "梅子老师" && first["aId"] == 1001 &&
                    first["picList"].size() == 1 && rowWith(r["returnResult"], "cmTitle", "大一班的").is_null() &&
                    rowWith(r["returnResult"], "cmTitle", "相册的").is_null();
         }},
        {"a reply goes under its message",
         {{"replyMessage", {{"messageId", "8204"}, {"content", "收到"}}}},
         notices,
         [](json r) {
             // The new reply is the last one under message 8204, with the creator id as the string
             // "1001".
             json replies = rowWith(r["returnResult"], "cmId", "8204")["replyList"];
             return replies.back()["cmcContent"] == "收到" && replies.back()["cmcCreatorId"] == "1001";
         }},
        {"a deleted notice stays deleted",
         {{"deleteMessage", {{"messageId", "8204"}}}},
         notices,
         [](json r) { return rowWith(r["returnResult"], "cmId", "8204").is_null(); }},
        {"sent marks are the day's attendance",
         {{"atteNotice", {{"classId", 201}, {"atteIds", "5005,5003"}, {"atteResults", "1,1"}}}},
         attendance,
         [](json r) {
             // Both marked rows read as present after the write.
             return rowWith(r["returnResult"], "atteId", 5005)["atteResult"] == 1 &&
                    rowWith(r["returnResult"], "atteId", 5003)["atteResult"] == 1;
         }},
        {"sent marks count in today's statistics",
         {{"atteNotice", {{"classId", 201}, {"atteIds", "5005,5007"}, {"atteResults", "1,1"}}}},
         {"queryClassStatistics", {{"classId", 201}, {"date", "2026-06-10"}}},
         [](json r) {
             // After marking 5005 and 5007 present, today's entry must read 8 present of 12
             // registered.
             const json& today = rowWith(r["returnResult"]["weekAttendanceBeanList"], "regcCurrDate", "2026-06-10");
             return today["punctualAttendCount"] == 8 && today["regPersonCount"] == 12;
         }},
        {"a created class is in its kindergarten's list, without pupils",
         {{"addClass", {{"schoolId", 101}, {"gradeId", 2}, {"termId", 1}, {"teacherAccountId", 1002},
                        {"personCount", 25}, {"className", "小三班"}, {"startDate", "2026-09-01"},
                        {"endDate", "2027-01-15"}, {"curriculum[0].currDate", "2026-09-01"}}}},
         {"queryClassList", {{"schoolId", 101}}},
         [](json r) {
             // The new class's school name, grade name and teacher name are all filled in from the
             // ids sent, and it starts with no pupils.
             const json& created = rowWith(r["returnResult"], "claName", "小三班");
             return created.is_object() && created["claSchoolName"] == "阳光幼儿园" && created["claMeta"] == "小班" &&
                    created["teacherList"][0]["sfName"] == "王芳" && created["cladReadingCount"] == 0;
         }},
        {"an agreed pupil is no longer waiting",
         {{"getApplyClassList", {{"classId", 201}}}, {"agreeApplyClass", {{"applyId", 7001}}}},
         {"getApplyClassList", {{"classId", 201}}},
         [](json r) { return rowWith(r["returnResult"], "ascId", 7001)["ascStatus"] == 1; }},
        {"an agreed pupil joins the roster",
         {{"getApplyClassList", {{"classId", 201}}}, {"agreeApplyClass", {{"applyId", 7001}}}},
         {"queryStudentList", {{"classId", 201}}},
         [](json r) { return r["returnResult"].size() == 13 && r["returnResult"][12]["stuName"] == "郑小雨"; }},
        {"a refused pupil is no longer waiting and stays out",
         {{"getApplyClassList", {{"classId", 201}}}, {"refuseApplyClass", {{"applyId", 7002}}}},
         {"getApplyClassList", {{"classId", 201}}},
         [](json r) { return rowWith(r["returnResult"], "ascId", 7002)["ascStatus"] == 2; }},
        {"an uploaded recipe shows for its days",
         {{"addRecipe", {{"schoolId", 101}, {"start_date", "2026-06-08"}, {"end_date", "2026-06-12"}}, {picture("img")}}},
         recipeOfToday,
         [](json r) { return r["returnResult"].value("img", "").find("/uploads/recipes/") != std::string::npos; }},
        {"a deleted recipe is gone",
         {{"delRecipe", {{"arId", 9001}}}},
         recipeOfToday,
         [](json r) { return r["returnResult"].empty(); }},
        {"a teacher made administrator",
         {{"setTeacherToEmployee", {{"schoolId", 101}, {"teacherAccountId", 1003}}}},
         teachers,
         [](json r) { return rowWith(r["returnResult"], "aId", 1003)["type"] == 2; }},
        {"an administrator made teacher again",
         {{"schoolTeacherList", {{"schoolId", 101}}}, {"cancelEmployeeToTeacher", {{"teacherAccountId", 1002}}}},
         teachers,
         [](json r) { return rowWith(r["returnResult"], "aId", 1002)["type"] == 3; }},
        {"a removed teacher is gone",
         {{"deleteTeacher", {{"teacherAccountId", 1005}}}},
         teachers,
         [](json r) { return rowWith(r["returnResult"], "aId", 1005).is_null(); }},
        {"an invited teacher is listed",
         {{"inviteTeacher", {{"schoolId", 101}, {"phoneNumbers", "13700001111,13800138001"}}}},
         teachers,
         [](json r) {
             // The invited number is listed, and the whole list then holds seven teachers.
             return !rowWith(r["returnResult"], "atlOpenId", "13700001111").is_null() && r["returnResult"].size() == 7;
         }},
        {"an invited manager is listed",
         {{"inviteManager", {{"phoneNumbers", "13800138003"}}}},
         {"managerList", {}},
         [](json r) { return rowWith(r["returnResult"], "aNickname", "静静老师").is_object(); }},
        {"an agreed friend request makes a friend",
         {{"sendFriendApply", {{"friendId", 2005}, {"operation", "op2"}, {"content", "同意小伙伴"}}}},
         friends,
         [](json r) { return rowWith(r["returnResult"], "aNickname", "桐桐奶奶").is_object(); }},
        {"an answered friend request shows its answer",
         {{"sendFriendApply", {{"friendId", 2005}, {"operation", "op2"}, {"content", "拒绝小伙伴"}}}},
         {"queryMyFriendApply", {}},
         [](json r) { return rowWith(r["returnResult"], "afaApplyUserId", 2005)["afaStatus"] == 2; }},
        {"an ended friendship leaves the friends list",
         {{"managerFriendShip", {{"friendId", 1002}, {"operate", 1}}}},
         friends,
         [](json r) { return rowWith(r["returnResult"], "aId", 1002).is_null(); }},
        {"an ended friendship shows in the phone contacts",
         {{"managerFriendShip", {{"friendId", 1002}, {"operate", 1}}}},
         {"mobileContacts", {{"phoneNumbers", " ,13800138001"}}},
         [](json r) { return rowWith(r["returnResult"], "number", "13800138001")["isFriend"] == 0; }},
        {"the sign-in marks today",
         {{"checkIn", {{"clientType", 2}}}},
         {"checkInResult", {{"clientType", 2}}},
         [](json r) { return r["returnResult"]["isTodayCheckIn"] == 1; }},
        {"the sign-in adds its points",
         {{"checkIn", {{"clientType", 2}}}},
         {"getAccountInfo", {}},
         [](json r) { return r["returnResult"]["allBeans"] == 1265; }},
        {"a second sign-in of the day finds it done",
         {{"checkIn", {{"clientType", 2}}}},
         {"checkIn", {{"clientType", 2}}},
         [](json r) { return r["returnResult"]["isTodayCheckIn"] == 1 && r["returnResult"]["allBeans"] == 1265; }},
        {"a kindergarten renamed",
         {{"updateSchool", {{"schoolId", 102}, {"schoolName", "彩虹幼儿园总园"}}}},
         schools,
         [](json r) { return listsSchool(r, "schName", "彩虹幼儿园总园"); }},
        {"a kindergarten moved and retyped",
         {{"updateSchool", {{"schoolId", 103}, {"provinceId", 11}, {"cityId", 1101}, {"distinctId", 110108}}},
          {"updateSchool", {{"schoolId", 103}, {"schoolType", 1}}}},
         schools,
         [](json r) {
             // After both writes, kindergarten 103 is listed under 北京市 with its district name and
             // type 1, and province 43 has dropped out of the list.
             const json& beijing = rowWith(r["returnResult"], "provinceName", "北京市");
             // 小太阳幼儿园 was the only kindergarten in 湖南省.
             return beijing.is_object() && beijing["schoolList"][0]["schDistinctName"] == "海淀区" &&
                    beijing["schoolList"][0]["schType"] == 1 && rowWith(r["returnResult"], "provinceId", 43).is_null();
         }},
        {"a created kindergarten is the manager's",
         {{"addSchool", {{"provinceId", 44}, {"cityId", 4403}, {"distinctId", 440306}, {"schoolName", "彩虹二园"},
                         {"schoolType", 2}}}},
         schools,
         [](json r) { return listsSchool(r, "schName", "彩虹二园"); }},
    };
    // Each case gets a fresh run. First the read must not show the result, which proves the write
    // causes it. Then each write must succeed, and finally the read must show it. Restarting keeps
    // cases apart; for example, message 8204 is deleted in one case but still there in the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server = startRun();
        EXPECT_FALSE(c.shows(call(c.read))) << "before the write";
        for (const auto& write : c.writes) EXPECT_EQ(call(write)["result"], 1) << write.endpoint;
        EXPECT_TRUE(c.shows(call(c.read))) << call(c.read).dump();
    }
}

TEST_F(DemoRun, RefusesWhatCannotBeDoneAndKeepsOnlyWhatMakesSense) {
    struct Refusal {
        Call write;
        std::string msg;
    };
    // The waiting list is read before agreeing, as the agree cases above also do.
    call({"getApplyClassList", {{"classId", 201}}});
    EXPECT_EQ(call({"agreeApplyClass", {{"applyId", 7001}}})["result"], 1);
    // Each of these writes is refused with its msg: an agree on a request already answered in this
    // run, requests already answered in the files or unknown, an unknown school, a city outside
    // the province, a new school without its address, and a recipe without a picture.
    for (const auto& r : {Refusal{{"agreeApplyClass", {{"applyId", 7001}}}, "该申请已处理"},  // answered in this run
                          Refusal{{"refuseApplyClass", {{"applyId", 7003}}}, "该申请已处理"},  // agreed in the files
                          Refusal{{"agreeApplyClass", {{"applyId", 1}}}, "该申请已处理"},
                          Refusal{{"updateSchool", {{"schoolId", 999}, {"schoolName", "x"}}}, "没有这个园所"},
                          Refusal{{"updateSchool", {{"schoolId", 101}, {"provinceId", 44}, {"cityId", 1101}}}, "请选择园所地址"},
                          Refusal{{"addSchool", {{"provinceId", 44}, {"schoolName", "x"}}}, "请先完善信息"},
                          Refusal{{"addRecipe", {{"schoolId", 101}, {"start_date", "2026-06-08"}, {"end_date", "2026-06-12"}}},
                                  "请选择日期和图片"}}) {
        json reply = call(r.write);
        EXPECT_EQ(reply["result"], 0) << r.write.endpoint;
        EXPECT_EQ(reply["msg"], r.msg) << r.write.endpoint;
    }
    // The refused second agree does not add request 7001's pupil again, so the roster still holds
    // 13.
    EXPECT_EQ(call({"queryStudentList", {{"classId", 201}}})["returnResult"].size(), 13u) << "the pupil joined once";

    // Marks without a result, or with another value than present or absent, change nothing.
    call({"atteNotice", {{"classId", 201}, {"atteIds", "5005,5007,5010"}, {"atteResults", "1,3"}}});
    json rows = call({"queryAtteList", {{"classId", 201}}})["returnResult"];
    EXPECT_EQ(rowWith(rows, "atteId", 5005)["atteResult"], 1);
    EXPECT_EQ(rowWith(rows, "atteId", 5007)["atteResult"], 0);
    EXPECT_EQ(rowWith(rows, "atteId", 5010)["atteResult"], 0);

    // Loading older entries gives only those created before the last one shown.
    json older = call({"queryMessageList", {{"classId", 201}, {"type", 3}, {"startTime", "2026-06-09 08:05:00"}}});
    ASSERT_FALSE(older["returnResult"].empty());
    for (const auto& message : older["returnResult"]) EXPECT_LT(message["cmCreateTime"], "2026-06-09 08:05:00");
}

TEST_F(DemoRun, PostedPhotosAreOnTheImageHostAndANewRunStartsFromTheFiles) {
    const net::FilePart photo = picture("files0");
    // range 2 with reader ids makes the post list those ids as its readers, each as a stuId
    // string.
    call({"addMessage", {{"classId", 201}, {"type", 2}, {"range", 2}, {"readerIds", "3001,3002"}, {"title", "秋游"},
                         {"content", "照片"}},
          {photo}});
    json posted = call({"queryMessageList", {{"classId", 201}, {"type", 2}}})["returnResult"][0];
    EXPECT_EQ(posted["cmTitle"], "秋游");
    EXPECT_EQ(posted["readerList"], json::parse(R"([{"stuId":"3001"},{"stuId":"3002"}])"));
    const std::string path = posted["picList"][0]["cmpUrlOriginal"];
    // The stored path starts with "/", which is dropped before it is joined to the root address.
    // The bytes served back match the upload.
    net::Response served = fetch(server->rootUrl() + path.substr(1), {}, false);
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.body, std::string(photo.bytes.begin(), photo.bytes.end()));

    // A second run built from the files has the file's number of album posts, a different first
    // post, and answers 404 for the uploaded photo.
    auto nextRun = startRun();
    json fresh = call({"queryMessageList", {{"classId", 201}, {"type", 2}}}, nextRun.get());
    EXPECT_EQ(fresh["returnResult"].size(), parsedReplies()["queryMessageList@type=2"]["returnResult"].size());
    EXPECT_NE(fresh["returnResult"][0]["cmTitle"], "秋游");
    EXPECT_EQ(fetch(nextRun->rootUrl() + path.substr(1), {}, false).status, 404);
}

// The phone-contacts screen sections its registered contacts in the order the reply lists
// their numbers, as a server would list them: A to Z (and "#" last, which the screen adds).
TEST(DemoReplies, PhoneContactsComeInTheOrderOfTheirSections) {
    // Maps each hyphen-free number to its person's name. The section keys of the registered rows,
    // taken in the reply's order, must already be sorted.
    std::map<std::string, std::string> nameOfNumber;
    for (const auto& person : dev::VCardReader::readFile((kDemoFolder / "contacts.vcf").string()))
        for (const auto& number : person.phoneNumbers)
            nameOfNumber[fnd::text::replaceAll(number.value, "-", "")] = person.compositeName();
    std::vector<std::string> sections;
    const json rows = parsedReplies()["mobileContacts"]["returnResult"];
    for (const auto& row : rows) {
        if (row.value("isRegist", 0) != 1) continue;
        const std::string name = nameOfNumber[row["number"].get<std::string>()];
        sections.push_back(ChineseString::sectionKey(ChineseString::pinyinKey(name)));
    }
    ASSERT_GE(sections.size(), 5u);
    EXPECT_TRUE(std::is_sorted(sections.begin(), sections.end())) << ::testing::PrintToString(sections);
}

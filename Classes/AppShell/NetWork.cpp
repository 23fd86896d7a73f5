/*
 * Turns each server operation into a NetWorkRequest (address, method, fields, tag, optional file
 * parts and time-out) and hands it to start. start either replays a stored reply or sends the
 * request through the shared HTTP client. Every outcome ends in finish or fail. finish parses the
 * body as a JSON object, stores it for cache-marked requests, and passes it to the current
 * delegate; fail passes the error instead. Callbacks hold this object weakly, so a reply that
 * arrives after it is destroyed is dropped. Signed-in operations add the stored account id and
 * token through signedIn.
 */
#include "Classes/AppShell/NetWork.h"

#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/SignInSession.h"
#include "Classes/Other/MyMD5.h"
#include "Platform/Foundation/AppContainer.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/JsonReply.h"

// The constructor is private, so make_shared cannot reach it and create calls new directly. The
// object must live in a shared_ptr, because start relies on weak_from_this.
std::shared_ptr<NetWork> NetWork::create(DataManager& dataManager) {
    return std::shared_ptr<NetWork>(new NetWork(dataManager));
}

NetWork::NetWork(DataManager& dataManager) : dataManager_(dataManager) {}

std::string NetWork::cachePath() const {
    return fnd::FileManager::joinPath(fnd::AppContainer::documentsPath(), "resource");
}

// ---------------------------------------------------------------- building and sending

NetWorkRequest NetWork::query(const std::string& endpoint, int64_t tag, net::FormFields fields) {
    // The endpoint is appended directly to the base address from DataManager. The tag travels with
    // the request and comes back to the delegate with the reply or error.
    NetWorkRequest request;
    request.method = NetWorkRequest::Method::Get;
    request.url = dataManager_.hostURL + endpoint;
    request.fields = std::move(fields);
    request.tag = tag;
    return request;
}

NetWorkRequest NetWork::form(const std::string& endpoint, int64_t tag, net::FormFields fields) {
    // A form request is a query request with only the method switched to POST. The fields then go
    // in the body rather than the address.
    NetWorkRequest request = query(endpoint, tag, std::move(fields));
    request.method = NetWorkRequest::Method::Post;
    return request;
}

net::FormFields NetWork::signedIn(std::initializer_list<std::pair<std::string, net::FormValue>> more) const {
    auto& defaults = fnd::UserDefaults::standard();
    // The id and token are read from user defaults on every call, so the next request after a
    // sign-in uses the new values. The caller's `more` fields are applied after these two.
    net::FormFields fields{{"accountId", defaults.stringForKey("aId")},
                           {"accountToken", defaults.stringForKey("aToken")}};
    for (auto& [name, value] : more) fields.set(name, value);
    return fields;
}

void NetWork::start(NetWorkRequest request) {
    // Every callback below captures this weak pointer rather than the object. A pending reply
    // therefore never keeps NetWork alive.
    std::weak_ptr<NetWork> weak = weak_from_this();
    if (request.usesDownloadCache) {
        // Only requests marked usesDownloadCache (here queryUpsMessageList and
        // queryClassStatistics) look for a stored reply. If the file exists, the server is never
        // contacted.
        if (auto stored = fnd::FileManager::readFile(cacheFile(request))) {
            // A stored reply answers without asking the server, still after this call returns.
            auto work = fnd::RunLoop::main().beginWork();
            // The request and stored body are copied into the posted task. finish then runs on the
            // main loop after start has returned, just as a network reply would.
            fnd::RunLoop::main().post([weak, request, body = *stored, work = std::move(work)] {
                if (auto self = weak.lock()) self->finish(request, body);
            });
            return;
        }
    }
    // Outcomes are handled in this order. If NetWork is gone, the result is dropped. A transport
    // error goes to fail unchanged. A status of 400 or above becomes a BadStatus error carrying
    // that status, so a 404 reaches the delegate as an error with 404. Any other status passes its
    // body to finish.
    auto completion = SignInSession::guarded([weak, request](const net::Result& result) {
        auto self = weak.lock();
        if (!self) return;
        if (!result.ok()) return self->fail(request, *result.error);
        if (result.response.status >= 400)
            return self->fail(request, {net::Error::Kind::BadStatus, "HTTP error status", result.response.status});
        self->finish(request, result.response.body);
    });
    net::RequestOptions options;
    options.timeoutSeconds = request.timeOutSeconds;
    options.reuseConnection = request.reuseConnection;
    auto& client = net::HttpClient::shared();
    // GET sends the fields in the address. A POST uses multipart when isMultipart says so,
    // otherwise a URL-encoded form body.
    if (request.method == NetWorkRequest::Method::Get)
        client.get(request.url, request.fields, completion, options);
    else if (request.isMultipart())
        client.postMultipart(request.url, request.fields, request.files, completion, options);
    else
        client.postForm(request.url, request.fields, completion, options);
}

void NetWork::finish(const NetWorkRequest& request, const std::string& body) {
    // Both stored and fresh bodies must parse as a JSON object. Otherwise the delegate gets a
    // BadReply error with status 200, even when the HTTP status was different.
    auto reply = net::parseJsonObject(body);
    if (!reply) return fail(request, {net::Error::Kind::BadReply, "reply is not a JSON object", 200});
    // Storing happens only after a successful parse, so a body that is not JSON is never cached.
    // An existing file is never overwritten: the first stored reply for an address keeps answering
    // every later request for it without reaching the server.
    if (request.usesDownloadCache) {
        const std::string file = cacheFile(request);
        if (!fnd::FileManager::fileExists(file) && fnd::FileManager::createDirectory(cachePath(), 0700))
            fnd::FileManager::writeFileAtomically(file, body, 0600);
    }
    // The delegate is looked up when the reply arrives, not when the request was made. A screen
    // that set itself as delegate later receives replies to earlier screens' requests, and with no
    // delegate the reply is dropped.
    if (auto delegate = delegate_.lock()) delegate->doNetWorkFinish(*reply, request);
}

void NetWork::fail(const NetWorkRequest& request, const net::Error& error) {
    if (auto delegate = delegate_.lock()) delegate->doNetWorkFailed(error, request);
}

// Requests with identical address and fields map to the same file. Because the token is part of
// the digested address, signing in again with a new token misses replies stored under the old one.
std::string NetWork::cacheFile(const NetWorkRequest& request) const {
    // Named by a digest of the address, so the token in the query never reaches a file name.
    return fnd::FileManager::joinPath(cachePath(), MyMD5::md5(request.fullURL()));
}

// ---------------------------------------------------------------- accounts

void NetWork::teacherRegist(const std::string& mobile, const std::string& code, const std::string& password,
                            const std::string& againPassword) {
    // Registration is not signed in, so only the caller's fields and clientType "2" are sent.
    start(form("regist", kTeacherRegist,
               {{"mobile", mobile}, {"code", code}, {"password", password}, {"passwordCheck", againPassword},
                {"clientType", "2"}}));
}

void NetWork::teacherLogin(const std::string& username, const std::string& passWord) {
    // This is the only request that turns off connection reuse; all others keep the default.
    auto request = form("teacherLogin", kTeacherLogin, {{"username", username}, {"password", passWord}});
    request.reuseConnection = false;
    start(std::move(request));
}

void NetWork::thirdLoginopenId(const std::string& openId, const std::string& name, const std::string& type) {
    start(form("thirdLogin", kThirdLogin,
               {{"openId", openId}, {"nickname", name}, {"type", type}, {"clientType", "2"}}));
}

void NetWork::accountThirdBind(const std::string& openId, const std::string& type) {
    start(query("accountThirdBind", kAccountThirdBind,
                signedIn({{"openId", openId}, {"type", type}, {"clientType", "2"}})));
}

void NetWork::thirdUnBind(const std::string& openId, const std::string& type) {
    start(query("thirdUnbind", kThirdUnBind, signedIn({{"openId", openId}, {"type", type}, {"clientType", "2"}})));
}

// The device id sent is whatever DataManager holds in cidStr when this is called.
void NetWork::sendProviderDeviceToken() {
    start(form("updatePushDeviceId", kSendProviderDeviceToken,
               signedIn({{"appType", "1"}, {"deviceType", "2"}, {"deviceId", dataManager_.cidStr}})));
}

// The update check carries no account fields.
void NetWork::checkUpdateVersion() {
    start(query("checkUpdate", kCheckUpdateVersion, {{"deviceType", "2"}, {"type", "2"}}));
}

// ---------------------------------------------------------------- classes and class messages

void NetWork::queryStudentList(int64_t classId) {
    start(query("queryStudentList", kQueryStudentList, signedIn({{"classId", classId}})));
}

void NetWork::queryMessageList(int64_t classId, const std::optional<std::string>& time, int type, int page) {
    // "pagesize" takes the `page` argument. "startTime" is sent only when `time` holds a value, so
    // passing nullopt asks without a start time.
    auto fields = signedIn({{"classId", classId}, {"type", type}, {"pagesize", page}});
    if (time) fields.set("startTime", *time);
    start(query("queryMessageList", kQueryMessageList, std::move(fields)));
}

// The button rides along on the request so the delegate can act on it when the reply arrives. This
// request is also one of the cached ones.
void NetWork::queryUpsMessageList(int64_t messageId, const std::shared_ptr<ui::Button>& btn) {
    auto request = query("queryUpsMessageList", kQueryUpsMessageList, signedIn({{"messageId", messageId}}));
    request.button = btn;
    request.usesDownloadCache = true;
    start(std::move(request));
}

void NetWork::upsMessage(int64_t messageId, const std::shared_ptr<ui::Button>& btn) {
    auto request = query("upsMessage", kUpsMessage, signedIn({{"messageId", messageId}}));
    request.button = btn;
    start(std::move(request));
}

void NetWork::cancleUpsMessage(int64_t messageId, const std::shared_ptr<ui::Button>& btn) {
    auto request = query("cancleUpsMessage", kCancleUpsMessage, signedIn({{"messageId", messageId}}));
    request.button = btn;
    start(std::move(request));
}

void NetWork::rewardMessId(int64_t messageId, const std::shared_ptr<ui::Button>& btn, int type) {
    auto request = query("reward", kReward,
                         signedIn({{"messageId", messageId}, {"rewardType", type}, {"clientType", "2"}}));
    request.button = btn;
    start(std::move(request));
}

void NetWork::replyMessage(const std::string& content, int64_t messID, int64_t rootId, int64_t targetAccountId,
                           const std::string& unionCheck) {
    auto fields = signedIn({{"messageId", messID}, {"content", content}, {"unionCheck", unionCheck},
                            {"clientType", "2"}});
    // A zero id leaves that field out. For example, rootId 0 with targetAccountId 5 sends
    // targetAccountId but no rootId.
    if (rootId != 0) fields.set("rootId", rootId);
    if (targetAccountId != 0) fields.set("targetAccountId", targetAccountId);
    start(form("replyMessage", kReplyMessage, std::move(fields)));
}

void NetWork::updateAccountHead(const std::vector<uint8_t>& pngData) {
    auto request = form("updateAccountHead", kUpdateAccountHead, signedIn({{"clientType", "2"}}));
    const std::string aId = fnd::UserDefaults::standard().stringForKey("aId");
    // The part is named "headPic", and its file name is the stored account id plus ".png". Uploads
    // here get an 8-second time-out.
    request.files.push_back({"headPic", aId + ".png", "image/png", pngData});
    request.timeOutSeconds = 8;
    start(std::move(request));
}

void NetWork::updateStudentHead(const std::vector<uint8_t>& pngData, int64_t studentId) {
    auto request = form("updateStudentHead", kUpdateStudentHead, signedIn({{"studentId", studentId}}));
    // The file name comes from the student id; student 42 uploads "42.png".
    request.files.push_back({"headPic", std::to_string(studentId) + ".png", "image/png", pngData});
    request.timeOutSeconds = 8;
    start(std::move(request));
}

void NetWork::updateAccount(const std::string& nickname) {
    start(form("updateAccount", kUpdateAccount, signedIn({{"nickname", nickname}, {"clientType", "2"}})));
}

void NetWork::updateAccount1(const std::string& username) {
    // This request shares the endpoint and tag kUpdateAccount with updateAccount and
    // updateAccountRealName. A delegate cannot tell from the tag which field was changed.
    auto request = form("updateAccount", kUpdateAccount, signedIn({{"username", username}}));
    request.timeOutSeconds = 8;
    start(std::move(request));
}

void NetWork::updateAccountRealName(const std::string& realname) {
    auto request = form("updateAccount", kUpdateAccount, signedIn({{"realname", realname}}));
    request.timeOutSeconds = 8;
    start(std::move(request));
}

void NetWork::findInstitutionByQcodeWithStr(const std::string& qCode) {
    start(query("findInstitutionByQcode", kFindInstitutionByQcode, signedIn({{"qCode", qCode}})));
}

void NetWork::queryAtteList(int64_t classId) {
    // "startDate" is always the current date formatted as year-month-day, for example "2024-03-05"
    // style. Callers cannot ask for another day.
    const std::string today = fnd::DateFormatter::format(fnd::Date::now(), "yyyy-MM-dd");
    start(form("queryAtteList", kQueryAtteList, signedIn({{"classId", classId}, {"startDate", today}})));
}

void NetWork::atteNotice(int64_t classId, const std::string& atteIds, const std::string& atteResults,
                         const std::string& unionCheck) {
    start(form("atteNotice", kAtteNotice,
               signedIn({{"classId", classId}, {"atteIds", atteIds}, {"atteResults", atteResults},
                         {"unionCheck", unionCheck}})));
}

void NetWork::queryClassStatistics(int64_t classId, const std::optional<std::string>& timeStr) {
    auto fields = signedIn({{"classId", classId}});
    // "date" is sent only when timeStr holds a value. Since the reply is cached and stored files
    // are never replaced, repeating a call with the same class and date returns the first stored
    // answer.
    if (timeStr) fields.set("date", *timeStr);
    auto request = query("queryClassStatistics", kQueryClassStatistics, std::move(fields));
    request.usesDownloadCache = true;
    start(std::move(request));
}

void NetWork::leaveNotice(int64_t classId, const std::string& studentIds) {
    start(form("leaveNotice", kLeaveNotice, signedIn({{"classId", classId}, {"studentIds", studentIds}})));
}

void NetWork::addMessage(int64_t classId, int type, int range, const std::string& readerIds, const std::string& title,
                         const std::string& content, const std::vector<gfx::Image>& images,
                         const std::string& unionCheck) {
    auto fields = signedIn({{"classId", classId}, {"type", type}, {"range", range}, {"unionCheck", unionCheck}});
    // A range of 1 leaves out readerIds. Any other range sends them.
    if (range != 1) fields.set("readerIds", readerIds);
    fields.set("title", title);
    fields.set("content", content);
    auto request = form("addMessage", kAddMessage, std::move(fields));
    const std::string aId = fnd::UserDefaults::standard().stringForKey("aId");
    // Each image becomes its own part, encoded as PNG at call time. With account id "7", the third
    // image is part "files2" with file name "7_2_2.png".
    for (size_t i = 0; i < images.size(); ++i) {
        const std::string index = std::to_string(i);
        request.files.push_back({"files" + index, aId + "_" + index + "_" + index + ".png", "image/png",
                                 images[i].pngData()});
    }
    request.timeOutSeconds = 10;
    start(std::move(request));
}

void NetWork::hideMessage(int64_t messageId) {
    start(query("hideMessage", kHideMessage, signedIn({{"messageId", messageId}})));
}

void NetWork::canclehideMessage(int64_t messageId) {
    start(query("cancleHideMessage", kCancleHideMessage, signedIn({{"messageId", messageId}})));
}

void NetWork::cancleMessageOne(int64_t messageId) {
    // This call uses the "deleteMessage" endpoint, under the tag kCancleMessageOne.
    start(query("deleteMessage", kCancleMessageOne, signedIn({{"messageId", messageId}})));
}

void NetWork::replyhideMessage(int64_t replyId) {
    start(query("hideReplyMessage", kReplyHideMessage, signedIn({{"replyId", replyId}})));
}

void NetWork::canclehideReplyMessage(int64_t messageId) {
    start(query("cancleHideReplyMessage", kCancleHideReplyMessage, signedIn({{"messageId", messageId}})));
}

void NetWork::replydeleteMessage(int64_t replyId) {
    start(query("deleteReplyMessage", kReplyDeleteMessage, signedIn({{"replyId", replyId}})));
}

void NetWork::modifyPasswordWithold(const std::string& oldPassword, const std::string& newPassword,
                                    const std::string& again) {
    start(query("modifyPassword", kModifyPassword,
                signedIn({{"oldPassword", oldPassword}, {"password", newPassword}, {"passwordCheck", again},
                          {"clientType", "2"}})));
}

// This call sends only the two sign-in fields.
void NetWork::getAccountQCode() { start(query("getAccountQCode", kGetAccountQCode, signedIn())); }

void NetWork::getAccountInfoByQCode(const std::string& accountUnionCode) {
    start(query("getAccountInfoByQCode", kGetAccountInfoByQCode, signedIn({{"accountUnionCode", accountUnionCode}})));
}

void NetWork::getMobileCheckCode(const std::string& mobile) {
    // Check-code requests are not signed in, so no account fields are sent.
    start(query("getMobileCheckCode", kGetMobileCheckCode, {{"mobile", mobile}}));
}

void NetWork::getMobileCheckCodeForRegistWithMobile(const std::string& mobile, int expireMin) {
    start(query("getMobileCheckCodeForRegist", kGetMobileCheckCodeForRegist,
                {{"mobile", mobile}, {"expireMin", expireMin}}));
}

void NetWork::mobileUnbind(const std::string& code) {
    start(query("mobileUnbind", kMobileUnbind, signedIn({{"code", code}, {"clientType", "2"}})));
}

void NetWork::mobileBind(const std::string& mobile, const std::string& code) {
    start(query("mobileBind", kMobileBind, signedIn({{"mobile", mobile}, {"code", code}, {"clientType", "2"}})));
}

void NetWork::teacherFindPassword(const std::string& mobile, const std::string& code) {
    // This call uses the "parentFindPassword" endpoint, under the tag kTeacherFindPassword.
    start(query("parentFindPassword", kTeacherFindPassword, {{"mobile", mobile}, {"code", code}}));
}

void NetWork::getChatToken() { start(query("getChatToken", kGetChatToken, signedIn())); }

// ---------------------------------------------------------------- messaging and friends

void NetWork::sendMessageWithTargetUnionCode(const std::string& targetId, int msgType, const std::string& content,
                                             int duration, const std::string& classify, const std::string& extra,
                                             const std::vector<uint8_t>& files) {
    auto request = form("sendMessage?", kSendMessage,
                        signedIn({{"targetId", targetId}, {"msgType", msgType}, {"classify", classify},
                                  {"extra", extra}, {"clientType", "2"}}));
    const std::string aId = fnd::UserDefaults::standard().stringForKey("aId");
    // Type 0 adds "content". Type 1 adds one PNG part named "files". Type 2 adds "duration" and
    // one AMR part. Any other type sends only the common fields, and `content`, `duration` and
    // `files` are ignored.
    switch (msgType) {
        case 0:
            request.fields.set("content", content);
            break;
        case 1:
            request.files.push_back({"files", aId + ".png", "image/png", files});
            break;
        case 2:
            request.fields.set("duration", duration);
            request.files.push_back({"files", aId + ".amr", "audio/amr", files});
            break;
        default:
            break;
    }
    request.timeOutSeconds = 10;
    start(std::move(request));
}

void NetWork::sendFriendApplyWithFriendId(int64_t friendId, const std::string& operation, const std::string& content) {
    // This form uses a 10-second time-out, as do other sending calls such as addMessage and
    // managerFriendShipWithFriendId.
    auto request = form("sendFriendApply", kSendFriendApply,
                        signedIn({{"friendId", friendId}, {"operation", operation}, {"content", content}}));
    request.timeOutSeconds = 10;
    start(std::move(request));
}

void NetWork::queryMyFriendApply() { start(query("queryMyFriendApply", kQueryMyFriendApply, signedIn())); }

void NetWork::queryMyFollowList() { start(query("queryMyFollowList", kQueryMyFollowList, signedIn())); }

void NetWork::findAccountWithUsername(const std::string& username) {
    start(query("findAccount", kFindAccount, signedIn({{"username", username}})));
}

void NetWork::findAccountDetailWithOtherAccountId(int64_t /*otherAccountId*/) {
    // The server answers for the signed-in account; the other id is not part of this request.
    start(query("findAccountDetail", kFindAccountDetail, signedIn()));
}

void NetWork::queryAccountGroupList() { start(query("queryAccountGroupList", kQueryAccountGroupList, signedIn())); }

void NetWork::queryGroupMemberListWithGroupId(int64_t groupId) {
    start(query("queryGroupMemberList", kQueryGroupMemberList, signedIn({{"groupId", groupId}})));
}

void NetWork::managerFriendShipWithFriendId(int64_t friendId, const std::string& relation) {
    // The `relation` argument is sent under the field name "operate".
    auto request = form("managerFriendShip", kManagerFriendShip, signedIn({{"friendId", friendId}, {"operate", relation}}));
    request.timeOutSeconds = 10;
    start(std::move(request));
}

void NetWork::mobileContactsWithPhoneNumbers(const std::string& phoneNumbers) {
    start(query("mobileContacts", kMobileContacts, signedIn({{"phoneNumbers", phoneNumbers}})));
}

// ---------------------------------------------------------------- kindergartens and points

void NetWork::showMyInstitution() { start(query("myInstitution", kShowMyInstitution, signedIn())); }

void NetWork::MyInstitutionWith(const std::string& keyWord) {
    // This call posts the keyword to "findInstitution", under the tag kMyInstitutionWith.
    start(form("findInstitution", kMyInstitutionWith, signedIn({{"keyWord", keyWord}})));
}

void NetWork::joinInstitutionWithInstitutionId(int64_t institutionId, const std::string& reason) {
    start(form("joinInstitution", kJoinInstitution, signedIn({{"institutionId", institutionId}, {"reason", reason}})));
}

void NetWork::cancelJoinInstitutionWithInstitutionId(int64_t institutionId) {
    start(form("cancelJoinInstitution", kCancelJoinInstitution, signedIn({{"institutionId", institutionId}})));
}

// checkIn, checkInResult and getAccountInfo each send only the sign-in fields and clientType "2".
void NetWork::checkIn() { start(query("checkIn", kCheckIn, signedIn({{"clientType", "2"}}))); }

void NetWork::checkInResult() { start(query("checkInResult", kCheckInResult, signedIn({{"clientType", "2"}}))); }

void NetWork::getAccountInfo() { start(query("getAccountInfo", kGetAccountInfo, signedIn({{"clientType", "2"}}))); }

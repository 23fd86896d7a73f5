#pragma once
// The older request object, held by DataManager: one method per server operation, each
// building one request with its numeric tag and time-out and starting it at once. Replies and
// failures go, on the main loop, to the delegate of that moment (held weakly, replaced by
// each screen that sets itself); the delegate tells them apart by their tags. Nothing here
// looks at "result" or "errorCode".
//
// Query requests (GET) carry their fields, "accountId" and "accountToken" included, in the
// address's query, each value percent-escaped. Main loop only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/AppShell/NetWorkDelegate.h"
#include "Classes/AppShell/NetWorkRequest.h"
#include "Platform/Graphics/Image.h"

class DataManager;

class NetWork : public std::enable_shared_from_this<NetWork> {
public:
    // Tags by which delegates tell the requests apart.
    enum Tag : int64_t {
        kTeacherLogin = 1, kQueryStudentList = 3, kQueryMessageList = 4, kUpsMessage = 5,
        kCancleUpsMessage = 6, kReplyMessage = 7, kUpdateAccountHead = 8, kUpdateAccount = 9,
        kQueryAtteList = 10, kAtteNotice = 11, kLeaveNotice = 12, kAddMessage = 13,
        kSendProviderDeviceToken = 14, kHideMessage = 15, kCancleMessageOne = 16, kModifyPassword = 17,
        kUpdateStudentHead = 18, kCheckUpdateVersion = 19, kReplyHideMessage = 20,
        kCancleHideReplyMessage = 21, kReplyDeleteMessage = 22, kCancleHideMessage = 23,
        kQueryClassStatistics = 25, kQueryUpsMessageList = 26, kGetChatToken = 27, kSendMessage = 28,
        kSendFriendApply = 29, kQueryMyFriendApply = 30, kQueryMyFollowList = 31, kFindAccount = 32,
        kFindAccountDetail = 33, kQueryAccountGroupList = 34, kQueryGroupMemberList = 35,
        kManagerFriendShip = 36, kGetAccountInfoByQCode = 37, kMobileContacts = 38, kGetAccountQCode = 39,
        kAccountThirdBind = 40, kThirdUnBind = 41, kGetMobileCheckCode = 42, kMobileUnbind = 43,
        kMobileBind = 44, kThirdLogin = 45, kTeacherRegist = 46, kTeacherFindPassword = 47,
        kMyInstitutionWith = 56, kFindInstitutionByQcode = 59, kShowMyInstitution = 60,
        kCancelJoinInstitution = 61, kJoinInstitution = 62, kGetMobileCheckCodeForRegist = 63,
        kCheckIn = 64, kGetAccountInfo = 65, kReward = 66, kCheckInResult = 67,
    };

    // Built by DataManager with itself; the manager owns this object.
    static std::shared_ptr<NetWork> create(DataManager& dataManager);
    NetWork(const NetWork&) = delete;
    NetWork& operator=(const NetWork&) = delete;

    std::shared_ptr<NetWorkDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<NetWorkDelegate>& delegate) { delegate_ = delegate; }
    int64_t tag = 0;  // kept for the screens; not used here

    // Cancels nothing: no request is ever queued on this object.
    void clearNetWork() {}

    // The folder of the stored replies ("resource" in the documents folder).
    std::string cachePath() const;

    // --- accounts
    void teacherRegist(const std::string& mobile, const std::string& code, const std::string& password,
                       const std::string& againPassword);
    void teacherLogin(const std::string& username, const std::string& passWord);
    void thirdLoginopenId(const std::string& openId, const std::string& name, const std::string& type);
    void accountThirdBind(const std::string& openId, const std::string& type);
    void thirdUnBind(const std::string& openId, const std::string& type);
    void sendProviderDeviceToken();
    void checkUpdateVersion();
    // --- classes and class messages
    void queryStudentList(int64_t classId);
    void queryMessageList(int64_t classId, const std::optional<std::string>& time, int type, int page);
    void queryUpsMessageList(int64_t messageId, const std::shared_ptr<ui::Button>& btn);
    void upsMessage(int64_t messageId, const std::shared_ptr<ui::Button>& btn);
    void cancleUpsMessage(int64_t messageId, const std::shared_ptr<ui::Button>& btn);
    void rewardMessId(int64_t messageId, const std::shared_ptr<ui::Button>& btn, int type);
    void replyMessage(const std::string& content, int64_t messID, int64_t rootId, int64_t targetAccountId,
                      const std::string& unionCheck);
    void updateAccountHead(const std::vector<uint8_t>& pngData);
    void updateStudentHead(const std::vector<uint8_t>& pngData, int64_t studentId);
    void updateAccount(const std::string& nickname);
    void updateAccount1(const std::string& username);
    void updateAccountRealName(const std::string& realname);
    void findInstitutionByQcodeWithStr(const std::string& qCode);
    void queryAtteList(int64_t classId);
    void atteNotice(int64_t classId, const std::string& atteIds, const std::string& atteResults,
                    const std::string& unionCheck);
    void queryClassStatistics(int64_t classId, const std::optional<std::string>& timeStr);
    void leaveNotice(int64_t classId, const std::string& studentIds);
    void addMessage(int64_t classId, int type, int range, const std::string& readerIds, const std::string& title,
                    const std::string& content, const std::vector<gfx::Image>& images, const std::string& unionCheck);
    void hideMessage(int64_t messageId);
    void canclehideMessage(int64_t messageId);
    void cancleMessageOne(int64_t messageId);
    void replyhideMessage(int64_t replyId);
    void canclehideReplyMessage(int64_t messageId);
    void replydeleteMessage(int64_t replyId);
    void modifyPasswordWithold(const std::string& oldPassword, const std::string& newPassword,
                               const std::string& again);
    void getAccountQCode();
    void getAccountInfoByQCode(const std::string& accountUnionCode);
    void getMobileCheckCode(const std::string& mobile);
    void getMobileCheckCodeForRegistWithMobile(const std::string& mobile, int expireMin);
    void mobileUnbind(const std::string& code);
    void mobileBind(const std::string& mobile, const std::string& code);
    void teacherFindPassword(const std::string& mobile, const std::string& code);
    void getChatToken();
    // --- messaging and friends
    // Message type 0 sends "content"; 1 an image part; 2 "duration" and a voice part.
    void sendMessageWithTargetUnionCode(const std::string& targetId, int msgType, const std::string& content,
                                        int duration, const std::string& classify, const std::string& extra,
                                        const std::vector<uint8_t>& files);
    // The friend request of the add-friend form.
    void sendFriendApplyWithFriendId(int64_t friendId, const std::string& operation, const std::string& content);
    // The same request, reported to `completion` alone (on the main loop).
    void sendFriendApplyWithFriendId(int64_t friendId, const std::string& operation, const std::string& content,
                                     NetWorkRequest::Completion completion);
    void queryMyFriendApply();
    void queryMyFollowList();
    void findAccountWithUsername(const std::string& username);
    void findAccountDetailWithOtherAccountId(int64_t otherAccountId);
    void queryAccountGroupList();
    void queryGroupMemberListWithGroupId(int64_t groupId);
    void managerFriendShipWithFriendId(int64_t friendId, const std::string& relation);
    void mobileContactsWithPhoneNumbers(const std::string& phoneNumbers);
    // --- kindergartens and points
    void showMyInstitution();
    void MyInstitutionWith(const std::string& keyWord);
    void joinInstitutionWithInstitutionId(int64_t institutionId, const std::string& reason);
    void cancelJoinInstitutionWithInstitutionId(int64_t institutionId);
    void checkIn();
    void checkInResult();
    void getAccountInfo();

private:
    explicit NetWork(DataManager& dataManager);

    // A request to the API base address followed by `endpoint`.
    NetWorkRequest query(const std::string& endpoint, int64_t tag, net::FormFields fields = {});
    NetWorkRequest form(const std::string& endpoint, int64_t tag, net::FormFields fields = {});
    NetWorkRequest friendApplyRequest(int64_t friendId, const std::string& operation, const std::string& content);
    // "accountId" and "accountToken" from the sign-in keys, then `more`.
    net::FormFields signedIn(std::initializer_list<std::pair<std::string, net::FormValue>> more = {}) const;

    void start(NetWorkRequest request);
    void finish(const NetWorkRequest& request, const std::string& body);
    void fail(const NetWorkRequest& request, const net::Error& error);
    std::string cacheFile(const NetWorkRequest& request) const;

    DataManager& dataManager_;
    std::weak_ptr<NetWorkDelegate> delegate_;
};

#pragma once
// The five ways the sign-in ends on the device. Each form also detaches the messaging
// client's observers (no screen that is gone is ever called), removes the class chooser's
// files "classfile.txt" and "permission.data", and forgets what would carry one account's
// messaging and class choice over to the next: the messaging token "aRongToken" (a login
// writes a fresh one), "TCClassesID1", "TCClassesName1" and the client's quiet hours.
// Main loop only.
//
//   full      the messaging client reports the session taken over (status 6)
//   logout    the personal tab's logout: the full form without toast, and the server is told
//             (an "errorCode" 99 answer to that runs the short form)
//   short     a reply with "errorCode" 99 to TCHttpTool
//   upload    "errorCode" 99 to the avatar upload
//   chatSend  "errorCode" 99 to the chat send: the upload form, with the messaging client
//             also disconnected and logged out (its observer is the chat screen that goes)
//   rootOnly  "errorCode" 99 to the class-notice reply or post

class SignOut {
public:
    static constexpr const char* kExpiredText = "账号密码过期，或已在其他地方登陆，请重新登陆";
    static constexpr const char* kUploadText = "账号验证错误";

    static void fullForm();
    static void logoutForm();
    static void shortForm();
    static void uploadForm();
    static void chatSendForm();
    static void rootOnlyForm();

private:
    enum class Root { StartScreen, LoginForm };
    static void clearSignIn();              // clearAllData, "is_Login" NO, the remembered account
    static void removeChosenClassesAndRoles(const char* ninthKey);
    static void resetOtherLoginFlags();
    static void removeClassFiles();
    static void forgetAccountLeftovers();
    static void detachMessagingObservers();
    static void tearDownMessaging();
    static void setRoot(Root root);
};

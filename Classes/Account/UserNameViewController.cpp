/*
 * Sets up the shared text-edit screen to edit the stored "aUsername" value and send it as the
 * "username" form field with the client type, under a one-time-change hint, and to raise the
 * receive-reload flag after a save.
 */
#include "Classes/Account/UserNameViewController.h"

UserNameViewController::UserNameViewController()
    : AccountTextEditViewController({.title = "修改Zorbel号",
                                     .defaultsKey = "aUsername",
                                     .placeholder = "Zorbel号",
                                     .stripTop = 114,
                                     .fieldWidthInset = 0,
                                     .hint = "Zorbel号只能修改一次！",
                                     .emptyToast = "请输入Zorbel号",
                                     .formField = "username",
                                     .sendsClientType = true,
                                     .isPublicId = true,
                                     .raisesReceiveReload = true}) {}

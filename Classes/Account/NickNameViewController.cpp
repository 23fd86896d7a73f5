/*
 * Configures the shared account text editor for the nickname, supplying the stored key, the form
 * field, the empty-input message and the client-type and reload flags.
 */
#include "Classes/Account/NickNameViewController.h"

// The values passed here are the only way this editor differs from its base.
NickNameViewController::NickNameViewController()
    : AccountTextEditViewController({.title = "昵称修改",
                                     .defaultsKey = "aNickname",
                                     .placeholder = "昵称",
                                     .stripTop = 104,
                                     .fieldWidthInset = 0,
                                     .hint = "",
                                     .emptyToast = "请输入昵称",
                                     .formField = "nickname",
                                     .sendsClientType = true,
                                     .isPublicId = false,
                                     .raisesReceiveReload = true}) {}

#include "Classes/Account/realNameViewController.h"

realNameViewController::realNameViewController()
    : AccountTextEditViewController({.title = "真实姓名修改",
                                     .defaultsKey = "aRealname",
                                     .placeholder = "真实姓名",
                                     .stripTop = 104,
                                     .fieldWidthInset = 30,
                                     .hint = "",
                                     .emptyToast = "请输入真实姓名",
                                     .formField = "realname",
                                     .sendsClientType = false,
                                     .isPublicId = false,
                                     .raisesReceiveReload = false}) {}

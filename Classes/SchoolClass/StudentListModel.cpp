/*
 * Lists which reply keys fill which StudentListModel members, handing BaseModel one shared field
 * table that says how each value is read.
 */
#include "Classes/SchoolClass/StudentListModel.h"

const BaseModel::FieldTable& StudentListModel::fieldTable() const {
    // Built once on first call and shared by every instance. stuId is the only integer field,
    // bindAccountList stays raw JSON for isBound to check, and the rest are text.
    static const FieldTable table = {
        integerField("stuId", &StudentListModel::stuId),
        textField("stuUnionCode", &StudentListModel::stuUnionCode),
        textField("stuName", &StudentListModel::stuName),
        textField("stuNickName", &StudentListModel::stuNickName),
        textField("stuBirthday", &StudentListModel::stuBirthday),
        textField("stuSex", &StudentListModel::stuSex),
        textField("shImgSmall", &StudentListModel::shImgSmall),
        textField("shImgNormal", &StudentListModel::shImgNormal),
        textField("shImgLarge", &StudentListModel::shImgLarge),
        textField("stuMainMobile", &StudentListModel::stuMainMobile),
        valueField("bindAccountList", &StudentListModel::bindAccountList),
    };
    return table;
}

/*
 * Maps the nine reply keys of an attendance row to its fields, as a table that the BaseModel
 * override returns.
 */
#include "Classes/SchoolClass/AtteListModel.h"

const BaseModel::FieldTable& AtteListModel::fieldTable() const {
    // The table is static, so it is built on first use and shared by every instance. Each entry
    // pairs a key with a member pointer and its kind.
    static const FieldTable table = {
        integerField("atteId", &AtteListModel::atteId),
        textField("atteDate", &AtteListModel::atteDate),
        integerField("atteResult", &AtteListModel::atteResult),
        integerField("stuId", &AtteListModel::stuId),
        textField("stuName", &AtteListModel::stuName),
        textField("stuNickname", &AtteListModel::stuNickname),
        textField("shImgSmall", &AtteListModel::shImgSmall),
        textField("shImgNormal", &AtteListModel::shImgNormal),
        textField("shImgLarge", &AtteListModel::shImgLarge),
    };
    return table;
}

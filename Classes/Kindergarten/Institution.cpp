/*
 * Maps the keys of a reply dictionary onto Institution's members, marking each key as an integer
 * or text field for BaseModel to fill.
 */
#include "Classes/Kindergarten/Institution.h"

const BaseModel::FieldTable& Institution::fieldTable() const {
    // The table is a function-local static, so it is built once on the first call and shared by
    // every Institution; C++ guarantees that this first build happens only once even across
    // threads.
    static const FieldTable table = {
        integerField("schId", &Institution::schId),
        textField("schName", &Institution::schName),
        textField("infoQCode", &Institution::infoQCode),
        textField("infoLogo", &Institution::infoLogo),
        textField("infoIdCode", &Institution::infoIdCode),
        textField("infoIntro", &Institution::infoIntro),
        integerField("appStatus", &Institution::appStatus),
        integerField("grade", &Institution::grade),
        textField("brandName", &Institution::brandName),
        textField("remark", &Institution::remark),
        textField("schProvinceName", &Institution::schProvinceName),
        textField("schCityName", &Institution::schCityName),
        textField("schDistinctName", &Institution::schDistinctName),
    };
    return table;
}

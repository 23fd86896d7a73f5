/*
 * Maps the reply's keys to the model's fields through a static table, and formats figures and
 * badge names for display.
 */
#include "Classes/Personal/BeansModel.h"

const BaseModel::FieldTable& BeansModel::fieldTable() const {
    // The table is built once and shared by every instance, since it holds member pointers rather
    // than values.
    static const FieldTable table = {
        textField("thisMonthAllGetBeans", &BeansModel::thisMonthAllGetBeans),
        textField("thisMonthGetBeans", &BeansModel::thisMonthGetBeans),
        textField("allBeans", &BeansModel::allBeans),
        textField("levelName", &BeansModel::levelName),
        textField("nextLevelName", &BeansModel::nextLevelName),
        textField("distanceNextLevel", &BeansModel::distanceNextLevel),
        integerField("levelNumber", &BeansModel::levelNumber),
        integerField("nextLevelNumber", &BeansModel::nextLevelNumber),
    };
    return table;
}

std::string BeansModel::shown(const std::string& figure) {
    return figure.empty() ? "0" : figure;
}

std::string BeansModel::badgeName(int64_t levelNumber) {
    if (levelNumber < 1) return {};
    // There is no zero padding: level 10 gives "s_09" and level 1 gives "s_00".
    return "s_0" + std::to_string(levelNumber - 1);
}

#pragma once
// The sign-in calendar's grid: a 125-point header, then seven days a line, 30 points high.

#include <memory>

#include "Platform/UI/CollectionViewFlowLayout.h"

class SignDayFlowLayout : public ui::CollectionViewFlowLayout {
public:
    SignDayFlowLayout();
    static std::shared_ptr<SignDayFlowLayout> create() { return std::make_shared<SignDayFlowLayout>(); }
};

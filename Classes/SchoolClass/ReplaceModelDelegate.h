#pragma once
// The attendance table takes a changed list from a cell and lays out every row again.

#include <memory>
#include <vector>

#include "Classes/SchoolClass/AtteListModel.h"

class ReplaceModelDelegate {
public:
    virtual ~ReplaceModelDelegate() = default;
    virtual void replaceModel(const std::shared_ptr<std::vector<AtteListModel>>& data) = 0;
};

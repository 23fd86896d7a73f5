#pragma once
// The object model "Marvetto" of the chat store: chat rows, conversation rows, cached people
// and phone contacts. Its store file is "CoreDataPractice.sqlite" in the documents folder.

#include <memory>

#include "Platform/Store/Model.h"

class MarvettoModel {
public:
    static constexpr const char* kName = "Marvetto";
    static constexpr const char* kStoreFileName = "CoreDataPractice.sqlite";
    // Raise when an attribute or entity is added (the store migrates lightly on opening).
    // 2: people and contacts carry their owner, group members their group; the indexes.
    static constexpr int kVersion = 2;

    static std::shared_ptr<const store::Model> model();
};

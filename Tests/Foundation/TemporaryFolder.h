#pragma once
// A fresh folder under /tmp for one test, removed afterwards.

#include <cstdlib>
#include <string>

#include "Platform/Foundation/FileManager.h"

class TemporaryFolder {
public:
    TemporaryFolder() {
        char name[] = "/tmp/tovira-test-XXXXXX";
        path = ::mkdtemp(name);
    }
    ~TemporaryFolder() { fnd::FileManager::removeItem(path); }
    std::string path;
};

#pragma once
// A Resources folder of the test's own pictures, used by named images while the object lives.

#include <cstdlib>
#include <string>

#include "Platform/Foundation/FileManager.h"
#include "Platform/Graphics/Image.h"
#include "Tests/Foundation/TemporaryFolder.h"

class TestResources {
public:
    TestResources()
    {
        fnd::FileManager::createDirectory(folder_.path + "/Images");
        ::setenv("TOVIRA_RESOURCES", folder_.path.c_str(), 1);
    }
    ~TestResources() { ::unsetenv("TOVIRA_RESOURCES"); }

    // A plain picture of `size` points at scale 1 under "<name>.png".
    void add(const std::string& name, gfx::Size size, gfx::Color color = gfx::Color::red())
    {
        gfx::Image::filled(size, color, 1).writePng(folder_.path + "/Images/" + name + ".png");
    }

private:
    TemporaryFolder folder_;
};

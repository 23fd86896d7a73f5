#pragma once
// A virtual X display of the test's own (Xvfb), so the simulator's window opens without a
// screen. The display's name is set in $DISPLAY for the test and the programs it starts;
// the destructor stops the server and puts $DISPLAY back.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Tests/Simulator/ChildProcess.h"

class XvfbDisplay {
public:
    explicit XvfbDisplay(const std::filesystem::path& folder);
    ~XvfbDisplay();

    bool ready() const { return !name_.empty(); }
    const std::string& name() const { return name_; }  // ":42"

private:
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
    std::optional<std::string> previous_;
};

#pragma once
#include <string>

namespace apptest {

// An X server of our own (Xvfb, 1920 x 1080, 24 bits) for window tests; the display's name
// goes into DISPLAY for this process and the programs it starts. Stopped when destroyed.
class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool Ready() const { return !name_.empty(); }
    const std::string& Name() const { return name_; }

private:
    int pid_ = 0;
    std::string name_;
};

// Runs a shell command with a time limit; its standard output, "" when it failed.
std::string Shell(const std::string& command);

}  // namespace apptest

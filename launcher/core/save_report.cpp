#include "launcher/core/save_report.h"

#include <cstdio>

#include "menu/ini/ini.h"

bool SaveReport::save(const ornast::Ini& ini) {
    std::string message;
    if (ini.save(&message)) {
        failure_.clear();
        return true;
    }
    if (message.empty()) message = "cannot write " + ini.path().string();
    if (failure_.empty()) std::fprintf(stderr, "%s\n", message.c_str());
    failure_ = message;
    return false;
}

std::string SaveReport::notice() const {
    return failure_.empty() ? std::string() : "Not saved: " + failure_ + ".";
}

/*
 * Keeps the failure reason for saving one settings file. save clears the reason when a save works
 * and records it when one fails. loaded records a read failure kept by the Ini and sets unread_,
 * so a later clean load clears only that kind of failure. fail prints to standard error only when
 * the reason changes.
 */
#include "launcher/core/save_report.h"

#include <cstdio>

#include "menu/ini/ini.h"

bool SaveReport::save(const ornast::Ini& ini) {
    std::string message;
    if (ini.save(&message)) {
        failure_.clear();
        unread_ = false;
        return true;
    }
    // When Ini::save gives no message, a text naming the file's path is used as the reason.
    fail(message.empty() ? "cannot write " + ini.path().string() : message);
    return false;
}

void SaveReport::loaded(const ornast::Ini& ini) {
    const std::string kept = ini.kept_message();
    if (!kept.empty()) {
        fail(kept);
        unread_ = true;
    } else if (unread_) {
        failure_.clear();
        unread_ = false;
    }
}

void SaveReport::fail(const std::string& message) {
    // A reason that repeats is printed only once; a different reason is printed again.
    if (failure_ != message) std::fprintf(stderr, "%s\n", message.c_str());
    failure_ = message;
}

std::string SaveReport::notice() const {
    return failure_.empty() ? std::string() : "Not saved: " + failure_ + ".";
}

#pragma once
#include <string>

namespace ornast {
class Ini;
}

// The saves of one settings file as the player learns of them: a save that fails after one
// that worked (or as the first) is told on standard error once (a new reason is told again),
// and its reason stands for the page until a save of that file works again. Each save writes
// the whole file, so one that works keeps every change made before it.
class SaveReport {
  public:
    // Saves `ini`; false when it was not written.
    bool save(const ornast::Ini& ini);

    // After `ini` was loaded: a file that is there and could not be read is never written
    // over, which stands for the page (and is told once) as a failed save would; once the file
    // reads again, that is over.
    void loaded(const ornast::Ini& ini);

    // Why the last save failed; empty when it worked, or before any save.
    const std::string& failure() const { return failure_; }

    // What the page says of it: the failure in a sentence, or nothing.
    std::string notice() const;

  private:
    void fail(const std::string& message);

    std::string failure_;
    bool unread_ = false;  // the failure is that the file could not be read
};

#pragma once
#include <string>

namespace ornast {
class Ini;
}

// The saves of one settings file as the player learns of them: a save that fails after one
// that worked (or as the first) is told on standard error once, and its reason stands for
// the page until a save of that file works again. Each save writes the whole file, so one
// that works keeps every change made before it.
class SaveReport {
  public:
    // Saves `ini`; false when it was not written.
    bool save(const ornast::Ini& ini);

    // Why the last save failed; empty when it worked, or before any save.
    const std::string& failure() const { return failure_; }

    // What the page says of it: the failure in a sentence, or nothing.
    std::string notice() const;

  private:
    std::string failure_;
};

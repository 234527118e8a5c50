#pragma once
#include <string>
#include <vector>

#include "common/temp_folder.h"

namespace testfiles {

// Copies of the build's files in a folder that every user may enter, for a program run as
// another user: a checkout that only root may enter (a home of mode 700) hides the originals
// from it.
class ReachableCopies {
public:
    ReachableCopies();

    // A copy of the file at `path` under its own name, its mode kept; the copy's path.
    std::string Copy(const std::string& path) const;

    // This process's sanitizer settings as "NAME=value" words (the sanitizer build's test
    // preset sets them and the tests hand them on), with the files they name, LD_PRELOAD's
    // libraries and the suppressions of the *SAN_OPTIONS, copied: unreachable, the loader
    // and the sanitizers would say so on standard error or stop the program. None when unset.
    std::vector<std::string> SanitizerSettings() const;

private:
    TempFolder folder_;
};

}  // namespace testfiles

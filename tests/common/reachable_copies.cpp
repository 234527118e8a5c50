/*
 * Copies files into a TempFolder that the constructor opens up, and rewrites this process's
 * sanitizer environment so that each file it names points at such a copy. SanitizerSettings calls
 * Copy for each LD_PRELOAD library and for each suppressions= path. EachWord splits each colon
 * list, passes every word through a change, and joins the results back together.
 */
#include "common/reachable_copies.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace testfiles {

namespace {

// The words of `text` between `separators`, each through `change`, joined as they were.
template <typename Change>
std::string EachWord(const std::string& text, char separator, Change change) {
    std::string joined;
    std::istringstream words(text);
    // getline keeps an empty word between two separators, so "a::b" still comes back as "a::b",
    // and change also sees the empty word.
    for (std::string word; std::getline(words, word, separator);) {
        if (!joined.empty()) joined += separator;
        joined += change(word);
    }
    return joined;
}

}  // namespace

// Mode 0755 lets other users enter the folder and read it, so the copies can be reached.
ReachableCopies::ReachableCopies() { chmod(folder_.Path().c_str(), 0755); }

std::string ReachableCopies::Copy(const std::string& path) const {
    const std::string copy = folder_.Path() + "/" + fs::path(path).filename().string();
    // Overwriting lets the same file be copied again, for example when SanitizerSettings is called
    // more than once.
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
    return copy;
}

std::vector<std::string> ReachableCopies::SanitizerSettings() const {
    std::vector<std::string> settings;
    if (const char* preload = std::getenv("LD_PRELOAD"))
        settings.push_back("LD_PRELOAD=" + EachWord(preload, ':', [&](const std::string& library) {
                               // An empty word, as from a doubled colon, stays empty and is not
                               // copied.
                               return library.empty() ? library : Copy(library);
                           }));
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const char* options = std::getenv(name);
        if (!options) continue;
        settings.push_back(std::string(name) + "=" + EachWord(options, ':', [&](const std::string& option) {
                               const std::string kSuppressions = "suppressions=";
                               // Other options pass through unchanged, so
                               // detect_leaks=1:suppressions=/b/lsan.supp becomes
                               // detect_leaks=1:suppressions=<folder>/lsan.supp.
                               if (!option.starts_with(kSuppressions)) return option;
                               return kSuppressions + Copy(option.substr(kSuppressions.size()));
                           }));
    }
    return settings;
}

}  // namespace testfiles

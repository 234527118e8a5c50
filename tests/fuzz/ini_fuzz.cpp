// Fuzz entry point over the ini code and the feature listing: the input is loaded as an
// ini file, read, changed and saved; the same bytes are parsed as a --list-features
// listing, whose features are read and changed in that file.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "menu/ini/feature_choices.h"
#include "menu/ini/feature_list.h"
#include "menu/ini/ini.h"

namespace {

// One scratch folder for the whole run, removed at exit.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vtrl-ini-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

const std::filesystem::path& Folder() {
    static const ScratchFolder folder;
    return folder.path;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (Folder().empty()) return 0;
    const std::filesystem::path path = Folder() / "settings.ini";
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(text.size()));

    ornast::Ini ini(path);
    ini.load();
    // Sections and keys taken from the input's own lines, so they match often.
    std::string name, key, value;
    const std::vector<std::string> loaded = ini.lines();
    for (const std::string& line : loaded) {
        if (ornast::parse_section_line(line, name)) continue;
        if (!ornast::parse_key_line(line, key, value)) continue;
        ini.get(name, key);
        ini.set(name, key + "x", value);
        ini.set(name, key, line);
    }

    std::vector<ornast::FeatureDesc> features = ornast::parse_feature_list(text);
    ornast::feature_values(ini, features);
    if (!features.empty()) {
        ornast::set_feature_choice(ini, features, size % features.size(), int(size % 3));
        ornast::set_feature_preset(ini, features, size % 2 ? "enhanced" : "custom");
    }
    ornast::format_feature_list(features);

    std::string expected;
    for (const std::string& line : ini.lines()) expected += line + "\n";
    if (ini.save() && ReadAll(path) != expected) abort();
    return 0;
}

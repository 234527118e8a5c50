/*
 * Keeps each feature's value in memory by key and writes changes through to the settings file.
 * load_features fills the map from the file, then from the --features text. set_feature updates
 * the map, switches off the other members of an exclusive group, and rereads, edits and saves the
 * file. The settings path and the flag for a file unreadable at load are shared by these steps.
 */
#include "menu/feature_values.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "menu/feature_registry.h"
#include "menu/ini/feature_choices.h"
#include "menu/ini/ini.h"
#include "menu/ini/number_text.h"

namespace port {

namespace {

using ValueStore = std::map<std::string, int, std::less<>>;

// The std::less<> comparator lets find take a string_view without building a string; Store builds
// one only for a new key.
ValueStore& Values() {
    static ValueStore values;
    return values;
}

std::string& SettingsPath() {
    static std::string path;
    return path;
}

// The settings file was there and could not be read when the game opened, which was said once.
bool& SettingsKept() {
    static bool kept = false;
    return kept;
}

void Store(std::string_view key, int value) {
    auto it = Values().find(key);
    if (it != Values().end()) {
        it->second = value;
    } else {
        Values().emplace(std::string(key), value);
    }
}

// One piece of --features: NAME=N, -NAME or NAME.
void ApplyFeaturePiece(std::string_view piece) {
    // Pieces arrive trimmed and non-empty, so front() has a character. In "run_ahead=2" the text
    // after '=' is read as the number, "-free_play" stores 0 and "no_damage" stores 1.
    size_t equals = piece.find('=');
    if (equals != std::string_view::npos) {
        std::string number(piece.substr(equals + 1));
        Store(piece.substr(0, equals), ornast::read_int(number.c_str()));
    } else if (piece.front() == '-') {
        Store(piece.substr(1), 0);
    } else {
        Store(piece, 1);
    }
}

void ApplyFeaturesText(std::string_view text) {
    size_t start = 0;
    // The loop runs while start <= size, so the piece after the last comma is read. An empty text
    // or a trailing comma yields an empty piece, which is skipped.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        std::string piece = ornast::trim(text.substr(start, end - start));
        if (!piece.empty()) ApplyFeaturePiece(piece);
        start = end + 1;
    }
}

void SwitchOffGroupOf(std::string_view key) {
    const auto& features = feature_registry().features;
    for (const FeatureDecl& chosen : features) {
        // Only a key declared with kFeatureOneOfGroup switches others off, and only flagged
        // features in the same group. These are changed through Store, in memory alone.
        if (!(chosen.flags & ornast::kFeatureOneOfGroup) || key != chosen.key) continue;
        for (const FeatureDecl& other : features) {
            if ((other.flags & ornast::kFeatureOneOfGroup) && std::string_view(other.group) == chosen.group &&
                key != other.key) {
                Store(other.key, 0);
            }
        }
    }
}

// A file that cannot be written loses the change on disk only, and says so.
void SaveOrSay(const ornast::Ini& ini) {
    std::string message;
    if (!ini.save(&message)) std::fprintf(stderr, "%s\n", message.c_str());
}

void StoreChoice(std::string_view key, int value) {
    std::vector<ornast::FeatureDesc> list = feature_descs();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].key != key) continue;
        // The file is loaded afresh for each change, so edits made to it since the opening are
        // kept.
        ornast::Ini ini(SettingsPath());
        ini.load();
        // Still unreadable it is kept, as said; mended meanwhile, it takes the change.
        if (SettingsKept() && !ini.read_failure().empty()) return;
        ornast::set_feature_choice(ini, list, i, value);
        SaveOrSay(ini);
    }
}

// Features kept by the launcher itself mirror their value into its launcher.ini.
void MirrorIntoLauncherIni(std::string_view key, int value) {
    for (const FeatureDecl& f : feature_registry().features) {
        if (!(f.flags & ornast::kFeatureNotListed) || key != f.key) continue;
        std::filesystem::path path = std::filesystem::path(SettingsPath()).parent_path() / "launcher.ini";
        std::error_code code;
        // Without a launcher.ini beside the settings file nothing is mirrored, and no file is
        // created.
        if (!std::filesystem::exists(path, code)) continue;
        ornast::Ini ini(path);
        ini.load();
        ini.set("video", key, value != 0 ? "1" : "0");
        SaveOrSay(ini);
    }
}

}  // namespace

int feature_value(std::string_view key) {
    auto it = Values().find(key);
    return it == Values().end() ? 0 : it->second;
}

bool feature_on(std::string_view key) { return feature_value(key) != 0; }

void set_feature(std::string_view key, int value) {
    Store(key, value);
    if (value != 0) SwitchOffGroupOf(key);
    // With no settings path, the value lives in memory only.
    if (SettingsPath().empty()) return;
    StoreChoice(key, value);
    MirrorIntoLauncherIni(key, value);
}

void load_features(const std::string& settings_path, const std::string& features_text) {
    SettingsPath() = settings_path;
    // The map is cleared first, so values from an earlier load are dropped, and keys missing from
    // both sources read 0.
    Values().clear();
    ornast::Ini ini(settings_path);
    ini.load();
    SettingsKept() = !ini.read_failure().empty();
    if (SettingsKept())
        std::fprintf(stderr, "--settings: %s and feature changes are not saved\n", ini.kept_message().c_str());
    std::vector<ornast::FeatureDesc> list = feature_descs();
    std::vector<int> values = ornast::feature_values(ini, list);
    for (size_t i = 0; i < list.size(); ++i) Store(list[i].key, values[i]);
    // The --features pieces come after the file's choices, so they win for this run. They pass
    // through Store alone and never reach the file.
    ApplyFeaturesText(features_text);
}

void reset_features() {
    for (const FeatureDecl& f : feature_registry().features) {
        if (f.flags & ornast::kFeatureNotStored) Store(f.key, 0);
    }
}

}  // namespace port

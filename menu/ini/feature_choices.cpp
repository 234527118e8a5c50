/*
 * Reads and writes the player's feature choices in the Ini's "features" section. feature_values
 * turns each stored text into a number, falls back on the preset for empty entries, clamps it, and
 * keeps only the earliest feature that is on within each exclusive group. set_feature_choice first
 * writes the preset's current values out as explicit entries, so switching to "custom" changes
 * nothing but the chosen feature. It then turns off the rest of that feature's group.
 */
#include "menu/ini/feature_choices.h"

#include "menu/ini/number_text.h"

namespace ornast {

namespace {

constexpr const char* kSection = "features";

// A stored value other than a false word: at least 1.
int StoredNumber(const std::string& text) {
    // Any text that is not a false word means on, even one that reads as 0 or a negative number:
    // "yes" reads as 0 and "-2" as -2, and both become 1.
    int a = read_int(text.c_str());
    return a < 1 ? 1 : a;
}

// A switch keeps only 0 or 1. With choices, a value past the last one falls back to 0 rather than
// to the last choice: 5 with three choices gives 0.
int Clamped(const FeatureDesc& f, int a) {
    if (f.choices.empty()) return a != 0 ? 1 : 0;
    return a < int(f.choices.size()) ? a : 0;
}

bool SameGroup(const FeatureDesc& a, const FeatureDesc& b) {
    return (a.flags & kFeatureOneOfGroup) && (b.flags & kFeatureOneOfGroup) && a.group == b.group;
}

}  // namespace

std::string feature_preset(const Ini& ini) {
    std::string preset = ini.get(kSection, "preset");
    return preset.empty() ? "pure" : preset;
}

std::vector<int> feature_values(const Ini& ini, const std::vector<FeatureDesc>& features) {
    bool enhanced = feature_preset(ini) == "enhanced";
    std::vector<int> values(features.size(), 0);
    for (size_t i = 0; i < features.size(); ++i) {
        const FeatureDesc& f = features[i];
        if (f.flags & kFeatureNotStored) continue;
        std::string s = ini.get(kSection, f.key);
        int a = 0;
        if (s.empty()) {
            a = enhanced && (f.flags & kFeatureOnWhenEnhanced) ? 1 : 0;
        } else if (!is_off(s)) {
            a = StoredNumber(s);
        }
        values[i] = Clamped(f, a);
        // An earlier feature of the same group that is already on wins. With A and B of one group
        // both stored as 1, A stays 1 and B reads 0.
        if (values[i] == 0 || !(f.flags & kFeatureOneOfGroup)) continue;
        for (size_t j = 0; j < i; ++j) {
            if (SameGroup(features[j], f) && values[j] != 0) {
                values[i] = 0;
                break;
            }
        }
    }
    return values;
}

void set_feature_preset(Ini& ini, const std::vector<FeatureDesc>& features, const std::string& preset) {
    ini.set(kSection, "preset", preset);
    if (preset == "custom") return;
    for (const FeatureDesc& f : features) {
        // Only entries that hold text are emptied; calling set on a missing key would add an empty
        // "key=" line.
        if (!ini.get(kSection, f.key).empty()) ini.set(kSection, f.key, "");
    }
}

void set_feature_choice(Ini& ini, const std::vector<FeatureDesc>& features, size_t index, int value) {
    if (index >= features.size() || (features[index].flags & kFeatureNotStored)) return;
    if (feature_preset(ini) != "custom") {
        // All values are worked out before any entry is written, so each one comes from the old
        // preset and not from entries written in this loop.
        std::vector<int> frozen = feature_values(ini, features);
        for (size_t k = 0; k < features.size(); ++k) {
            const FeatureDesc& f = features[k];
            // Entries the player already stored are left alone; only values that came from the
            // preset are written out.
            if ((f.flags & kFeatureNotStored) || !ini.get(kSection, f.key).empty()) continue;
            ini.set(kSection, f.key, std::to_string(frozen[k]));
        }
        ini.set(kSection, "preset", "custom");
    }
    const FeatureDesc& chosen = features[index];
    ini.set(kSection, chosen.key, std::to_string(value));
    // Turning one member of a group on writes "0" into every other member not already off, a
    // missing entry included, because is_off("") is false.
    if (value == 0 || !(chosen.flags & kFeatureOneOfGroup)) return;
    for (size_t k = 0; k < features.size(); ++k) {
        if (k == index || !SameGroup(features[k], chosen)) continue;
        if (!is_off(ini.get(kSection, features[k].key))) ini.set(kSection, features[k].key, "0");
    }
}

}  // namespace ornast

#pragma once
#include <string>
#include <vector>

#include "menu/ini/feature_desc.h"
#include "menu/ini/ini.h"

namespace ornast {

// The player's feature choices in section "features" of settings.ini. These work on the
// lines held by the Ini; the caller loads and saves.

// The preset word, "pure" when it is missing or empty.
std::string feature_preset(const Ini& ini);

// One value per feature, in list order: the feature's own value, else the preset's,
// clamped to its choices, with at most one feature of an exclusive group on.
std::vector<int> feature_values(const Ini& ini, const std::vector<FeatureDesc>& features);

// Writes the preset; unless it is "custom", empties every feature's own value.
void set_feature_preset(Ini& ini, const std::vector<FeatureDesc>& features, const std::string& preset);

// Stores a change of one feature. Under "pure" or "enhanced" the preset's values are
// written out first and the preset becomes "custom".
void set_feature_choice(Ini& ini, const std::vector<FeatureDesc>& features, size_t index, int value);

}  // namespace ornast

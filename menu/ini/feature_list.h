#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "menu/ini/feature_desc.h"

namespace ornast {

// The --list-features text: one line per feature not carrying kFeatureNotStored, fields
// key, group, flags, title, help and, for features with choices, the choices joined by
// "|", separated by TAB and ended by LF. The caller drops kFeatureNotListed features first.
std::string format_feature_list(const std::vector<FeatureDesc>& features);

// Reads a listing back; lines with fewer than five fields are skipped.
std::vector<FeatureDesc> parse_feature_list(std::string_view text);

}  // namespace ornast

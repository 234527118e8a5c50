#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "menu/ini/feature_desc.h"

// What the Features page shows for a search text.
struct FeatureSearch {
    bool searching = false;           // the text holds at least one word
    std::vector<size_t> matches;      // indexes into the list, in list order
    std::vector<std::string> groups;  // the matches' groups, each once, by first match
    std::string count_line;           // "N of M features" or "No features match." while searching
};

// A feature matches when every blank-separated word of the search, lower-cased, occurs in its
// lower-cased title, help, group, key and choices; with no words every feature matches.
FeatureSearch search_features(const std::vector<ornast::FeatureDesc>& list, std::string_view text);

// A to Z turned into a to z, or the other way; other bytes stay.
std::string lower_ascii(std::string_view text);
std::string upper_ascii(std::string_view text);

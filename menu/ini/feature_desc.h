#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ornast {

// Feature flags.
constexpr uint32_t kFeatureOnWhenEnhanced = 0x2;  // on under the preset "enhanced"
constexpr uint32_t kFeatureOneOfGroup = 0x4;      // at most one feature of its group is on
constexpr uint32_t kFeatureNotStored = 0x8;       // neither listed nor stored
constexpr uint32_t kFeatureNotListed = 0x10;      // left out of --list-features

// A feature as the game program lists it and the launcher reads it.
struct FeatureDesc {
    std::string key;    // settings.ini key and --features name
    std::string group;  // menu page, launcher section, exclusivity group
    std::string title;
    std::string help;
    uint32_t flags = 0;
    std::vector<std::string> choices;  // empty for an on/off switch

    bool operator==(const FeatureDesc&) const = default;
};

}  // namespace ornast

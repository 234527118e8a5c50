/*
 * Registers every feature once, then builds the --list-features text from the registry.
 */
#include "menu/feature_listing.h"

#include <algorithm>

#include "menu/display_settings.h"
#include "menu/feature_registry.h"
#include "menu/ini/feature_list.h"
#include "menu/play_aids.h"

namespace port {

void register_features() {
    // The static flag makes later calls do nothing, so no declaration is appended twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    install_play_aids();
    RegisterSettings();
}

std::string feature_listing() {
    register_features();
    std::vector<ornast::FeatureDesc> list = feature_descs();
    // Features flagged kFeatureNotListed stay registered but are left out of the text.
    std::erase_if(list, [](const ornast::FeatureDesc& f) { return (f.flags & ornast::kFeatureNotListed) != 0; });
    return ornast::format_feature_list(list);
}

}  // namespace port

/*
 * Holds the process-wide registry and copies its declarations into the listing records that the
 * ini code takes.
 */
#include "menu/feature_registry.h"

namespace port {

FeatureRegistry& feature_registry() {
    static FeatureRegistry registry;
    return registry;
}

std::vector<ornast::FeatureDesc> feature_descs() {
    std::vector<ornast::FeatureDesc> list;
    for (const FeatureDecl& decl : feature_registry().features) {
        ornast::FeatureDesc desc{decl.key, decl.group, decl.title, decl.help, uint32_t(decl.flags), {}};
        // The choice texts are copied out of the declaration's pointer list in their order.
        desc.choices.assign(decl.choices.begin(), decl.choices.end());
        list.push_back(std::move(desc));
    }
    return list;
}

}  // namespace port

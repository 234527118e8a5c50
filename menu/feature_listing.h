#pragma once
#include <string>

namespace port {

// Registers every feature, command and hook of the game program: the play aids, then the
// front end's own settings. Later calls add nothing.
void register_features();

// The --list-features text: registers the features, then lists all but those left out
// of the listing.
std::string feature_listing();

}  // namespace port

#pragma once
#include <string>
#include <string_view>

namespace port {

// Every feature's current value while the game runs, by key; a key without one reads 0.

int feature_value(std::string_view key);
bool feature_on(std::string_view key);

// Sets the value, switches the other features of its exclusive group off, and stores the
// choice in the settings file given to load_features (none when that path was empty), read
// afresh. A file that could not be read at the opening is written once it reads again.
void set_feature(std::string_view key, int value);

// Fills the values at the opening of the game, after every feature has been registered:
// the settings file's choices, then the comma-separated --features text for this run only
// (NAME, -NAME or NAME=N). A settings file that is there and cannot be read is said once on
// standard error, and kept as it is while it cannot be read.
void load_features(const std::string& settings_path, const std::string& features_text);

// Sets the features that are never stored back to 0.
void reset_features();

}  // namespace port

#pragma once
#include <gtest/gtest.h>

#include <string>

namespace launchertest {

// Two PNG files of the same picture: the same size, and no more than one pixel in a
// thousand apart by more than a small step on any channel (font rasterisers may round an
// edge differently).
testing::AssertionResult SamePicture(const std::string& drawn, const std::string& reference);

// A reference picture of the launcher's in the test data.
std::string LauncherReference(const std::string& name);

}  // namespace launchertest

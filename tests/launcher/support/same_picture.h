#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace launchertest {

// Two PNG files of the same picture: the same size, and no more than one pixel in a
// thousand apart by more than a small step on any channel (font rasterisers may round an
// edge differently).
testing::AssertionResult SamePicture(const std::string& drawn, const std::string& reference);

// A rectangle of a picture, from (x0, y0) up to but not including (x1, y1).
struct PictureBox {
    int x0, y0, x1, y1;
};

// The same picture outside the `ignored` boxes (where a run's own paths are drawn), with at
// most `allowed` pixels apart: strict enough to tell one short word or number from another.
testing::AssertionResult SamePictureOutside(const std::string& drawn, const std::string& reference,
                                            const std::vector<PictureBox>& ignored,
                                            size_t allowed = 8);

// A reference picture of the launcher's in the test data.
std::string LauncherReference(const std::string& name);

}  // namespace launchertest
